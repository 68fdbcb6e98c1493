#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace tavremik::ui {

// Text1, the article buffer of the article window. The article text separates its lines with
// CR LF; a lone CR or lone LF (which a file may hold) is an ordinary character of its line.
// The widget itself turns every LF, CR, U+2028 and U+2029 into a paragraph break, so such
// characters are shown as stand-ins from the private use area and mapped back on the way out.
class ArticleEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit ArticleEdit(QWidget* parent = nullptr);

    [[nodiscard]] QString articleText() const;
    void setArticleText(const QString& article);

    // The one mapping between the article text and the widget's content (paragraphs split
    // by "\n"); exposed so the mapping can be checked without a widget.
    [[nodiscard]] static QString toWidgetContent(const QString& article);
    [[nodiscard]] static QString fromWidgetContent(const QString& content);
};

} // namespace tavremik::ui
