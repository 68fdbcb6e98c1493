#pragma once

#include <QObject>
#include <QPointer>

#include <tavremik/compose.h>

class QWidget;

namespace tavremik::ui {

class Form1;
class Form2;
class Form3;
class Form4;
class Form5;

// Creates each window on demand, hands out its one instance, keeps the laboratory table texts
// that the selection window rebuilds on every load, and tells when the program should end: when
// its last open window has closed, or at once on "Выход".
class WindowOwner : public QObject {
    Q_OBJECT
  public:
    explicit WindowOwner(QObject* parent = nullptr);
    ~WindowOwner() override;

    Form1* showSplash();
    // Shows the selection window, loading it afresh if it is closed.
    Form2* showSelection();
    // The article window, created hidden if it does not exist.
    Form3* articleWindow();
    Form3* showArticle();
    Form4* showAbout();
    Form5* showCombine();

    // The instances that exist now; null when the window is closed.
    [[nodiscard]] Form1* splash() const;
    [[nodiscard]] Form2* selection() const;
    [[nodiscard]] Form3* article() const;
    [[nodiscard]] Form4* about() const;
    [[nodiscard]] Form5* combine() const;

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

    QPointer<Form1> form1_;
    QPointer<Form2> form2_;
    QPointer<Form3> form3_;
    QPointer<Form4> form4_;
    QPointer<Form5> form5_;
    QList<QPointer<QWidget>> open_;
    LabTableTexts labTables_;
    bool finished_ = false;
};

} // namespace tavremik::ui
