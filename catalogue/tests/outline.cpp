#include "outline.h"

#include "utf8.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

namespace tavremik::outline {

namespace {

constexpr int kBodyIndent = 10;
constexpr int kTitleIndent = 70; // 71 where the line text begins with a space
constexpr int kSubtitleIndent = 110;
constexpr std::size_t kMaxBodyLine = 105;

// Each marker kind: its block letter in the notation, its name in "markers", and its marker where
// that is fixed (numbers and letters count on from item to item).
struct MarkerSpelling {
    MarkerKind kind;
    char letter;
    std::string_view name;
    std::u16string_view marker;
};

constexpr MarkerSpelling kMarkerSpellings[] = {
    {MarkerKind::Bullet, 'B', "bullet", u"\u00B7"}, {MarkerKind::Dash, 'D', "dash", u"-"},
    {MarkerKind::Number, 'N', "number", {}},        {MarkerKind::Letter, 'L', "letter", {}},
    {MarkerKind::Plus, 'C', "plus", u"+"},
};

const MarkerSpelling* spellingOf(MarkerKind kind)
{
    for (const MarkerSpelling& spelling : kMarkerSpellings) {
        if (spelling.kind == kind) {
            return &spelling;
        }
    }
    return nullptr;
}

const MarkerSpelling* spellingByLetter(char letter)
{
    for (const MarkerSpelling& spelling : kMarkerSpellings) {
        if (spelling.letter == letter) {
            return &spelling;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Reading the notation

struct Statement {
    std::string keyword; // topic, markers, section, head, body
    std::string text;
    int line = 0;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& what)
{
    throw OutlineError(file + ":" + std::to_string(line) + ": " + what);
}

std::string trim(std::string_view s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])) != 0) {
        ++b;
    }
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])) != 0) {
        --e;
    }
    return std::string(s.substr(b, e - b));
}

std::vector<Statement> statements(std::string_view text, const std::string& file)
{
    std::vector<Statement> out;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        const std::string t = trim(raw);
        if (t.empty() || t.front() == '#') {
            continue;
        }
        if (raw.front() == ' ' || raw.front() == '\t') {
            if (out.empty() || (out.back().keyword != "head" && out.back().keyword != "body")) {
                fail(file, lineNo, "a continuation line must follow a head: or body: line");
            }
            out.back().text += ' ';
            out.back().text += t;
            continue;
        }
        Statement st;
        st.line = lineNo;
        if (t.rfind("head:", 0) == 0 || t.rfind("body:", 0) == 0) {
            st.keyword = t.substr(0, 4);
            st.text = trim(std::string_view(t).substr(5));
        } else {
            const std::size_t space = t.find(' ');
            st.keyword = t.substr(0, space);
            st.text = space == std::string::npos ? std::string() : trim(std::string_view(t).substr(space + 1));
            if (st.keyword != "topic" && st.keyword != "markers" && st.keyword != "section") {
                fail(file, lineNo, "unknown statement \"" + st.keyword + "\"");
            }
        }
        out.push_back(std::move(st));
    }
    return out;
}

// A cursor over one head: or body: statement.
class ElementReader {
  public:
    ElementReader(std::string_view text, const std::string& file, int line) : s_(text), file_(file), line_(line) {}

    std::vector<Element> read(bool body)
    {
        std::vector<Element> out;
        bool expectElement = true;
        int gap = body ? 1 : 0; // the body starts after the heading's blank line
        while (true) {
            skipSpace();
            if (atEnd()) {
                break;
            }
            if (const std::optional<int> sep = separator()) {
                if (expectElement) {
                    error("a separator must stand between two elements");
                }
                gap = *sep;
                expectElement = true;
                continue;
            }
            if (!expectElement) {
                error("a separator (→, /, //) is missing before \"" + std::string(s_.substr(pos_, 12)) + "\"");
            }
            Element e = element(body);
            e.blankLinesBefore = gap;
            out.push_back(std::move(e));
            expectElement = false;
        }
        if (expectElement && !out.empty()) {
            error("the statement ends with a separator");
        }
        return out;
    }

  private:
    [[noreturn]] void error(const std::string& what) const { fail(file_, line_, what); }

    bool atEnd() const { return pos_ >= s_.size(); }

    void skipSpace()
    {
        while (!atEnd() && s_[pos_] == ' ') {
            ++pos_;
        }
    }

    bool consume(std::string_view token)
    {
        if (s_.substr(pos_, token.size()) == token) {
            pos_ += token.size();
            return true;
        }
        return false;
    }

    std::optional<int> separator()
    {
        if (consume("→") || consume("->")) {
            return 0;
        }
        if (consume("//")) {
            return 2;
        }
        if (consume("/")) {
            return 1;
        }
        return std::nullopt;
    }

    std::string word()
    {
        skipSpace();
        const std::size_t b = pos_;
        while (!atEnd() && std::isalpha(static_cast<unsigned char>(s_[pos_])) != 0) {
            ++pos_;
        }
        return std::string(s_.substr(b, pos_ - b));
    }

