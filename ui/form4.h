#pragma once

#include <QWidget>

namespace tavremik::ui {

// The About window: title, version, authors, addresses and a picture; "Ok" closes it.
class Form4 : public QWidget {
    Q_OBJECT
  public:
    Form4();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool placed_ = false;
};

} // namespace tavremik::ui
