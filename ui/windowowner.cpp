#include "windowowner.h"

#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "form5.h"

#include <QEvent>
#include <QWidget>

namespace tavremik::ui {

namespace {

// Shows a window modeless; one that is open already comes to the front.
void showInFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

WindowOwner::WindowOwner(QObject* parent) : QObject(parent) {}

WindowOwner::~WindowOwner()
{
    for (QWidget* w : std::initializer_list<QWidget*>{form1_, form2_, form3_, form4_, form5_})
        delete w;
}

template <typename Form> Form* WindowOwner::adopt(QPointer<Form>& slot, Form* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(this);
    slot = window;
    return window;
}

bool WindowOwner::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWidget*>(watched);
    if (window && window->isWindow()) {
        if (event->type() == QEvent::Show) {
            // A window counts as open from its first showing; one created hidden does not.
            if (!open_.contains(window))
                open_.append(window);
        } else if (event->type() == QEvent::Close && event->isAccepted()) {
            windowClosed(window);
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowOwner::windowClosed(QWidget* window)
{
    // The closed window is deleted later; from now on it no longer counts, and the next use
    // creates a fresh one.
    open_.removeAll(window);
    if (form1_ == window)
        form1_ = nullptr;
    if (form2_ == window)
        form2_ = nullptr;
    if (form3_ == window)
        form3_ = nullptr;
    if (form4_ == window)
        form4_ = nullptr;
    if (form5_ == window)
        form5_ = nullptr;
    // A command that closes its window and then opens another ("Закрыть окно") must not end the
    // program, so the count is checked once the current event is done.
    QMetaObject::invokeMethod(this, &WindowOwner::checkForOpenWindows, Qt::QueuedConnection);
}

int WindowOwner::openWindowCount() const
{
    int count = 0;
    for (const auto& w : open_)
        if (w)
            ++count;
    return count;
}

void WindowOwner::checkForOpenWindows()
{
    if (finished_ || openWindowCount() > 0)
        return;
    finished_ = true;
    emit programFinished();
}

Form1* WindowOwner::showSplash()
{
    if (!form1_)
        adopt(form1_, new Form1(*this));
    form1_->show();
    return form1_;
}

Form2* WindowOwner::showSelection()
{
    if (!form2_) {
        // Every load of the selection window builds the laboratory tables again.
        labTables_ = BuildLabTables();
        adopt(form2_, new Form2(*this));
    }
    showInFront(form2_);
    return form2_;
}

Form3* WindowOwner::articleWindow()
{
    if (!form3_)
        adopt(form3_, new Form3(*this));
    return form3_;
}

Form3* WindowOwner::showArticle()
{
    Form3* window = articleWindow();
    showInFront(window);
    return window;
}

Form4* WindowOwner::showAbout()
{
    if (!form4_)
        adopt(form4_, new Form4);
    showInFront(form4_);
    return form4_;
}

Form5* WindowOwner::showCombine()
{
    if (!form5_)
        adopt(form5_, new Form5(*this));
    showInFront(form5_);
    return form5_;
}

void WindowOwner::exitProgram()
{
    for (QWidget* w : std::initializer_list<QWidget*>{form1_, form2_, form3_, form4_, form5_}) {
        if (w)
            w->close();
    }
    finished_ = true;
    emit programFinished();
}

} // namespace tavremik::ui

namespace tavremik::ui {

Form1* WindowOwner::splash() const
{
    return form1_;
}
Form2* WindowOwner::selection() const
{
    return form2_;
}
Form3* WindowOwner::article() const
{
    return form3_;
}
Form4* WindowOwner::about() const
{
    return form4_;
}
Form5* WindowOwner::combine() const
{
    return form5_;
}

} // namespace tavremik::ui
