#pragma once

#include <QMainWindow>

#include <array>
#include <tavremik/compose.h>

class QCheckBox;

namespace tavremik::ui {

class TabControl;
class WindowOwner;

// The selection window: fifteen topic tabs and the tab of laboratory tables.
class SelectionWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit SelectionWindow(WindowOwner& owner);

    [[nodiscard]] TabControl* tabs() const { return tabs_; }
    // The laboratory-table boxes as they are ticked now.
    [[nodiscard]] LabTableSelection labTableSelection() const;
    // What the topic's button would compose now: the ticks of its own tab and the table boxes.
    [[nodiscard]] TopicComposeRequest composeRequest(TopicId topic) const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct TopicBoxes {
        std::array<QCheckBox*, kSectionKinds.size()> sections{};
        QCheckBox* wholeArticle = nullptr;
    };

    void buildMenus();
    void buildTopicTab(TopicId topic);
    void buildExtraTab();
    void composeTopic(TopicId topic);
    void fixSize();

    WindowOwner& owner_;
    TabControl* tabs_;
    std::array<TopicBoxes, kTopicCount> boxes_{};
    std::array<QCheckBox*, kLabTableCount> labBoxes_{};
    bool sized_ = false;
};

} // namespace tavremik::ui
