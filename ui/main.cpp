#include "qttranslations.h"
#include "twips.h"
#include "widgets.h"
#include "windowowner.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Тавремик"));
    tavremik::ui::installQtTranslations();
    QApplication::setWindowIcon(tavremik::ui::programIcon());
    QApplication::setFont(tavremik::ui::designFont(8.25));
    // The owner decides when the program ends: a window created hidden does not count.
    QApplication::setQuitOnLastWindowClosed(false);

    tavremik::ui::WindowOwner owner;
    QObject::connect(&owner, &tavremik::ui::WindowOwner::programFinished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    owner.showSplash();
    return QApplication::exec();
}
