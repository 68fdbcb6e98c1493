#include "startup.h"
#include "windowowner.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tavremik::ui::setUpApplication();
    tavremik::ui::WindowOwner owner;
    owner.startProgram();
    return QApplication::exec();
}
