#include "tavremik/catalogue.h"

#include <gtest/gtest.h>

namespace tavremik {
namespace {

struct IdentityCase {
    TopicId id;
    std::u16string_view tabCaption;
    std::u16string_view articleCaption;
    std::u16string_view titleLineText;  // the title line without its 70-space title indent
    bool periodHeadings;
};

class TopicIdentity : public testing::TestWithParam<IdentityCase> {};

TEST_P(TopicIdentity, CaptionsTitleAndHeadingsAreExact)
{
    const IdentityCase& c = GetParam();
    const Topic& topic = builtInCatalogue().topic(c.id);
    EXPECT_EQ(topic.id, c.id);
    EXPECT_EQ(topic.tabCaption, c.tabCaption);
    EXPECT_EQ(topic.articleCaption, c.articleCaption);
    EXPECT_EQ(topic.titleLine(), std::u16string(70, u' ') + std::u16string(c.titleLineText));

    const std::u16string_view suffix = c.periodHeadings ? u"." : u"";
    EXPECT_EQ(topic.heading(SectionKind::InpatientDuration),
              u"Продолжительность стационарного лечения" + std::u16string(suffix));
    EXPECT_EQ(topic.heading(SectionKind::TreatmentRequirements),
              u"Требования к результатам лечения" + std::u16string(suffix));
    EXPECT_EQ(topic.heading(SectionKind::Examination), u"Обследование");
    EXPECT_EQ(topic.heading(SectionKind::TreatmentMeasures), u"Характеристика лечебных мероприятий");
    const bool indentedDefinition = c.id == TopicId::I || c.id == TopicId::V;
    EXPECT_EQ(topic.heading(SectionKind::Definition), indentedDefinition ? u" Определение" : u"Определение");
}

// Captions and titles as the windows and articles show them; trailing and doubled spaces count.
INSTANTIATE_TEST_SUITE_P(
    AllTopics, TopicIdentity,
    testing::Values(
        IdentityCase{TopicId::I, u"Рефлюкс-эзофагит", u"Гастроэзофагеальный рефлюкс с эзофагитом  ",
                     u"ГАСТРОЭЗОФАГЕАЛЬНЫЙ  РЕФЛЮКС  С  ЭЗОФАГИТОМ", true},
        IdentityCase{TopicId::II, u"Язвы желудка и 12 п.к.", u"Язвы желудка и 12 п.к.", u" ЯЗВЫ ЖЕЛУДКА И 12 П.К.",
                     false},
        IdentityCase{TopicId::III, u"Гастрит антрум- и фунд", u"Хронический гастрит антральный, фундальный.",
                     u" ХРОНИЧЕСКИЙ ГАСТРИТ АНТРАЛЬНЫЙ, ФУНДАЛЬНЫЙ", true},
        IdentityCase{TopicId::IV, u"Целиакия", u"Целиакия", u" ЦЕЛИАКИЯ", true},
        IdentityCase{TopicId::V, u"Язвенный колит", u"Язвенный колит", u"ЯЗВЕННЫЙ КОЛИТ (НЕСПЕЦИФИЧЕСКИЙ) ", false},
        IdentityCase{TopicId::VI, u"Дивертикулярная б-нь", u"Дивертикулярная б-нь", u" ДИВЕРТИКУЛЯРНАЯ  БОЛЕЗНЬ",
                     true},
        IdentityCase{TopicId::VII, u"С-м раздражённой кишки", u"С-м раздражённой кишки",
                     u" СИНДРОМ  РАЗДРАЖЕННОГО  КИШЕЧНИКА (СРК)", false},
        IdentityCase{TopicId::VIII, u"Гепатиты    ", u"Гепатиты", u" ГЕПАТИТЫ", false},
        IdentityCase{TopicId::IX, u"Постхолецистэктомический с-м", u"Постхолецистэктомический синдром",
                     u" ПОСТХОЛЕЦИСТЭКТОМИЧЕСКИЙ СИНДРОМ (ПХЭС)", false},
        IdentityCase{TopicId::X, u"Панкреатиты", u"Панкреатиты", u"ПАНКРЕАТИТЫ", false},
        IdentityCase{TopicId::XI, u"Дистрофии", u"Дистрофии", u" ДИСТРОФИИ", true},
        IdentityCase{TopicId::XII, u"Желчнокамен.  б-нь", u"Желчнокаменная болезнь", u" ЖЕЛЧНОКАМЕННАЯ БОЛЕЗНЬ", false},
        IdentityCase{TopicId::XIII, u"Холецистит", u"Холецистит", u" ХОЛЕЦИСТИТ", true},
        IdentityCase{TopicId::XIV, u"Фиброзы и циррозы", u"Фиброзы и циррозы", u"ФИБРОЗЫ  И  ЦИРРОЗЫ", true},
        IdentityCase{TopicId::XV, u"С-мы оперированного ж-ка", u"С-мы оперированного желудка",
                     u"СИНДРОМЫ  ОПЕРИРОВАННОГО  ЖЕЛУДКА", false}),
    [](const testing::TestParamInfo<IdentityCase>& info) { return std::string(romanNumeral(info.param.id)); });

TEST(ProtocolCatalogue, TopicsAndSectionsComeInCatalogueOrder)
{
    const ProtocolCatalogue& catalogue = builtInCatalogue();
    ASSERT_EQ(catalogue.topics().size(), 15u);
    for (int n = 1; n <= 15; ++n) {
        const Topic& topic = catalogue.topics()[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(topicNumber(topic.id), n);
        const bool noDefinition = topic.id == TopicId::II || topic.id == TopicId::III;
        std::vector<SectionKind> kinds;
        for (const SectionEntry& s : topic.sectionGenerators)
            kinds.push_back(s.kind);
        std::vector<SectionKind> expected(kSectionKinds.begin() + (noDefinition ? 1 : 0), kSectionKinds.end());
        EXPECT_EQ(kinds, expected) << "topic " << romanNumeral(topic.id);
    }
}

TEST(ProtocolCatalogue, FirstSectionCarriesTheTitleLineAndOthersDoNot)
{
    for (const Topic& topic : builtInCatalogue().topics()) {
        for (std::size_t i = 0; i < topic.sectionGenerators.size(); ++i) {
            const std::u16string text = topic.sectionGenerators[i].generate();
            const std::u16string title = u"\r\n\r\n" + topic.titleLine() + u"\r\n";
            EXPECT_EQ(text.rfind(title, 0) == 0, i == 0)
                << "topic " << romanNumeral(topic.id) << " section " << sectionKindName(topic.sectionGenerators[i].kind);
            EXPECT_EQ(text, topic.sectionGenerators[i].generate()) << "a generator gives the same text every call";
        }
    }
}

TEST(TopicAndKindNames, ParseAndPrint)
{
    EXPECT_EQ(parseTopic("XIV"), TopicId::XIV);
    EXPECT_EQ(parseTopic("xiv"), TopicId::XIV);
    EXPECT_EQ(parseTopic("14"), TopicId::XIV);
    EXPECT_EQ(parseTopic("1"), TopicId::I);
    for (const char* bad : {"", "0", "16", "XVI", "IIII", "-1", "1x", "99999999999999999999"})
        EXPECT_EQ(parseTopic(bad), std::nullopt) << bad;
    for (int n = 1; n <= 15; ++n)
        EXPECT_EQ(parseTopic(romanNumeral(static_cast<TopicId>(n))), static_cast<TopicId>(n));

    for (SectionKind kind : kSectionKinds)
        EXPECT_EQ(parseSectionKind(sectionKindName(kind)), kind);
    EXPECT_EQ(parseSectionKind("definition"), std::nullopt);
    EXPECT_EQ(sectionCaption(SectionKind::InpatientDuration), u"Продолжительность стационарного лечения");
    EXPECT_EQ(sectionCaption(SectionKind::TreatmentRequirements), u"Требования к результатам лечения");
}

}  // namespace
}  // namespace tavremik
