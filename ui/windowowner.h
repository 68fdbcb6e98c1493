#pragma once

#include <QObject>
#include <QPointer>

#include <tavremik/compose.h>

class QWidget;

namespace tavremik::ui {

class SplashWindow;
class SelectionWindow;
class ArticleWindow;
class AboutWindow;
class CombineWindow;

// Creates each window on demand, hands out its one instance, keeps the laboratory table texts
// that the selection window rebuilds on every load, and tells when the program should end: when
// its last open window has closed, or at once on "Выход".
class WindowOwner : public QObject {
    Q_OBJECT
  public:
    explicit WindowOwner(QObject* parent = nullptr);
    ~WindowOwner() override;

    SplashWindow* showSplash();
    // Shows the selection window, loading it afresh if it is closed.
    SelectionWindow* showSelection();
    // The article window, created hidden if it does not exist.
    ArticleWindow* articleWindow();
    ArticleWindow* showArticle();
    AboutWindow* showAbout();
    CombineWindow* showCombine();

    // The instances that exist now; null when the window is closed.
    [[nodiscard]] SplashWindow* splash() const;
    [[nodiscard]] SelectionWindow* selection() const;
    [[nodiscard]] ArticleWindow* article() const;
    [[nodiscard]] AboutWindow* about() const;
    [[nodiscard]] CombineWindow* combine() const;

    [[nodiscard]] const LabTableTexts& labTables() const { return labTables_; }
    [[nodiscard]] int openWindowCount() const;

    // Closes every window without a question and ends the program.
    void exitProgram();

  signals:
    void programFinished();

  private:
    template <typename Form> Form* adopt(QPointer<Form>& slot, Form* window);
    void windowClosed(QWidget* window);
    void checkForOpenWindows();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<SplashWindow> form1_;
    QPointer<SelectionWindow> form2_;
    QPointer<ArticleWindow> form3_;
    QPointer<AboutWindow> form4_;
    QPointer<CombineWindow> form5_;
    QList<QPointer<QWidget>> open_;
    LabTableTexts labTables_;
    bool finished_ = false;
};

} // namespace tavremik::ui
