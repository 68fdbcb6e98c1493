#include "tavremik/textsearch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tavremik {

namespace {

// How common a folded character is in Russian clinical text, roughly in per cent; the scan looks
// for the needle's least common one.
int commonness(char16_t c)
{
    constexpr std::u16string_view kByFrequency = u"оеаинтсрвлкмдпуяызьбгчйхжшюцщэфъ";
    if (c == u' ') {
        return 40;
    }
    const std::size_t rank = kByFrequency.find(c);
    if (rank != std::u16string_view::npos) {
        return 33 - static_cast<int>(rank);
    }
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ? 3 : 1;
}

} // namespace

TextMatcher::TextMatcher(std::u16string_view needle, bool matchCase) : needle_(needle), matchCase_(matchCase)
{
    for (char16_t& c : needle_) {
        c = searchFold(c, matchCase_);
    }
    if (needle_.empty()) {
        return;
    }
    for (std::size_t k = 1; k < needle_.size(); ++k) {
        if (commonness(needle_[k]) < commonness(needle_[anchor_])) {
            anchor_ = k;
        }
    }
    // Every character that folds to another lies at a fixed distance below its fold, or is one
    // of "Ё", "ё", "Ґ".
    const char16_t folded = needle_[anchor_];
    std::size_t n = 0;
    for (const int distance : {0, 0x20, 0x50}) {
        if (folded >= distance && searchFold(static_cast<char16_t>(folded - distance), matchCase_) == folded) {
            forms_[n++] = static_cast<char16_t>(folded - distance);
        }
    }
    for (const char16_t c : {u'\u0401', u'\u0451', u'\u0490'}) {
        if (n < 4 && c != folded && searchFold(c, matchCase_) == folded) {
            forms_[n++] = c;
        }
    }
    formCount_ = n;
    for (std::size_t k = n; k < 4; ++k) {
        forms_[k] = forms_[0];
    }
}

bool TextMatcher::matchesAt(std::u16string_view text, std::size_t at) const
{
    for (std::size_t k = 0; k < needle_.size(); ++k) {
        if (searchFold(text[at + k], matchCase_) != needle_[k]) {
            return false;
        }
    }
    return true;
}

namespace {

// Where the low byte of a UTF-16 unit lies in memory: 0 on little-endian machines, 1 on others.
std::size_t lowByteOffset()
{
    const char16_t probe = 1;
    unsigned char bytes[2];
    std::memcpy(bytes, &probe, 2);
    return bytes[0] == 1 ? 0 : 1;
}

// The first unit at or after `from` (and before `end`) that equals `unit`, or `end`. The C
// library's memchr finds the unit's low byte, which is far rarer than its high byte in Cyrillic
// text, many bytes at a time; each byte found is checked to be that whole unit.
std::size_t nextUnit(const char16_t* data, std::size_t from, std::size_t end, char16_t unit, std::size_t lowOffset)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const auto low = static_cast<unsigned char>(unit & 0xFF);
    std::size_t at = from * 2 + lowOffset;
    const std::size_t stop = end * 2;
    while (at < stop) {
        const void* hit = std::memchr(bytes + at, low, stop - at);
        if (hit == nullptr) {
            return end;
        }
        const auto offset = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - bytes);
        if (offset % 2 == lowOffset && data[offset / 2] == unit) {
            return offset / 2;
        }
        at = offset + 1;
    }
    return end;
}

} // namespace

std::size_t TextMatcher::findNext(std::u16string_view text, std::size_t from) const
{
    if (needle_.empty() || text.size() < needle_.size() || from > text.size() - needle_.size()) {
        return kNotFound;
    }
    const char16_t* data = text.data();
    const std::size_t lowOffset = lowByteOffset();
    // j walks the anchor's place in the text; a match would start at j - anchor_.
    const std::size_t end = text.size() - needle_.size() + anchor_ + 1;
    std::size_t next[4];
    for (std::size_t k = 0; k < formCount_; ++k) {
        next[k] = nextUnit(data, from + anchor_, end, forms_[k], lowOffset);
    }
    while (true) {
        std::size_t k = 0;
        for (std::size_t f = 1; f < formCount_; ++f) {
            if (next[f] < next[k]) {
                k = f;
            }
        }
        const std::size_t j = next[k];
        if (j >= end) {
            return kNotFound;
        }
        if (matchesAt(text, j - anchor_)) {
            return j - anchor_;
        }
        next[k] = nextUnit(data, j + 1, end, forms_[k], lowOffset);
    }
}

std::size_t TextMatcher::findPrevious(std::u16string_view text, std::size_t before) const
{
    if (needle_.empty() || text.size() < needle_.size() || before == 0) {
        return kNotFound;
    }
    const char16_t first = needle_[0];
    std::size_t i = std::min(before - 1, text.size() - needle_.size()) + 1;
    while (i-- > 0) {
        if (searchFold(text[i], matchCase_) == first && matchesAt(text, i)) {
            return i;
        }
    }
    return kNotFound;
}

std::vector<CatalogueMatch> searchCatalogue(const ProtocolCatalogue& catalogue,
                                            const std::vector<std::u16string>& terms)
{
    std::vector<TextMatcher> matchers;
    for (const std::u16string& term : terms) {
        // A line holds no line break, so a term with a CR or an LF is on no line.
        if (term.empty() || term.find_first_of(u"\r\n") != std::u16string::npos) {
            return {};
        }
        matchers.emplace_back(term, false);
    }
    std::vector<CatalogueMatch> matches;
    if (matchers.empty()) {
        return matches;
    }
    // One pass over each section for the first term; the other terms are looked for only in the
    // lines that hold it.
    const TextMatcher& first = matchers.front();
    for (const Topic& topic : catalogue.topics()) {
        for (const SectionText& section : topic.sections) {
            const std::u16string_view body = section.body();
            int line = 3; // the body follows the section opening's two empty lines
            std::size_t lineStart = 0;
            for (std::size_t at = first.findNext(body, 0); at != kNotFound;) {
                // Count the line breaks between the line last seen and the match.
                for (std::size_t br = body.find(u"\r\n", lineStart); br != std::u16string_view::npos && br < at;
                     br = body.find(u"\r\n", lineStart)) {
                    ++line;
                    lineStart = br + 2;
                }
                std::size_t lineEnd = body.find(u"\r\n", at);
                if (lineEnd == std::u16string_view::npos) {
                    lineEnd = body.size();
                }
                std::u16string_view text = body.substr(lineStart, lineEnd - lineStart);
                text.remove_prefix(std::min(text.find_first_not_of(u' '), text.size()));
                const bool all = std::all_of(matchers.begin() + 1, matchers.end(),
                                             [&](const TextMatcher& m) { return m.occursIn(text); });
                if (all) {
                    matches.push_back({topic.id, section.kind(), line, text});
                }
                // On from the next line: a line is reported once, however often it holds the term.
                at = lineEnd >= body.size() ? kNotFound : first.findNext(body, lineEnd + 2);
            }
        }
    }
    return matches;
}

} // namespace tavremik
