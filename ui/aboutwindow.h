#pragma once

#include <QWidget>

namespace tavremik::ui {

// The About window: title, version, authors, addresses and a picture; "Ok" closes it.
class AboutWindow : public QWidget {
    Q_OBJECT
  public:
    AboutWindow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool placed_ = false;
};

} // namespace tavremik::ui
