#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavremik {

// Topics in catalogue order; the numeric value is the topic number 1..15.
enum class TopicId : std::uint8_t { I = 1, II, III, IV, V, VI, VII, VIII, IX, X, XI, XII, XIII, XIV, XV };

inline constexpr int kTopicCount = 15;

constexpr int topicNumber(TopicId id) { return static_cast<int>(id); }
std::optional<TopicId> topicFromNumber(int number);
std::string_view romanNumeral(TopicId id);
// Accepts a roman numeral (I..XV, any case) or a number 1..15.
std::optional<TopicId> parseTopic(std::string_view text);

// Sections in the order every topic generates them.
enum class SectionKind : std::uint8_t {
    Definition,
    Examination,
    TreatmentMeasures,
    InpatientDuration,
    TreatmentRequirements,
};

inline constexpr std::array<SectionKind, 5> kSectionKinds = {
    SectionKind::Definition, SectionKind::Examination, SectionKind::TreatmentMeasures,
    SectionKind::InpatientDuration, SectionKind::TreatmentRequirements,
};

// The check box caption of the section, e.g. "Определение".
std::u16string_view sectionCaption(SectionKind kind);
// The Latin name used by tools and tests, e.g. "TreatmentMeasures".
std::string_view sectionKindName(SectionKind kind);
std::optional<SectionKind> parseSectionKind(std::string_view name);

// Produces one section's fixed text: CR LF CR LF, then its lines joined by CR LF.
class SectionGenerator {
public:
    SectionGenerator(TopicId topic, SectionKind kind) : topic_(topic), kind_(kind) {}
    std::u16string operator()() const;
    // Appends the same text to out; composition joins texts this way without extra copies.
    void appendTo(std::u16string& out) const;
    std::size_t size() const;
    TopicId topic() const { return topic_; }
    SectionKind kind() const { return kind_; }

private:
    TopicId topic_;
    SectionKind kind_;
};

struct SectionEntry {
    SectionKind kind;
    SectionGenerator generate;
};

// Produces the topic's whole article: its section texts joined in section order.
class WholeArticleGenerator {
public:
    explicit WholeArticleGenerator(TopicId topic) : topic_(topic) {}
    std::u16string operator()() const;
    void appendTo(std::u16string& out) const;
    std::size_t size() const;

private:
    TopicId topic_;
};

struct Topic {
    TopicId id;
    std::u16string_view tabCaption;
    std::u16string_view articleCaption;
    std::u16string_view title;
    std::vector<SectionEntry> sectionGenerators;
    WholeArticleGenerator wholeArticleGenerator;
    // Leading spaces of the title line: 70, or 71 where the line text begins with a space.
    int titleLineIndent;
    // InpatientDuration and TreatmentRequirements headings end with "." in these topics.
    bool periodHeadings;

    bool hasSection(SectionKind kind) const;
    // The heading line text of a section of this topic (" Определение", "Требования к результатам
    // лечения." …), without the body indent.
    std::u16string_view heading(SectionKind kind) const;
    // The title line: the title indent and the title.
    std::u16string titleLine() const;
};

// The built-in, read-only table of the fifteen topics in catalogue order.
class ProtocolCatalogue {
public:
    ProtocolCatalogue();
    const std::vector<Topic>& topics() const { return topics_; }
    const Topic& topic(TopicId id) const { return topics_[static_cast<std::size_t>(topicNumber(id) - 1)]; }

private:
    std::vector<Topic> topics_;
};

// One shared instance for callers that do not keep their own.
const ProtocolCatalogue& builtInCatalogue();

// Topics II and III have no Definition section.
bool topicHasSection(TopicId topic, SectionKind kind);

// The embedded lines of one section (everything after the section opening, joined by CR LF);
// empty for a section the topic does not have.
std::u16string_view embeddedSectionBody(TopicId topic, SectionKind kind);

}  // namespace tavremik
