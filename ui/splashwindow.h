#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace tavremik::ui {

class WindowOwner;

// The splash window: one picture, and after two seconds the selection window.
class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SplashWindow(WindowOwner& owner);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void timerTick();
    void warmFonts();

    WindowOwner& owner_;
    QLabel* picture_;
    QTimer* timer_;
    bool fontsWarmed_ = false;
};

} // namespace tavremik::ui
