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

std::optional<char16_t> standInFor(char16_t c)
{
    for (const auto& s : kStandIns)
        if (s.original == c)
            return s.shown;
    return std::nullopt;
}

std::optional<char16_t> originalOf(char16_t c)
{
    for (const auto& s : kStandIns)
        if (s.shown == c)
            return s.original;
    return std::nullopt;
}

bool needsEscape(char16_t c)
{
    return c == kEscape || originalOf(c).has_value();
}

} // namespace

ArticleEdit::ArticleEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("Text1"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAccessibleName(QStringLiteral("Текст статьи"));
}

QString ArticleEdit::toWidgetContent(const QString& article)
{
    // Written through a raw buffer: an article is some 100 000 characters long.
    QString out(article.size() * 2, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const char16_t* src = reinterpret_cast<const char16_t*>(article.constData());
    const qsizetype n = article.size();
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c == u'\r' && i + 1 < n && src[i + 1] == u'\n') {
            dst[o++] = u'\n';
            ++i;
        } else if (c < 0x2028) {
            // Below every stand-in and separator except CR and LF themselves.
            if (c == u'\r' || c == u'\n')
                dst[o++] = *standInFor(c);
            else
                dst[o++] = c;
        } else if (auto shown = standInFor(c)) {
            dst[o++] = *shown;
        } else if (needsEscape(c)) {
            dst[o++] = kEscape;
            dst[o++] = c;
        } else {
            dst[o++] = c;
        }
    }
    out.truncate(o);
    return out;
}

QString ArticleEdit::fromWidgetContent(const QString& content)
{
    QString out(content.size() * 2, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const char16_t* src = reinterpret_cast<const char16_t*>(content.constData());
    const qsizetype n = content.size();
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c == u'\n' || c == u'\u2029') {
            dst[o++] = u'\r';
            dst[o++] = u'\n';
        } else if (c < 0xE000) {
            dst[o++] = c;
        } else if (c == kEscape && i + 1 < n && needsEscape(src[i + 1])) {
            dst[o++] = src[++i];
        } else if (auto original = originalOf(c)) {
            dst[o++] = *original;
        } else {
            dst[o++] = c;
        }
    }
    out.truncate(o);
    return out;
}

QString ArticleEdit::articleText() const
{
    // The raw text keeps no-break spaces (plain text would turn them into spaces) and separates
    // paragraphs with U+2029.
    return fromWidgetContent(document()->toRawText());
}

void ArticleEdit::setArticleText(const QString& article)
{
    setPlainText(toWidgetContent(article));
}

} // namespace tavremik::ui