    int number()
    {
        skipSpace();
        const std::size_t b = pos_;
        while (!atEnd() && std::isdigit(static_cast<unsigned char>(s_[pos_])) != 0) {
            ++pos_;
        }
        if (b == pos_) {
            error("a number is missing at \"" + std::string(s_.substr(b, 12)) + "\"");
        }
        return std::stoi(std::string(s_.substr(b, pos_ - b)));
    }

    std::u16string quoted()
    {
        skipSpace();
        if (!consume("\"")) {
            error("a quoted text is missing");
        }
        const std::size_t end = s_.find('"', pos_);
        if (end == std::string_view::npos) {
            error("a quoted text is not closed");
        }
        std::u16string text = fromUtf8(s_.substr(pos_, end - pos_));
        pos_ = end + 1;
        return text;
    }

    // A parenthesis: either "(m)" right after a count, or a gloss, which the checker ignores.
    bool skipGloss()
    {
        skipSpace();
        if (atEnd() || s_[pos_] != '(') {
            return false;
        }
        int depth = 0;
        while (!atEnd()) {
            const char c = s_[pos_++];
            if (c == '"') {
                const std::size_t end = s_.find('"', pos_);
                if (end == std::string_view::npos) {
                    error("a quoted text inside a gloss is not closed");
                }
                pos_ = end + 1;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                return true;
            }
        }
        error("a gloss is not closed");
    }

    std::optional<int> lineCount()
    {
        skipSpace();
        std::size_t p = pos_;
        if (p >= s_.size() || s_[p] != '(') {
            return std::nullopt;
        }
        ++p;
        const std::size_t digits = p;
        while (p < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p])) != 0) {
            ++p;
        }
        if (p == digits || p >= s_.size() || s_[p] != ')') {
            return std::nullopt;
        }
        const int m = std::stoi(std::string(s_.substr(digits, p - digits)));
        pos_ = p + 1;
        return m;
    }

    bool at()
    {
        skipSpace();
        const std::size_t save = pos_;
        if (word() == "at") {
            return true;
        }
        pos_ = save;
        return false;
    }

    Element element(bool body)
    {
        Element e;
        skipSpace();
        e.sourceLine = line_;
        const std::string kw = word();
        if (kw.empty()) {
            error("an element is expected at \"" + std::string(s_.substr(pos_, 12)) + "\"");
        }
        if (kw == "title" || kw == "subtitle" || kw == "heading") {
            if (body) {
                error("\"" + kw + "\" belongs in head:, not in body:");
            }
            if (kw == "title") {
                e.kind = ElementKind::Title;
                e.indent = number();
                if (e.indent != kTitleIndent && e.indent != kTitleIndent + 1) {
                    error("a title line has 70 or 71 leading spaces");
                }
            } else {
                e.kind = kw == "subtitle" ? ElementKind::Subtitle : ElementKind::Heading;
                e.text = quoted();
                e.indent = kw == "subtitle" ? kSubtitleIndent : kBodyIndent;
            }
        } else if (kw == "S") {
            e.kind = ElementKind::SubHeading;
            e.text = quoted();
            if (at()) {
                e.indent = number();
            }
        } else if (kw == "P") {
            e.kind = ElementKind::Paragraph;
            e.count = e.lines = number();
        } else if (kw == "E") {
            e.kind = ElementKind::EmptyIndent;
        } else if (kw.size() == 1 && (kw == "I" || spellingByLetter(kw[0]) != nullptr)) {
            e.kind = kw == "I" ? ElementKind::Alternatives : ElementKind::Items;
            if (e.kind == ElementKind::Items) {
                e.marker = spellingByLetter(kw[0])->kind;
            }
            e.count = number();
            e.lines = lineCount().value_or(e.count);
            if (e.kind == ElementKind::Alternatives) {
                if (!at()) {
                    error("an I block needs \"at c\"");
                }
                e.indent = number();
            }
        } else {
            error("unknown element \"" + kw + "\"");
        }
        if (e.count < 1 || e.lines < e.count) {
            error(e.describe() + ": a block needs at least one item and at least as many lines as items");
        }
        if (!body && e.kind != ElementKind::Title && e.kind != ElementKind::Subtitle &&
            e.kind != ElementKind::Heading && e.kind != ElementKind::Paragraph) {
            error("head: holds only title, subtitle, P and heading");
        }
        // Modifiers and glosses, in any order.
        while (true) {
            skipSpace();
            if (!atEnd() && s_[pos_] == '{') {
                modifiers(e);
            } else if (!skipGloss()) {
                break;
            }
        }
        return e;
    }

    void modifiers(Element& e)
    {
        ++pos_; // '{'
        while (true) {
            skipSpace();
            if (consume("}")) {
                break;
            }
            const std::string kw = word();
            const bool items = e.kind == ElementKind::Items;
            if (kw == "first" || kw == "last" || kw == "line") {
                const int line = kw == "first" ? 1 : kw == "last" ? -1 : number();
                if (!at()) {
                    error("\"" + kw + "\" needs \"at N\"");
                }
                if (line == 0 || line > e.lines) {
                    error(e.describe() + " has no line " + std::to_string(line));
                }
                e.lineIndent[line] = number();
            } else if (kw == "item") {
                if (!items && e.kind != ElementKind::Alternatives) {
                    error("\"item\" applies to lists only");
                }
                const int item = number();
                if (item < 1 || item > e.count) {
                    error(e.describe() + " has no item " + std::to_string(item));
                }
                const std::string what = word();
                if (what == "at" && items) {
                    e.itemIndent[item] = number();
                } else if (what == "spacing" && items) {
                    e.itemSpacing[item] = number();
                } else if (what == "lines") {
                    e.itemLines[item] = number();
                } else {
                    error("unknown modifier \"item " + std::to_string(item) + " " + what + "\"");
                }
            } else if (kw == "spacing" && items) {
                e.spacing = number();
            } else if (kw == "from" && items && e.marker == MarkerKind::Number) {
                e.from = number();
            } else if (kw == "capitals" && items && e.marker == MarkerKind::Letter) {
                e.capitals = true;
            } else if (kw == "starts") {
                e.starts = quoted();
            } else {
                error("modifier \"" + kw + "\" does not apply to " + e.describe());
            }
            skipSpace();
            if (!consume(";") && (atEnd() || s_[pos_] != '}')) {
                error("modifiers are separated by \";\" and closed by \"}\"");
            }
        }
        int pinned = 0;
        for (const auto& [item, lines] : e.itemLines) {
            pinned += lines;
        }
        if (pinned > e.lines || (e.itemLines.size() == static_cast<std::size_t>(e.count) && pinned != e.lines) ||
            pinned + (e.count - static_cast<int>(e.itemLines.size())) > e.lines) {
            error(e.describe() + ": the item lines do not add up");
        }
    }

    std::string_view s_;
    const std::string& file_;
    int line_;
    std::size_t pos_ = 0;
};

