#pragma once

#include <QWidget>

#include <array>
#include <tavremik/compose.h>

class QCheckBox;
class QLabel;

namespace tavremik::ui {

class LabelButton;
class WindowOwner;

// The combine window: whole articles of several topics in one article.
class CombineWindow : public QWidget {
    Q_OBJECT
  public:
    explicit CombineWindow(WindowOwner& owner);

    [[nodiscard]] TopicSelection tickedTopics() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void composeCombined();
    void fixSize();

    WindowOwner& owner_;
    std::array<QCheckBox*, kTopicCount> boxes_{};
    QLabel* heading_ = nullptr;
    LabelButton* article_ = nullptr;
    bool sized_ = false;
};

} // namespace tavremik::ui
