#include "form1.h"

#include "twips.h"
#include "windowowner.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

namespace tavremik::ui {

Form1::Form1(WindowOwner& owner)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), owner_(owner), picture_(new QLabel(this)),
      timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));

    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setGeometry(twipsRect(120, 120, 5535, 4335));
    // Drawn from the box's top-left corner and cut off at its edges.
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture_->setPixmap(QPixmap(QStringLiteral(":/images/splash.jpg")));
    picture_->setAccessibleName(QStringLiteral("Заставка программы"));

    setFixedSize(twipsSize(5880, 4545));
    centreOnScreen(this);

    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(2000);
    // A coarse timer may fire up to 5 % early or late to line up with other wake-ups, which
    // makes the splash stay anywhere from 1.9 to 2.1 s.
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &Form1::timerTick);
    timer_->start();
}

void Form1::timerTick()
{
    owner_.showSelection();
    close();
}

} // namespace tavremik::ui
