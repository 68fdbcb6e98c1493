#pragma once

#include "articlefilecommands.h"

#include <QString>

#include <memory>

class QWidget;

namespace tavremik::ui {

// The name of a print job from the article window's caption: the topic's caption, or the
// program's title while the window has no topic's caption.
QString printJobName(const QString& caption);

// The article window's platform for its file and print commands: each print job is named after
// the window's caption at the moment it is printed.
class ArticleWindowPlatform : public FileCommandsPlatform {
  public:
    explicit ArticleWindowPlatform(const QWidget& window) : window_(window) {}
    std::unique_ptr<ArticlePrinter> defaultPrinter() override;

  protected:
    // The printer the job goes to; the system's default printer, none without one.
    virtual std::unique_ptr<ArticlePrinter> jobPrinter();

  private:
    const QWidget& window_;
};

} // namespace tavremik::ui
