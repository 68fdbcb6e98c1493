#include "articleprinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

namespace tavremik::ui {

PainterArticlePrinter::PainterArticlePrinter(QPrinter& printer) : printer_(printer) {}

void PainterArticlePrinter::setFontBold(bool bold)
{
    font_.setBold(bold);
}

void PainterArticlePrinter::setFontItalic(bool italic)
{
    font_.setItalic(italic);
}

void PainterArticlePrinter::setFontSize(qreal points)
{
    if (points > 0)
        font_.setPointSizeF(points);
}

void PainterArticlePrinter::setJobName(const QString& name)
{
    printer_.setDocName(name);
}

bool PainterArticlePrinter::printText(const QString& article)
{
    // A CR LF starts a new line; so does a lone CR or LF, which a printer would also move on.
    QString lines = article;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');

    QPainter painter;
    if (!painter.begin(&printer_))
        return false;
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&printer_);
    document.setDefaultFont(font_);
    document.setDocumentMargin(0);
    document.setPlainText(lines);
    const QRectF page(QPointF(0, 0), printer_.pageLayout().paintRectPixels(printer_.resolution()).size());
    document.setPageSize(page.size());

    const int pages = document.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer_.newPage();
        painter.save();
        painter.translate(0, -page.height() * i);
        document.drawContents(&painter, page.translated(0, page.height() * i));
        painter.restore();
    }
    return painter.end();
}

} // namespace tavremik::ui
