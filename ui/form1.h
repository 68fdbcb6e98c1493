#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace tavremik::ui {

class WindowOwner;

// The splash window: one picture, and after two seconds the selection window.
class Form1 : public QWidget {
    Q_OBJECT
  public:
    explicit Form1(WindowOwner& owner);

  private:
    void timerTick();

    WindowOwner& owner_;
    QLabel* picture_;
    QTimer* timer_;
};

} // namespace tavremik::ui
