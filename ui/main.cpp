#include "startup.h"
#include "windowowner.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::unique_ptr<tavremik::ui::WindowOwner> owner = tavremik::ui::startProgram();
    return QApplication::exec();
}
