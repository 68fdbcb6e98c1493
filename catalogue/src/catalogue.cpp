#include "tavremik/catalogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tavremik {
namespace {

struct TopicIdentity {
    TopicId id;
    std::u16string_view tabCaption;
    std::u16string_view articleCaption;
    std::u16string_view title;
    int titleLineIndent;
    bool periodHeadings;
};

constexpr TopicIdentity kIdentities[] = {
    {TopicId::I, u"Рефлюкс-эзофагит", u"Гастроэзофагеальный рефлюкс с эзофагитом  ", u"ГАСТРОЭЗОФАГЕАЛЬНЫЙ  РЕФЛЮКС  С  ЭЗОФАГИТОМ", 70, true},
    {TopicId::II, u"Язвы желудка и 12 п.к.", u"Язвы желудка и 12 п.к.", u"ЯЗВЫ ЖЕЛУДКА И 12 П.К.", 71, false},
    {TopicId::III, u"Гастрит антрум- и фунд", u"Хронический гастрит антральный, фундальный.", u"ХРОНИЧЕСКИЙ ГАСТРИТ АНТРАЛЬНЫЙ, ФУНДАЛЬНЫЙ", 71, true},
    {TopicId::IV, u"Целиакия", u"Целиакия", u"ЦЕЛИАКИЯ", 71, true},
    {TopicId::V, u"Язвенный колит", u"Язвенный колит", u"ЯЗВЕННЫЙ КОЛИТ (НЕСПЕЦИФИЧЕСКИЙ) ", 70, false},
    {TopicId::VI, u"Дивертикулярная б-нь", u"Дивертикулярная б-нь", u"ДИВЕРТИКУЛЯРНАЯ  БОЛЕЗНЬ", 71, true},
    {TopicId::VII, u"С-м раздражённой кишки", u"С-м раздражённой кишки", u"СИНДРОМ  РАЗДРАЖЕННОГО  КИШЕЧНИКА (СРК)", 71, false},
    {TopicId::VIII, u"Гепатиты    ", u"Гепатиты", u"ГЕПАТИТЫ", 71, false},
    {TopicId::IX, u"Постхолецистэктомический с-м", u"Постхолецистэктомический синдром", u"ПОСТХОЛЕЦИСТЭКТОМИЧЕСКИЙ СИНДРОМ (ПХЭС)", 71, false},
    {TopicId::X, u"Панкреатиты", u"Панкреатиты", u"ПАНКРЕАТИТЫ", 70, false},
    {TopicId::XI, u"Дистрофии", u"Дистрофии", u"ДИСТРОФИИ", 71, true},
    {TopicId::XII, u"Желчнокамен.  б-нь", u"Желчнокаменная болезнь", u"ЖЕЛЧНОКАМЕННАЯ БОЛЕЗНЬ", 71, false},
    {TopicId::XIII, u"Холецистит", u"Холецистит", u"ХОЛЕЦИСТИТ", 71, true},
    {TopicId::XIV, u"Фиброзы и циррозы", u"Фиброзы и циррозы", u"ФИБРОЗЫ  И  ЦИРРОЗЫ", 70, true},
    {TopicId::XV, u"С-мы оперированного ж-ка", u"С-мы оперированного желудка", u"СИНДРОМЫ  ОПЕРИРОВАННОГО  ЖЕЛУДКА", 70, false},
};

constexpr std::string_view kRomanNumerals[] = {
    "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII", "XIII", "XIV", "XV",
};

constexpr std::u16string_view kSectionCaptions[] = {
    u"Определение",
    u"Обследование",
    u"Характеристика лечебных мероприятий",
    u"Продолжительность стационарного лечения",
    u"Требования к результатам лечения",
};

constexpr std::string_view kSectionNames[] = {
    "Definition", "Examination", "TreatmentMeasures", "InpatientDuration", "TreatmentRequirements",
};

constexpr std::u16string_view kSectionOpening = u"\r\n\r\n";

}  // namespace

