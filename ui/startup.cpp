#include "startup.h"

#include "qttranslations.h"
#include "twips.h"
#include "uitexts.h"
#include "widgets.h"

#include <QApplication>

namespace tavremik::ui {

void setUpApplication()
{
    QApplication::setApplicationName(text::kTitle);
    installQtTranslations();
    QApplication::setWindowIcon(programIcon());
    QApplication::setFont(designFont(8.25));
    // A window created hidden does not count as open, which Qt's own rule cannot know.
    QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace tavremik::ui
