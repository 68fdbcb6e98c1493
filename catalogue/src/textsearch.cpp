#include "tavremik/textsearch.h"

#include <algorithm>

namespace tavremik {

TextMatcher::TextMatcher(std::u16string_view needle, bool matchCase) : needle_(needle), matchCase_(matchCase)
{
    for (char16_t& c : needle_) {
        c = searchFold(c, matchCase_);
    }
}

bool TextMatcher::matchesAt(std::u16string_view text, std::size_t at) const
{
    for (std::size_t k = 1; k < needle_.size(); ++k) {
        if (searchFold(text[at + k], matchCase_) != needle_[k]) {
            return false;
        }
    }
    return true;
}

std::size_t TextMatcher::findNext(std::u16string_view text, std::size_t from) const
{
    if (needle_.empty() || text.size() < needle_.size()) {
        return kNotFound;
    }
    const char16_t first = needle_[0];
    const std::size_t last = text.size() - needle_.size();
    for (std::size_t i = from; i <= last; ++i) {
        if (searchFold(text[i], matchCase_) == first && matchesAt(text, i)) {
            return i;
        }
    }
    return kNotFound;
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
        if (term.empty()) {
            return {};
        }
        matchers.emplace_back(term, false);
    }
    std::vector<CatalogueMatch> matches;
    if (matchers.empty()) {
        return matches;
    }
    for (const Topic& topic : catalogue.topics()) {
        for (const SectionEntry& section : topic.sectionGenerators) {
            const std::u16string_view body = embeddedSectionBody(topic.id, section.kind);
            int line = 3;  // the body follows the section opening's two empty lines
            std::size_t pos = 0;
            while (pos <= body.size()) {
                std::size_t end = body.find(u"\r\n", pos);
                if (end == std::u16string_view::npos) {
                    end = body.size();
                }
                std::u16string_view text = body.substr(pos, end - pos);
                text.remove_prefix(std::min(text.find_first_not_of(u' '), text.size()));
                const bool all = !text.empty() && std::all_of(matchers.begin(), matchers.end(), [&](const TextMatcher& m) {
                    return m.occursIn(text);
                });
                if (all) {
                    matches.push_back({topic.id, section.kind, line, text});
                }
                pos = end + 2;
                ++line;
            }
        }
    }
    return matches;
}

}  // namespace tavremik
