// Loaded into the unchanged program with LD_PRELOAD by program_bench; nothing of it is built
// into the program. Once the program's QApplication exists it watches the paints and reports
// on stdout, one line each, "PROBE<TAB>what<TAB>value":
//   splash-painted, selection-painted: CLOCK_MONOTONIC in nanoseconds after the first paint
//     of the splash picture and of the selection window;
//   article-characters, vmhwm-kb, vmrss-kb, rssanon-kb, rssfile-kb: once the combined article of every topic and
//     every table is shown, reached the way a user does (Комбинировать, every topic ticked,
//     every table ticked, Статья).
// Then it chooses "Выход", so the program ends the ordinary way.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void report(const char* what, long long value)
{
    std::printf("PROBE\t%s\t%lld\n", what, value);
    std::fflush(stdout);
}

// A "VmHWM:   12345 kB" line of /proc/self/status.
long long statusKb(const QByteArray& status, const char* key)
{
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

QWidget* window(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

template <typename T> T* child(QWidget* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

void fail(const char* why)
{
    std::printf("PROBE\tfailed\t%s\n", why);
    std::fflush(stdout);
    std::_Exit(3);
}

class Probe : public QObject {
  public:
    Probe()
    {
        // Nothing may hang a benchmark run.
        QTimer::singleShot(60000, this, [] { fail("timeout"); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        const QWidget* top = static_cast<QWidget*>(watched)->window();
        // Reported once the paint event has been handled.
        if (!splashPainted_ && watched->objectName() == QLatin1String("Picture1") &&
            top->objectName() == QLatin1String("Form1")) {
            splashPainted_ = true;
            QMetaObject::invokeMethod(
                this, [] { report("splash-painted", monotonicNs()); }, Qt::QueuedConnection);
        } else if (!selectionPainted_ && top->objectName() == QLatin1String("Form2")) {
            selectionPainted_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    report("selection-painted", monotonicNs());
                    QTimer::singleShot(200, this, [this] { composeCombined(); });
                },
                Qt::QueuedConnection);
        } else if (composed_ && !articlePainted_ && top->objectName() == QLatin1String("Form3")) {
            articlePainted_ = true;
            QTimer::singleShot(500, this, [this] { measure(); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void composeCombined()
    {
        QWidget* selection = window("Form2");
        auto* combine = child<QAbstractButton>(selection, "Label3");
        if (!combine)
            fail("no Комбинировать");
        for (int n = 6; n <= 12; ++n) {
            auto* table = child<QCheckBox>(selection, QStringLiteral("Check%1").arg(n).toLatin1().constData());
            if (!table)
                fail("no table box");
            table->click();
        }
        combine->click();
        QWidget* form5 = window("Form5");
        if (!form5)
            fail("no combine window");
        for (QCheckBox* box : form5->findChildren<QCheckBox*>())
            box->click();
        auto* article = child<QAbstractButton>(form5, "Label2");
        if (!article)
            fail("no Статья");
        composed_ = true;
        article->click();
    }

    void measure()
    {
        auto* text = child<QPlainTextEdit>(window("Form3"), "Text1");
        if (!text)
            fail("no article window");
        report("article-characters", text->document()->characterCount());
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            const QByteArray lines = status.readAll();
            report("vmhwm-kb", statusKb(lines, "VmHWM:"));
            report("vmrss-kb", statusKb(lines, "VmRSS:"));
            report("rssanon-kb", statusKb(lines, "RssAnon:"));
            report("rssfile-kb", statusKb(lines, "RssFile:"));
        }
        auto* exit = window("Form2") ? window("Form2")->findChild<QAction*>(QStringLiteral("mnuEx1")) : nullptr;
        if (!exit)
            fail("no Выход");
        exit->trigger();
    }

    bool splashPainted_ = false;
    bool selectionPainted_ = false;
    bool composed_ = false;
    bool articlePainted_ = false;
};

void installProbe()
{
    auto* probe = new Probe;
    probe->moveToThread(QCoreApplication::instance()->thread());
    probe->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
