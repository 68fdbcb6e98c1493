#include "printjob.h"

#include "articleprinter.h"
#include "uitexts.h"

#include <QWidget>

namespace tavremik::ui {

QString printJobName(const QString& caption)
{
    return caption.trimmed().isEmpty() ? text::kTitle : caption;
}

std::unique_ptr<ArticlePrinter> ArticleWindowPlatform::defaultPrinter()
{
    std::unique_ptr<ArticlePrinter> printer = jobPrinter();
    if (printer)
        printer->setJobName(printJobName(window_.windowTitle()));
    return printer;
}

std::unique_ptr<ArticlePrinter> ArticleWindowPlatform::jobPrinter()
{
    return FileCommandsPlatform::defaultPrinter();
}

} // namespace tavremik::ui
