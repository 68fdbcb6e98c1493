#include "tavremik/compose.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tavremik {
namespace {

std::u16string spaces(std::size_t n)
{
    return std::u16string(n, u' ');
}

std::vector<std::u16string> linesOf(const std::u16string& text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(u"\r\n", start);
        lines.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
        if (end == std::u16string::npos)
            return lines;
        start = end + 2;
    }
}

struct TableCase {
    LabTable table;
    std::u16string_view heading;
    std::size_t bodyLines;
    std::size_t length;
};

class LabTableText : public testing::TestWithParam<TableCase> {};

TEST_P(LabTableText, HasItsHeadingHeaderBodyAndLength)
{
    const TableCase& c = GetParam();
    const std::u16string text = buildLabTables().text(c.table);
    EXPECT_EQ(text.size(), c.length);

    const std::vector<std::u16string> lines = linesOf(text);
    ASSERT_EQ(lines.size(), 6 + c.bodyLines + 1);
    EXPECT_EQ(lines[0], u"");
    EXPECT_EQ(lines[1], u"");
    EXPECT_EQ(lines[2], spaces(70) + std::u16string(c.heading));
    EXPECT_EQ(lines[3], u"");
    EXPECT_EQ(lines[4], spaces(20) + u"Показатель" + spaces(20) + u"Значения" + spaces(20) + u"Значения в СИ");
    EXPECT_EQ(lines[5], u"");
    for (std::size_t i = 0; i < c.bodyLines; ++i)
        EXPECT_EQ(lines[6 + i].substr(0, 20), spaces(20)) << "body line " << i + 1;
    EXPECT_EQ(lines.back(), spaces(20)) << "the table closes with a line of 20 spaces and no line break";
}

INSTANTIATE_TEST_SUITE_P(
    AllTables, LabTableText,
    testing::Values(TableCase{LabTable::LaboratoryIndicators, u"ЛАБОРАТОРНЫЕ  ПОКАЗАТЕЛИ", 34, 3159},
                    TableCase{LabTable::SerumHormones, u"ГОРМОНЫ  СЫВОРОТКИ", 9, 941},
                    TableCase{LabTable::SerumEnzymes, u"ФЕРМЕНТЫ  СЫВОРОТКИ", 12, 1334},
                    TableCase{LabTable::UrineBiochemistry, u"БИОХИМИЯ  МОЧИ", 9, 1047},
                    TableCase{LabTable::Coagulation, u"С-МА  СВЁРТЫВАЕМОСТИ  КРОВИ", 8, 697},
                    TableCase{LabTable::BloodCount, u"ОБЩИЙ  АНАЛИЗ  КРОВИ", 16, 1588},
                    TableCase{LabTable::Immunology, u"ИММУНОЛОГИЧЕСКИЕ  ПОКАЗАТЕЛИ", 6, 814}),
    [](const testing::TestParamInfo<TableCase>& info) { return "Table" + std::to_string(info.index + 1); });

struct LineCase {
    LabTable table;
    std::size_t line; // 1-based body line
    std::u16string expected;
};

class LabTableLineText : public testing::TestWithParam<LineCase> {};

TEST_P(LabTableLineText, EndsAfterItsLastPresentPart)
{
    const LineCase& c = GetParam();
    const std::vector<std::u16string> lines = linesOf(buildLabTables().text(c.table));
    EXPECT_EQ(lines.at(5 + c.line), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ShortAndSpecialLines, LabTableLineText,
    testing::Values(
        // a name line continued on the next line
        LineCase{LabTable::LaboratoryIndicators, 8, spaces(20) + u"Глюкоза плазмы"},
        // a value and no SI column
        LineCase{LabTable::LaboratoryIndicators, 11, spaces(20) + u"гемоглобин" + spaces(21) + u"4,4 - 6,3 %"},
        // "жен." stands under "муж." of the line above
        LineCase{LabTable::LaboratoryIndicators, 28,
                 spaces(37) + u"жен." + spaces(19) + u"10 - 155 нг/мл" + spaces(20) + u"23 - 349 нмоль/л"},
        // the SI gap is there, the SI value is not
        LineCase{LabTable::SerumHormones, 4, spaces(20) + u"гормон" + spaces(32) + u"4 - 9 мк экв/мл" + spaces(19)},
        // inner and trailing spaces of the stored texts are kept
        LineCase{LabTable::LaboratoryIndicators, 24,
                 spaces(20) + u"Натрий" + spaces(30) + u"135 - 145 ммоль/л г%" + spaces(6) + u"135 - 145 ммоль/л "},
        // the immunoglobulins are written in Latin letters, as the laboratory writes them
        LineCase{LabTable::Immunology, 2,
                 spaces(20) + u"IgM" + spaces(37) + u"61 - 355 мг %" + spaces(15) + u"0,61 - 3,55 г/л"}));

TEST(appendLabTables, AppendsTickedTablesInTableOrderWithNothingBetween)
{
    const LabTableTexts tables = buildLabTables();
    const std::u16string article = u"\r\n\r\n          Обследование";

    EXPECT_EQ(appendLabTables(article, tables, {}), article) << "no box ticked leaves the article alone";

    const LabTableSelection threeAndSix = labTableBit(LabTable::BloodCount) | labTableBit(LabTable::SerumEnzymes);
    const std::u16string both = appendLabTables(article, tables, threeAndSix);
    EXPECT_EQ(both, article + tables.text(LabTable::SerumEnzymes) + tables.text(LabTable::BloodCount));
    // table 3's closing 20 spaces, one empty line, then table 6's heading line
    const std::u16string boundary = spaces(20) + u"\r\n\r\n" + spaces(70) + u"ОБЩИЙ  АНАЛИЗ  КРОВИ";
    EXPECT_NE(both.find(boundary), std::u16string::npos);

    const std::u16string all = appendLabTables(u"", tables, LabTableSelection().set());
    EXPECT_EQ(all.size(), std::size_t{3159 + 941 + 1334 + 1047 + 697 + 1588 + 814});
    EXPECT_EQ(all.substr(0, 74), u"\r\n\r\n" + spaces(70));
}

TEST(buildLabTables, EveryBuildGivesTheSameTexts)
{
    EXPECT_EQ(buildLabTables().texts, buildLabTables().texts);
}

} // namespace
} // namespace tavremik
