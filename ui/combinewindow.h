#pragma once

#include "tavremik/compose.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;

namespace tavremik::ui {

class LabelButton;

// The combine window: whole articles of several topics in one article.
class CombineWindow : public QWidget {
    Q_OBJECT
  public:
    CombineWindow();

  signals:
    // "Статья": the whole articles of the ticked topics.
    void combinedArticleRequested(TopicSelection topics);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    [[nodiscard]] TopicSelection tickedTopics() const;
    void fixSize();

    std::array<QCheckBox*, kTopicCount> boxes_{};
    QLabel* heading_ = nullptr;
    LabelButton* article_ = nullptr;
    bool sized_ = false;
};

} // namespace tavremik::ui
