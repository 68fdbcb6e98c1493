#pragma once

// Every section of the catalogue as a test parameter, for the tests that look at each one.

#include "tavremik/catalogue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tavremik::sectioncases {

struct SectionCase {
    TopicId topic;
    SectionKind kind;
};

inline std::vector<SectionCase> allSections()
{
    std::vector<SectionCase> cases;
    for (const Topic& topic : builtInCatalogue().topics()) {
        for (const SectionText& entry : topic.sections) {
            cases.push_back({topic.id, entry.kind()});
        }
    }
    return cases;
}

// The section's text as the catalogue gives it.
inline std::u16string sectionText(const SectionCase& c)
{
    return builtInCatalogue().topic(c.topic).section(c.kind)->text();
}

inline void PrintTo(const SectionCase& c, std::ostream* os)
{
    *os << romanNumeral(c.topic) << " " << sectionKindName(c.kind);
}

// "IV_Examination", as a test name.
inline std::string sectionName(const ::testing::TestParamInfo<SectionCase>& info)
{
    return std::string(romanNumeral(info.param.topic)) + "_" + std::string(sectionKindName(info.param.kind));
}

} // namespace tavremik::sectioncases
