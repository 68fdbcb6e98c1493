#include "startup.h"

#include "qttranslations.h"
#include "twips.h"
#include "widgets.h"
#include "windowowner.h"

#include <QApplication>

namespace tavremik::ui {

std::unique_ptr<WindowOwner> startProgram()
{
    QApplication::setApplicationName(QStringLiteral("Тавремик"));
    installQtTranslations();
    QApplication::setWindowIcon(programIcon());
    QApplication::setFont(designFont(8.25));
    // The owner decides when the program ends: a window created hidden does not count.
    QApplication::setQuitOnLastWindowClosed(false);

    auto owner = std::make_unique<WindowOwner>();
    QObject::connect(owner.get(), &WindowOwner::programFinished, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    owner->showSplash();
    return owner;
}

} // namespace tavremik::ui