std::optional<MarkerKind> markerByName(const std::string& name)
{
    for (const MarkerSpelling& spelling : kMarkerSpellings) {
        if (spelling.name == name) {
            return spelling.kind;
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Checking a section text

bool isCyrillicLetter(char16_t c)
{
    return (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451;
}

bool isAllowed(char16_t c)
{
    return (c >= 0x20 && c <= 0x7E) || isCyrillicLetter(c) || c == 0x00B7;
}

// The line in quotes; control characters are shown as escapes so that a message stays on one line.
std::string quote(std::u16string_view line)
{
    std::u16string shown;
    for (const char16_t c : line) {
        if (c == u'\r') {
            shown += u"\\r";
        } else if (c == u'\n') {
            shown += u"\\n";
        } else if (c == u'\t') {
            shown += u"\\t";
        } else {
            shown += c;
        }
    }
    return "\"" + toUtf8(shown) + "\"";
}

std::string spacesWord(int n)
{
    return std::to_string(n) + (n == 1 ? " space" : " spaces");
}

std::u16string markerText(const Element& e, int item)
{
    switch (e.marker) {
    case MarkerKind::Number:
        return fromUtf8(std::to_string(e.from + item - 1)) + u".";
    case MarkerKind::Letter: {
        const char16_t first = e.capitals ? u'\u0410' : u'\u0430';
        return std::u16string(1, static_cast<char16_t>(first + item - 1)) + u")";
    }
    default:
        return std::u16string(spellingOf(e.marker)->marker);
    }
}

// The marker at the start of text if it is one of this block's kind, whatever its value.
std::optional<std::size_t> markerLength(const Element& e, std::u16string_view text)
{
    switch (e.marker) {
    case MarkerKind::Number: {
        std::size_t i = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            ++i;
        }
        if (i > 0 && i < text.size() && text[i] == u'.') {
            return i + 1;
        }
        return std::nullopt;
    }
    case MarkerKind::Letter:
        if (text.size() >= 2 && isCyrillicLetter(text[0]) && text[1] == u')') {
            return 2;
        }
        return std::nullopt;
    default: {
        const std::u16string_view marker = spellingOf(e.marker)->marker;
        return text.starts_with(marker) ? std::optional<std::size_t>(marker.size()) : std::nullopt;
    }
    }
}

// Whether an unmarked line begins like a list item of any kind.
bool looksMarked(std::u16string_view text)
{
    if (text.empty()) {
        return false;
    }
    if (text[0] == u'\u00B7' || text[0] == u'-' || text[0] == u'+') {
        return true;
    }
    std::size_t i = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        ++i;
    }
    if (i > 0 && i + 1 < text.size() && text[i] == u'.' && text[i + 1] == u' ') {
        return true;
    }
    return text.size() >= 2 && isCyrillicLetter(text[0]) && text[1] == u')';
}

struct Failure {
    int line;
    std::string expected;
    std::string found;
};

class Walker {
  public:
    Walker(const TopicOutline& topic, std::u16string_view title, std::vector<std::u16string_view> lines)
        : topic_(topic), title_(title), lines_(std::move(lines))
    {
    }

    void walk(const SectionOutline& section)
    {
        std::vector<const Element*> elements;
        for (const Element& e : section.head) {
            elements.push_back(&e);
        }
        for (const Element& e : section.body) {
            elements.push_back(&e);
        }
        for (std::size_t i = 0; i < elements.size(); ++i) {
            following_.assign(elements.begin() + static_cast<std::ptrdiff_t>(i) + 1, elements.end());
            element(*elements[i]);
        }
        if (pos_ < lines_.size()) {
            fail(static_cast<int>(pos_) + 1, "end of section", foundAt(pos_));
        }
    }

  private:
    [[noreturn]] static void fail(int line, std::string expected, std::string found)
    {
        throw Failure{line, std::move(expected), std::move(found)};
    }

    std::string foundAt(std::size_t i) const
    {
        if (i >= lines_.size()) {
            return "end of section";
        }
        if (lines_[i].empty()) {
            return "blank line";
        }
        return quote(lines_[i]);
    }

    int lineNo() const { return static_cast<int>(pos_) + 1; }

    void blankLines(const Element& e)
    {
        for (int i = 0; i < e.blankLinesBefore; ++i) {
            if (pos_ >= lines_.size()) {
                fail(lineNo(), "blank line before " + e.describe(), "end of section");
            }
            const std::u16string_view line = lines_[pos_];
            if (!line.empty()) {
                if (static_cast<std::size_t>(leadingSpaces(line)) == line.size()) {
                    fail(lineNo(), "blank line (no spaces) before " + e.describe(),
                         "line of " + spacesWord(static_cast<int>(line.size())));
                }
                fail(lineNo(),
                     e.blankLinesBefore == 1 ? "blank line before " + e.describe()
                                             : "two blank lines before " + e.describe(),
                     foundAt(pos_));
            }
            ++pos_;
        }
    }

    // The next line, which must hold text.
    std::u16string_view take(const std::string& what, bool titleLine = false)
    {
        if (pos_ >= lines_.size()) {
            fail(lineNo(), what, "end of section");
        }
        const std::u16string_view line = lines_[pos_];
        if (line.empty()) {
            fail(lineNo(), what, "blank line");
        }
        if (!titleLine && line.size() > kMaxBodyLine) {
            fail(lineNo(), what + " of at most 105 characters",
                 std::to_string(line.size()) + " characters: " + quote(line));
        }
        ++pos_;
        return line;
    }

    void exactLine(const std::string& what, std::u16string_view expected, bool titleLine = false)
    {
        const std::u16string_view line = take(what, titleLine);
        if (line != expected) {
            fail(lineNo() - 1, what + ": " + quote(expected), quote(line));
        }
    }

    void indentOf(std::u16string_view line, int expected, const std::string& what)
    {
        const int found = leadingSpaces(line);
        if (found != expected) {
            fail(lineNo() - 1, spacesWord(expected) + " before the text of " + what,
                 spacesWord(found) + ": " + quote(line));
        }
        if (static_cast<std::size_t>(found) == line.size()) {
            fail(lineNo() - 1, "text after the indent of " + what, "line of " + spacesWord(found));
        }
    }

    int lineIndent(const Element& e, int line, int otherwise) const
    {
        if (const auto it = e.lineIndent.find(line); it != e.lineIndent.end()) {
            return it->second;
        }
        if (line == read_) {
            if (const auto it = e.lineIndent.find(-1); it != e.lineIndent.end()) {
                return it->second;
            }
        }
        return otherwise;
    }

    // Whether line i can be the first line of e, were e to start right there.
    bool startsAt(const Element& e, std::size_t i) const
    {
        if (i >= lines_.size() || lines_[i].empty()) {
            return false;
        }
        const std::u16string_view line = lines_[i];
        const std::u16string_view text = line.substr(static_cast<std::size_t>(leadingSpaces(line)));
        switch (e.kind) {
        case ElementKind::Title:
        case ElementKind::Subtitle:
            return leadingSpaces(line) >= kTitleIndent;
        case ElementKind::Heading:
            return line == std::u16string(kBodyIndent, u' ') + e.text;
        case ElementKind::SubHeading:
            return line == std::u16string(static_cast<std::size_t>(e.indent), u' ') + e.text;
        case ElementKind::EmptyIndent:
            return text.empty();
        case ElementKind::Items:
            return markerLength(e, text).has_value();
        case ElementKind::Alternatives:
            return leadingSpaces(line) == e.indent;
        case ElementKind::Paragraph:
            return false; // unmarked lines: where a paragraph begins is told by what precedes it
        }
        return false;
    }

    // Where a block that starts at line `from` and is followed directly by `next` must end at the
    // latest: at a blank line (or a line of spaces only), at the end of the section, or where
    // `next` begins.
    std::size_t runEnd(std::size_t from, const Element* next, const Element& block) const
    {
        int markers = 0;
        for (std::size_t i = from; i < lines_.size(); ++i) {
            const std::u16string_view line = lines_[i];
            if (line.empty()) {
                return i;
            }
            if (i == from) {
                continue;
            }
            // A line of spaces only ends the block: a blank line that holds spaces, or an E line.
            if (static_cast<std::size_t>(leadingSpaces(line)) == line.size()) {
                return i;
            }
            if (next == nullptr) {
                continue;
            }
            if (next->kind == ElementKind::Items && block.kind == ElementKind::Items && next->marker == block.marker) {
                // Two lists of one kind in a row: the first ends after its designed number of items.
                if (markerLength(block, line.substr(static_cast<std::size_t>(leadingSpaces(line)))) &&
                    ++markers >= block.count) {
                    return i;
                }
                continue;
            }
            if (startsAt(*next, i)) {
                return i;
            }
        }
        return lines_.size();
    }

    // The line where the last item of a list (or the last alternative) begins, within [from, end).
    std::size_t lastItemStart(const Element& e, std::size_t from, std::size_t end) const
    {
        std::size_t last = from;
        for (std::size_t i = from; i < end; ++i) {
            const std::u16string_view line = lines_[i];
            if (e.kind == ElementKind::Alternatives
                    ? leadingSpaces(line) == e.indent
                    : markerLength(e, line.substr(static_cast<std::size_t>(leadingSpaces(line)))).has_value()) {
                last = i;
            }
        }
        return last;
    }

    // How many lines a paragraph, list or set of alternatives takes in the text. The wording, and
    // with it the wrapping, is free: a block runs until the next element begins. Where the next
    // element is a paragraph that follows without a blank line, the unmarked lines could belong to
    // either; the designed line count decides, leaving each block at least its first line.
    int readLength(const Element& e) const
    {
        const Element* next = following_.empty() ? nullptr : following_[0];
        const bool paragraphFollows =
            next != nullptr && next->kind == ElementKind::Paragraph && next->blankLinesBefore == 0;
        if (!paragraphFollows) {
            return static_cast<int>(runEnd(pos_, next, e) - pos_);
        }
        const Element* afterNext = following_.size() > 1 ? following_[1] : nullptr;
        const std::size_t end = runEnd(pos_, afterNext, e);
        const std::size_t lastStart = e.kind == ElementKind::Paragraph ? pos_ : lastItemStart(e, pos_, end);
        const std::size_t designedEnd = pos_ + static_cast<std::size_t>(e.lines);
        if (end <= lastStart + 1) {
            return static_cast<int>(end - pos_);
        }
        const std::size_t first = lastStart + 1;
        const std::size_t last = end - 1;
        const std::size_t designed = std::clamp(designedEnd, first, last);
        // The split nearest the designed one under which every line placed off the body indent is
        // one that an outline modifier places there.
        for (std::size_t d = 0; d <= last - first; ++d) {
            for (const std::size_t split : {designed - std::min(d, designed - first), designed + d}) {
                if (split >= first && split <= last && placesFit(e, *next, first, split, end)) {
                    return static_cast<int>(split - pos_);
                }
            }
        }
        return static_cast<int>(designed - pos_);
    }

    // Whether, with the block ending before `split` and the next paragraph running to `end`, the
    // lines of [from, end) have the leading spaces the two blocks' modifiers give them.
    bool placesFit(const Element& e, const Element& next, std::size_t from, std::size_t split, std::size_t end) const
    {
        auto placed = [](const Element& block, std::size_t start, std::size_t stop, std::size_t i) {
            const int k = static_cast<int>(i - start) + 1;
            if (const auto it = block.lineIndent.find(k); it != block.lineIndent.end()) {
                return it->second;
            }
            if (i + 1 == stop) {
                if (const auto it = block.lineIndent.find(-1); it != block.lineIndent.end()) {
                    return it->second;
                }
            }
            return kBodyIndent;
        };
        for (std::size_t i = from; i < end; ++i) {
            const int expected = i < split ? placed(e, pos_, split, i) : placed(next, split, end, i);
            if (leadingSpaces(lines_[i]) != expected) {
                return false;
            }
        }
        for (const auto& [k, spaces] : next.lineIndent) {
            if (k > 0 && split + static_cast<std::size_t>(k) > end) {
                return false;
            }
        }
        return true;
    }

    void element(const Element& e)
    {
        blankLines(e);
        read_ = e.kind == ElementKind::Paragraph || e.kind == ElementKind::Items || e.kind == ElementKind::Alternatives
                    ? std::max(1, readLength(e))
                    : 1;
        switch (e.kind) {
        case ElementKind::Title: {
            exactLine("title line", std::u16string(static_cast<std::size_t>(e.indent), u' ') + std::u16string(title_),
                      true);
            break;
        }
        case ElementKind::Subtitle:
            exactLine("subtitle line", std::u16string(kSubtitleIndent, u' ') + e.text, true);
            break;
        case ElementKind::Heading:
            exactLine("heading line", std::u16string(kBodyIndent, u' ') + e.text);
            break;
        case ElementKind::SubHeading:
            exactLine("sub-heading", std::u16string(static_cast<std::size_t>(e.indent), u' ') + e.text);
            break;
        case ElementKind::EmptyIndent:
            exactLine("a line of exactly 10 spaces", std::u16string(kBodyIndent, u' '));
            break;
        case ElementKind::Paragraph:
            paragraph(e);
            break;
        case ElementKind::Items:
            items(e);
            break;
        case ElementKind::Alternatives:
            alternatives(e);
            break;
        }
        // A line that the outline places (line K at N) must still be there however the block wraps.
        for (const auto& [line, spaces] : e.lineIndent) {
            if (line > read_) {
                fail(lineNo(), "line " + std::to_string(line) + " of " + e.describe() + " with " + spacesWord(spaces),
                     "a block of " + std::to_string(read_) + (read_ == 1 ? " line" : " lines") + " ending before " +
                         foundAt(pos_));
            }
        }
    }

    void startsWith(const Element& e, std::u16string_view line)
    {
        if (!e.starts.empty() && line.substr(static_cast<std::size_t>(leadingSpaces(line))).rfind(e.starts, 0) != 0) {
            fail(lineNo() - 1, e.describe() + " beginning with " + quote(e.starts), quote(line));
        }
    }

    void paragraph(const Element& e)
    {
        for (int i = 1; i <= read_; ++i) {
            const std::string what =
                "line " + std::to_string(i) + " of " + std::to_string(read_) + " of " + e.describe();
            const std::u16string_view line = take(what);
            indentOf(line, lineIndent(e, i, kBodyIndent), what);
            if (looksMarked(line.substr(static_cast<std::size_t>(leadingSpaces(line))))) {
                fail(lineNo() - 1, what + " (unmarked running text)", quote(line));
            }
            if (i == 1) {
                startsWith(e, line);
            }
        }
    }

    int spacingOf(const Element& e, int item) const
    {
        if (const auto it = e.itemSpacing.find(item); it != e.itemSpacing.end()) {
            return it->second;
        }
        if (e.spacing >= 0) {
            return e.spacing;
        }
        return topic_.markers.at(e.marker);
    }

    void items(const Element& e)
    {
        const int blockStart = lineNo();
        int item = 0;
        for (int i = 1; i <= read_; ++i) {
            const std::string where =
                "line " + std::to_string(i) + " of " + std::to_string(read_) + " of " + e.describe();
            const std::u16string_view line = take(where);
            const std::size_t lead = static_cast<std::size_t>(leadingSpaces(line));
            const std::u16string_view text = line.substr(lead);
            const std::optional<std::size_t> marker = markerLength(e, text);
            if (!marker) {
                if (i == 1) {
                    fail(lineNo() - 1, "item 1 of " + e.describe() + ", marked " + quote(markerText(e, 1)),
                         quote(line));
                }
                indentOf(line, lineIndent(e, i, kBodyIndent), "continuation " + where);
                if (looksMarked(text)) {
                    fail(lineNo() - 1, "continuation " + where + " (no marker)", quote(line));
                }
                continue;
            }
            ++item;
            if (item > e.count) {
                fail(lineNo() - 1, "continuation line (" + e.describe() + " has " + std::to_string(e.count) + " items)",
                     quote(line));
            }
            const std::string what = "item " + std::to_string(item) + " of " + e.describe();
            const auto ind = e.itemIndent.find(item);
            indentOf(line, lineIndent(e, i, ind != e.itemIndent.end() ? ind->second : kBodyIndent), what);
            const std::u16string expectedMarker = markerText(e, item);
            if (text.substr(0, *marker) != expectedMarker) {
                fail(lineNo() - 1, what + ": marker " + quote(expectedMarker), quote(line));
            }
            const int spacing = spacingOf(e, item);
            const std::u16string_view rest = text.substr(*marker);
            if (e.marker == MarkerKind::Plus && spacing == 0) {
                if (!rest.empty()) {
                    fail(lineNo() - 1, what + ": \"+\" alone on its line", quote(line));
                }
                continue;
            }
            const int found = leadingSpaces(rest);
            if (found != spacing || static_cast<std::size_t>(found) == rest.size()) {
                fail(lineNo() - 1,
                     what + ": " + quote(expectedMarker) + " followed by " + spacesWord(spacing) + " and the item text",
                     quote(expectedMarker) + " followed by " + spacesWord(found) + ": " + quote(line));
            }
        }
        if (item != e.count) {
            fail(blockStart,
                 e.describe() + ": " + std::to_string(e.count) + " items on " + std::to_string(read_) + " lines",
                 std::to_string(item) + (item == 1 ? " item" : " items") + " from " +
                     foundAt(static_cast<std::size_t>(blockStart - 1)));
        }
    }

    void alternatives(const Element& e)
    {
        const int blockStart = lineNo();
        if (e.blankLinesBefore > 0 || pos_ == 0 || lines_[pos_ - 1].empty() || lines_[pos_ - 1].back() != u':') {
            fail(blockStart - 1, "a line ending with \":\" before " + e.describe(),
                 pos_ == 0 ? std::string("start of section") : foundAt(pos_ - 1));
        }
        int item = 0;
        for (int i = 1; i <= read_; ++i) {
            const std::string where =
                "line " + std::to_string(i) + " of " + std::to_string(read_) + " of " + e.describe();
            const std::u16string_view line = take(where);
            const int lead = leadingSpaces(line);
            const int expectedStart = lineIndent(e, i, e.indent);
            if (lead == expectedStart) {
                ++item;
                if (item > e.count) {
                    fail(lineNo() - 1,
                         "continuation line with 10 spaces (" + e.describe() + " has " + std::to_string(e.count) +
                             " alternatives)",
                         quote(line));
                }
                indentOf(line, expectedStart, where);
            } else if (i == 1 || lead != kBodyIndent) {
                fail(lineNo() - 1,
                     where + ": " + spacesWord(expectedStart) +
                         (i == 1 ? "" : " (an alternative) or 10 (its continuation)"),
                     spacesWord(lead) + ": " + quote(line));
            } else {
                indentOf(line, kBodyIndent, where);
                if (looksMarked(line.substr(kBodyIndent))) {
                    fail(lineNo() - 1, "continuation " + where + " (no marker)", quote(line));
                }
            }
        }
        if (item != e.count) {
            fail(blockStart,
                 e.describe() + ": " + std::to_string(e.count) + " alternatives on " + std::to_string(read_) + " lines",
                 std::to_string(item) + " from " + foundAt(static_cast<std::size_t>(blockStart - 1)));
        }
    }

    const TopicOutline& topic_;
    std::u16string_view title_;
    std::vector<std::u16string_view> lines_;
    std::size_t pos_ = 0;
    std::vector<const Element*> following_; // the elements after the one being walked
    int read_ = 1;                          // lines the text gives the element being walked
};

// The line number (1-based after the opening) of position i of the text.
int lineOfPosition(std::u16string_view text, std::size_t i)
{
    int breaks = 0;
    for (std::size_t k = 0; k < i && k < text.size(); ++k) {
        if (text[k] == u'\n') {
            ++breaks;
        }
    }
    return breaks - 1;
}

std::u16string_view lineAround(std::u16string_view text, std::size_t i)
{
    std::size_t b = i;
    while (b > 0 && text[b - 1] != u'\n') {
        --b;
    }
    std::size_t e = i;
    while (e < text.size() && text[e] != u'\r' && text[e] != u'\n') {
        ++e;
    }
    return text.substr(b, e - b);
}

// The form every section text has, before its outline is looked at.
void checkForm(std::u16string_view text)
{
    if (text.size() < 4 || text.substr(0, 4) != u"\r\n\r\n") {
        throw Failure{0, "the section opening CR LF CR LF", quote(text.substr(0, 12))};
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r') {
            if (i + 1 >= text.size() || text[i + 1] != u'\n') {
                throw Failure{lineOfPosition(text, i), "CR followed by LF",
                              "a lone CR in " + quote(lineAround(text, i))};
            }
            ++i;
            continue;
        }
        if (c == u'\n') {
            throw Failure{lineOfPosition(text, i), "LF after CR", "a lone LF after " + quote(lineAround(text, i))};
        }
        if (!isAllowed(c)) {
            std::ostringstream code;
            code << std::hex << std::uppercase << static_cast<unsigned>(c);
            throw Failure{lineOfPosition(text, i), "only Cyrillic letters, printable ASCII, space and U+00B7",
                          "U+" + code.str() + " in " + quote(lineAround(text, i))};
        }
    }
    if (text.size() > 4 && text.back() == u'\n') {
        throw Failure{lineOfPosition(text, text.size() - 2), "no line break after the last line", "a final CR LF"};
    }
}

std::vector<std::u16string_view> splitLines(std::u16string_view body)
{
    std::vector<std::u16string_view> lines;
    std::size_t pos = 0;
    while (true) {
        const std::size_t end = body.find(u"\r\n", pos);
        if (end == std::u16string_view::npos) {
            lines.push_back(body.substr(pos));
            break;
        }
        lines.push_back(body.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

} // namespace

std::string Element::describe() const
{
    auto counted = [this](std::string_view letter) {
        std::string s = std::string(letter) + " " + std::to_string(count);
        if (lines != count) {
            s += " (" + std::to_string(lines) + ")";
        }
        return s;
    };
    switch (kind) {
    case ElementKind::Title:
        return "title line";
    case ElementKind::Subtitle:
        return "subtitle line";
    case ElementKind::Heading:
        return "heading " + quote(text);
    case ElementKind::SubHeading:
        return "S " + quote(text);
    case ElementKind::Paragraph:
        return "P " + std::to_string(lines);
    case ElementKind::EmptyIndent:
        return "E";
    case ElementKind::Alternatives:
        return counted("I") + " at " + std::to_string(indent);
    case ElementKind::Items:
        return counted(std::string(1, spellingOf(marker)->letter));
    }
    return "?";
}

const SectionOutline* TopicOutline::section(SectionKind kind) const
{
    for (const SectionOutline& s : sections) {
        if (s.kind == kind) {
            return &s;
        }
    }
    return nullptr;
}

TopicOutline parseOutline(std::string_view text, const std::string& fileName)
{
    TopicOutline topic;
    bool haveTopic = false;
    SectionOutline* current = nullptr;
    bool haveHead = false;
    bool haveBody = false;
    auto finishSection = [&](int line) {
        if (current != nullptr && !haveHead) {
            fail(fileName, line, "section " + std::string(sectionKindName(current->kind)) + " has no head:");
        }
    };
    int lastLine = 0;
    for (const Statement& st : statements(text, fileName)) {
        lastLine = st.line;
        if (st.keyword == "topic") {
            const std::optional<TopicId> id = parseTopic(st.text);
            if (haveTopic || !id) {
                fail(fileName, st.line, "one \"topic\" with a roman numeral I..XV is expected");
            }
            topic.topic = *id;
            haveTopic = true;
        } else if (st.keyword == "markers") {
            std::istringstream list(st.text);
            std::string entry;
            while (std::getline(list, entry, ',')) {
                std::istringstream words(entry);
                std::string name;
                int spaces = -1;
                words >> name >> spaces;
                const std::optional<MarkerKind> kind = markerByName(name);
                if (!kind || spaces < 0 || spaces > 3) {
                    fail(fileName, st.line, "markers: \"" + trim(entry) + "\" is not a marker kind and 0 to 3 spaces");
                }
                topic.markers[*kind] = spaces;
            }
        } else if (st.keyword == "section") {
            finishSection(st.line);
            const std::optional<SectionKind> kind = parseSectionKind(st.text);
            if (!haveTopic || !kind) {
                fail(fileName, st.line, "\"section\" needs a topic first and a section kind");
            }
            if (!topic.sections.empty() && topic.sections.back().kind >= *kind) {
                fail(fileName, st.line, "sections come in catalogue order, each once");
            }
            topic.sections.push_back(SectionOutline{*kind, {}, {}});
            current = &topic.sections.back();
            haveHead = haveBody = false;
        } else {
            if (current == nullptr) {
                fail(fileName, st.line, st.keyword + ": stands outside a section");
            }
            const bool body = st.keyword == "body";
            if ((body && (haveBody || !haveHead)) || (!body && haveHead)) {
                fail(fileName, st.line, "a section has one head: and then at most one body:");
            }
            ElementReader reader(st.text, fileName, st.line);
            std::vector<Element> elements = reader.read(body);
            if (body) {
                current->body = std::move(elements);
                haveBody = true;
            } else {
                if (elements.empty() || elements.back().kind != ElementKind::Heading) {
                    fail(fileName, st.line, "head: ends with the heading line");
                }
                current->head = std::move(elements);
                haveHead = true;
            }
            for (const Element& e : body ? current->body : current->head) {
                if (e.kind == ElementKind::Items && e.spacing < 0 && !topic.markers.count(e.marker) &&
                    e.itemSpacing.size() != static_cast<std::size_t>(e.count)) {
                    fail(fileName, st.line, e.describe() + ": markers gives no spacing for this kind");
                }
            }
        }
    }
    finishSection(lastLine);
    if (!haveTopic) {
        fail(fileName, 1, "the file names no topic");
    }
    return topic;
}

TopicOutline loadOutline(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw OutlineError(path.string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseOutline(text.str(), path.filename().string());
}

int leadingSpaces(std::u16string_view line)
{
    int n = 0;
    while (static_cast<std::size_t>(n) < line.size() && line[static_cast<std::size_t>(n)] == u' ') {
        ++n;
    }
    return n;
}

std::string CheckResult::message() const
{
    return topic + " " + section + ", line " + std::to_string(line) + ": expected " + expected + "; found " + found;
}

CheckResult checkSection(const TopicOutline& topic, const SectionOutline& section, std::u16string_view title,
                         std::u16string_view text)
{
    CheckResult result;
    result.topic = std::string(romanNumeral(topic.topic));
    result.section = std::string(sectionKindName(section.kind));
    try {
        checkForm(text);
        Walker walker(topic, title, splitLines(text.substr(4)));
        walker.walk(section);
    } catch (const Failure& f) {
        result.ok = false;
        result.line = f.line;
        result.expected = f.expected;
        result.found = f.found;
    }
    return result;
}

} // namespace tavremik::outline
