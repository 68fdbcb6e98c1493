#include "articleedit.h"

#include <QScrollBar>
#include <QTextDocument>

#include <array>
#include <optional>

namespace tavremik::ui {

namespace {

// Characters the text document would treat as a paragraph or frame break, and the private use
// stand-in each one is shown as inside the widget.
struct StandIn {
    char16_t original;
    char16_t shown;
};
constexpr std::array<StandIn, 6> kStandIns{{
    {u'\n', u'\uE00A'},
    {u'\r', u'\uE00D'},
    {u'\u2028', u'\uE028'},
    {u'\u2029', u'\uE029'},
    {u'\uFDD0', u'\uE0D0'},
    {u'\uFDD1', u'\uE0D1'},
}};
// Precedes a stand-in (or itself) that was already in the article, so it comes back as itself.
constexpr char16_t kEscape = u'\uE000';

std::optional<char16_t> standInFor(char16_t c) {
    for (const auto& s : kStandIns)
        if (s.original == c) return s.shown;
    return std::nullopt;
}

std::optional<char16_t> originalOf(char16_t c) {
    for (const auto& s : kStandIns)
        if (s.shown == c) return s.original;
    return std::nullopt;
}

bool needsEscape(char16_t c) { return c == kEscape || originalOf(c).has_value(); }

}  // namespace

ArticleEdit::ArticleEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("Text1"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAccessibleName(QStringLiteral("Text1"));
}

QString ArticleEdit::toWidgetContent(const QString& article) {
    QString out;
    out.reserve(article.size());
    const qsizetype n = article.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = article.at(i).unicode();
        if (c == u'\r' && i + 1 < n && article.at(i + 1) == u'\n') {
            out += u'\n';
            ++i;
        } else if (auto shown = standInFor(c)) {
            out += QChar(*shown);
        } else if (needsEscape(c)) {
            out += QChar(kEscape);
            out += QChar(c);
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString ArticleEdit::fromWidgetContent(const QString& content) {
    QString out;
    out.reserve(content.size() + content.size() / 16);
    const qsizetype n = content.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = content.at(i).unicode();
        if (c == u'\n' || c == u'\u2029') {
            out += QStringLiteral("\r\n");
        } else if (c == kEscape && i + 1 < n && needsEscape(content.at(i + 1).unicode())) {
            out += content.at(++i);
        } else if (auto original = originalOf(c)) {
            out += QChar(*original);
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString ArticleEdit::articleText() const {
    // The raw text keeps no-break spaces (plain text would turn them into spaces) and separates
    // paragraphs with U+2029.
    return fromWidgetContent(document()->toRawText());
}

void ArticleEdit::setArticleText(const QString& article) { setPlainText(toWidgetContent(article)); }

}  // namespace tavremik::ui
