#include "tavremik/compose.h"

namespace tavremik {

LabTableSelection labTableBit(LabTable table)
{
    return LabTableSelection().set(static_cast<std::size_t>(table) - 1);
}

LabTableTexts buildLabTables()
{
    LabTableTexts tables;
    for (int n = 1; n <= kLabTableCount; ++n)
        tables.texts[static_cast<std::size_t>(n - 1)] = labTableText(static_cast<LabTable>(n));
    return tables;
}

std::u16string appendLabTables(std::u16string article, const LabTableTexts& tables, LabTableSelection ticked)
{
    for (std::size_t n = 0; n < tables.texts.size(); ++n) {
        if (ticked.test(n))
            article += tables.texts[n];
    }
    return article;
}

} // namespace tavremik