std::optional<TopicId> topicFromNumber(int number)
{
    if (number < 1 || number > kTopicCount)
        return std::nullopt;
    return static_cast<TopicId>(number);
}

std::string_view romanNumeral(TopicId id)
{
    return kRomanNumerals[topicNumber(id) - 1];
}

std::optional<TopicId> parseTopic(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        int number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return topicFromNumber(number);
    }
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (int n = 1; n <= kTopicCount; ++n) {
        if (kRomanNumerals[n - 1] == upper)
            return static_cast<TopicId>(n);
    }
    return std::nullopt;
}

std::u16string_view sectionCaption(SectionKind kind)
{
    return kSectionCaptions[static_cast<std::size_t>(kind)];
}

std::string_view sectionKindName(SectionKind kind)
{
    return kSectionNames[static_cast<std::size_t>(kind)];
}

std::optional<SectionKind> parseSectionKind(std::string_view name)
{
    for (SectionKind kind : kSectionKinds) {
        if (sectionKindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

bool topicHasSection(TopicId topic, SectionKind kind)
{
    return !(kind == SectionKind::Definition && (topic == TopicId::II || topic == TopicId::III));
}

std::size_t SectionGenerator::size() const
{
    return kSectionOpening.size() + embeddedSectionBody(topic_, kind_).size();
}

void SectionGenerator::appendTo(std::u16string& out) const
{
    out.append(kSectionOpening).append(embeddedSectionBody(topic_, kind_));
}

std::u16string SectionGenerator::operator()() const
{
    std::u16string text;
    text.reserve(size());
    appendTo(text);
    return text;
}

std::size_t WholeArticleGenerator::size() const
{
    std::size_t total = 0;
    for (SectionKind kind : kSectionKinds) {
        if (topicHasSection(topic_, kind))
            total += SectionGenerator(topic_, kind).size();
    }
    return total;
}

void WholeArticleGenerator::appendTo(std::u16string& out) const
{
    for (SectionKind kind : kSectionKinds) {
        if (topicHasSection(topic_, kind))
            SectionGenerator(topic_, kind).appendTo(out);
    }
}

std::u16string WholeArticleGenerator::operator()() const
{
    std::u16string article;
    article.reserve(size());
    appendTo(article);
    return article;
}

bool Topic::hasSection(SectionKind kind) const
{
    return topicHasSection(id, kind);
}

std::u16string_view Topic::heading(SectionKind kind) const
{
    switch (kind) {
    case SectionKind::Definition:
        // topics I and V indent their Definition heading by one more space
        return (id == TopicId::I || id == TopicId::V) ? u" Определение" : u"Определение";
    case SectionKind::InpatientDuration:
        return periodHeadings ? u"Продолжительность стационарного лечения."
                              : u"Продолжительность стационарного лечения";
    case SectionKind::TreatmentRequirements:
        return periodHeadings ? u"Требования к результатам лечения." : u"Требования к результатам лечения";
    default:
        return sectionCaption(kind);
    }
}

std::u16string Topic::titleLine() const
{
    // the stored title omits the space that a 71-space title line begins with
    std::u16string line(static_cast<std::size_t>(titleLineIndent), u' ');
    line.append(title);
    return line;
}

ProtocolCatalogue::ProtocolCatalogue()
{
    topics_.reserve(kTopicCount);
    for (const TopicIdentity& identity : kIdentities) {
        std::vector<SectionEntry> sections;
        for (SectionKind kind : kSectionKinds) {
            if (topicHasSection(identity.id, kind))
                sections.push_back({kind, SectionGenerator(identity.id, kind)});
        }
        topics_.push_back(Topic{identity.id, identity.tabCaption, identity.articleCaption, identity.title,
                                std::move(sections), WholeArticleGenerator(identity.id),
                                identity.titleLineIndent, identity.periodHeadings});
    }
}

const ProtocolCatalogue& builtInCatalogue()
{
    static const ProtocolCatalogue catalogue;
    return catalogue;
}

}  // namespace tavremik
