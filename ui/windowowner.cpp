#include "windowowner.h"

#include "splashwindow.h"
#include "selectionwindow.h"
#include "articlewindow.h"
#include "aboutwindow.h"
#include "combinewindow.h"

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

SplashWindow* WindowOwner::showSplash()
{
    if (!form1_)
        adopt(form1_, new SplashWindow(*this));
    form1_->show();
    return form1_;
}

SelectionWindow* WindowOwner::showSelection()
{
    if (!form2_) {
        // Every load of the selection window builds the laboratory tables again.
        labTables_ = buildLabTables();
        adopt(form2_, new SelectionWindow(*this));
    }
    showInFront(form2_);
    return form2_;
}

ArticleWindow* WindowOwner::articleWindow()
{
    if (!form3_)
        adopt(form3_, new ArticleWindow(*this));
    return form3_;
}

ArticleWindow* WindowOwner::showArticle()
{
    ArticleWindow* window = articleWindow();
    showInFront(window);
    return window;
}

AboutWindow* WindowOwner::showAbout()
{
    if (!form4_)
        adopt(form4_, new AboutWindow);
    showInFront(form4_);
    return form4_;
}

CombineWindow* WindowOwner::showCombine()
{
    if (!form5_)
        adopt(form5_, new CombineWindow(*this));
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

SplashWindow* WindowOwner::splash() const
{
    return form1_;
}
SelectionWindow* WindowOwner::selection() const
{
    return form2_;
}
ArticleWindow* WindowOwner::article() const
{
    return form3_;
}
AboutWindow* WindowOwner::about() const
{
    return form4_;
}
CombineWindow* WindowOwner::combine() const
{
    return form5_;
}

} // namespace tavremik::ui
