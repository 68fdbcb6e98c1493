#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace tavremik::ui {

// The splash window: one picture for two seconds.
class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    SplashWindow();

  signals:
    // The two seconds are over.
    void finished();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void warmFonts();

    QLabel* picture_;
    QTimer* timer_;
    bool fontsWarmed_ = false;
};

} // namespace tavremik::ui
