#pragma once

// The outline of every section of the catalogue, read from catalogue/tests/outlines/*.outline
// (the notation is described in outlines/README.md), and a checker that walks one section text
// line by line against its outline.

#include "tavremik/catalogue.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavremik::outline {

enum class MarkerKind { Bullet, Dash, Number, Letter, Plus };

enum class ElementKind {
    Title,        // title 70 / title 71
    Subtitle,     // subtitle "text"
    Heading,      // heading "text"
    SubHeading,   // S "text" [at N]
    Paragraph,    // P n
    Items,        // B, D, N, L, C n [(m)]
    Alternatives, // I n [(m)] at c
    EmptyIndent,  // E: a line of exactly 10 spaces
};

struct Element {
    ElementKind kind = ElementKind::Paragraph;
    MarkerKind marker = MarkerKind::Bullet; // Items only
    int blankLinesBefore = 0;               // 0 (→), 1 (/), 2 (//)
    int count = 1;                          // items or alternatives; lines of a paragraph
    int lines = 1;                          // lines of the block
    int indent = 10;                        // title 70/71, S at N, I at c
    std::u16string text;                    // Subtitle, Heading, SubHeading
    std::map<int, int> lineIndent;          // 1-based line of the block (-1: the last) -> spaces
    std::map<int, int> itemIndent;          // item -> spaces before its marker line's marker
    std::map<int, int> itemSpacing;         // item -> spaces after its marker
    std::map<int, int> itemLines;           // item -> lines it runs over
    int spacing = -1;                       // spaces after every marker; -1: the topic's default
    int from = 1;                           // first number of a numbered list
    bool capitals = false;                  // lettered items with capital letters
    std::u16string starts;                  // the block's first line text begins with this
    int sourceLine = 0;                     // line of the outline file, for messages

    // A short form for messages, e.g. "D 6 (10)" or "S \"Однократно\"".
    std::string describe() const;
};

struct SectionOutline {
    SectionKind kind = SectionKind::Definition;
    std::vector<Element> head;
    std::vector<Element> body;
};

struct TopicOutline {
    TopicId topic = TopicId::I;
    std::map<MarkerKind, int> markers; // default spaces after each marker kind
    std::vector<SectionOutline> sections;

    const SectionOutline* section(SectionKind kind) const;
};

// A malformed outline file; what() names the file and line.
class OutlineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

TopicOutline parseOutline(std::string_view text, const std::string& fileName = "outline");
TopicOutline loadOutline(const std::filesystem::path& path);

struct CheckResult {
    bool ok = true;
    std::string topic;   // "IV"
    std::string section; // "Examination"
    int line = 0;        // 1-based; line 1 is the first line after the section opening, 0 the opening
    std::string expected;
    std::string found; // the line text as it stands, or a description ("blank line", "end of section")

    // "IV Examination, line 12: expected …; found …"
    std::string message() const;
};

// Walks a section text (the form a SectionText gives) against its outline. title is the
// topic's title as the catalogue holds it: the title line is the outline's 70 or 71 spaces and the
// title. Reports the first deviation.
CheckResult checkSection(const TopicOutline& topic, const SectionOutline& section, std::u16string_view title,
                         std::u16string_view text);

// Number of spaces at the start of a line.
int leadingSpaces(std::u16string_view line);

} // namespace tavremik::outline
