#pragma once

#include <QFont>
#include <QString>

class QPrinter;

namespace tavremik::ui {

// What the print command does with a printer: set the font's bold, italic and size, in that
// order, then print the whole text in one piece and end the document.
class ArticlePrinter {
  public:
    virtual ~ArticlePrinter() = default;
    virtual void setFontBold(bool bold) = 0;
    virtual void setFontItalic(bool italic) = 0;
    virtual void setFontSize(qreal points) = 0;
    // False when the printer did not take the document.
    virtual bool printText(const QString& article) = 0;
    // The name the print queue shows for the job; set before printText.
    virtual void setJobName(const QString& /*name*/) {}
};

// Prints on a QPrinter from the top left of the first page. The font's face stays the printer's
// default; the text document breaks the pages and wraps lines wider than the page.
class PainterArticlePrinter : public ArticlePrinter {
  public:
    explicit PainterArticlePrinter(QPrinter& printer);

    void setFontBold(bool bold) override;
    void setFontItalic(bool italic) override;
    void setFontSize(qreal points) override;
    bool printText(const QString& article) override;
    void setJobName(const QString& name) override;

  private:
    QPrinter& printer_;
    QFont font_;
};

} // namespace tavremik::ui
