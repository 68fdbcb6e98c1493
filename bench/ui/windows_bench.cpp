// Two figures of the windows, measured in this run:
//  - a click on "Статья" with all fifteen topics and all seven tables ticked, until the article
//    window shows the article, against setting the same text into a bare text box; goal: 1.5x;
//  - the program's start until its splash window is painted, measured on fresh processes that
//    start the way the program does; goal: under 300 ms.
#include "articleedit.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form5.h"
#include "labelbutton.h"
#include "twips.h"
#include "widgets.h"
#include "windowowner.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QPlainTextEdit>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

using namespace tavremik::ui;

namespace {

constexpr const char* kSplashChild = "--splash-child";
const char* selfPath = nullptr;

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The clock runs from the click on "Статья" until the shown article window has painted.
void BM_CombineAllToArticleShown(benchmark::State& state)
{
    std::size_t characters = 0;
    for (auto _ : state) {
        auto owner = std::make_unique<WindowOwner>();
        Form2* selection = owner->showSelection();
        for (int n = 6; n <= 12; ++n)
            selection->findChild<QCheckBox*>(QStringLiteral("Check%1").arg(n))->setChecked(true);
        Form5* combine = owner->showCombine();
        for (QCheckBox* box : combine->findChildren<QCheckBox*>())
            box->setChecked(true);
        auto* article = combine->findChild<LabelButton*>(QStringLiteral("Label2"));
        settle();

        const auto start = std::chrono::steady_clock::now();
        article->click();
        owner->article()->repaint();
        settle();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());

        characters = static_cast<std::size_t>(owner->article()->articleText().size());
        owner.reset();
        settle();
    }
    state.counters["characters"] = static_cast<double>(characters);
}
BENCHMARK(BM_CombineAllToArticleShown)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same text into a bare, shown text box, painted.
void BM_BareTextBoxSameText(benchmark::State& state)
{
    QString text;
    {
        WindowOwner owner;
        Form3* window = owner.articleWindow();
        window->setArticleText(QString::fromStdU16String(
            tavremik::ComposeCombinedArticle(tavremik::builtInCatalogue(), tavremik::BuildLabTables(),
                                             tavremik::TopicSelection().set(), tavremik::LabTableSelection().set())));
        text = window->text()->toPlainText();
    }
    settle();
    for (auto _ : state) {
        auto box = std::make_unique<QPlainTextEdit>();
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->resize(600, 420);
        box->show();
        settle();

        const auto start = std::chrono::steady_clock::now();
        box->setPlainText(text);
        box->repaint();
        settle();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        box.reset();
        settle();
    }
    state.counters["characters"] = static_cast<double>(text.size());
}
BENCHMARK(BM_BareTextBoxSameText)->UseManualTime()->Unit(benchmark::kMillisecond);

// Starts a fresh process that runs the program's start-up and reports once the splash window
// has painted; the clock covers process start, Qt's start and the first paint.
void BM_StartToSplashPainted(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess child;
        child.setProgram(QString::fromLocal8Bit(selfPath));
        child.setArguments({QString::fromLatin1(kSplashChild)});
        QElapsedTimer clock;
        clock.start();
        child.start();
        child.waitForReadyRead(10000);
        const qint64 ns = clock.nsecsElapsed();
        const bool painted = child.readAll().startsWith("painted");
        child.kill();
        child.waitForFinished();
        if (!painted) {
            state.SkipWithError("the splash window did not report its first paint");
            break;
        }
        state.SetIterationTime(static_cast<double>(ns) / 1e9);
    }
}
BENCHMARK(BM_StartToSplashPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Reports the splash picture's first paint on stdout.
class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !reported_ && watched->objectName() == QLatin1String("Picture1")) {
            reported_ = true;
            // The paint event is handled after this filter returns; report once it is done.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("painted\n", stdout);
                    std::fflush(stdout);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool reported_ = false;
};

// The program's own start-up, as in its main(), with the paint report added.
int runSplashChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(programIcon());
    QApplication::setFont(designFont(8.25));
    QApplication::setQuitOnLastWindowClosed(false);
    WindowOwner owner;
    FirstPaint reporter;
    // Watches the whole application: the first paint may come while the window is being shown.
    // The picture is the last thing the splash window paints.
    app.installEventFilter(&reporter);
    owner.showSplash();
    return QApplication::exec();
}

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                perIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> perIteration;
};

double find(const std::map<std::string, double>& times, const std::string& prefix)
{
    for (const auto& [name, time] : times)
        if (name.rfind(prefix, 0) == 0)
            return time;
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], kSplashChild) == 0)
        return runSplashChild(argc, argv);
    selfPath = argv[0];

    QApplication app(argc, argv);
    QApplication::setFont(designFont(8.25));
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double combine = find(reporter.perIteration, "BM_CombineAllToArticleShown");
    const double bare = find(reporter.perIteration, "BM_BareTextBoxSameText");
    if (combine > 0 && bare > 0) {
        const double ratio = combine / bare;
        std::printf(
            "RESULT\t\"Статья\" with everything ticked to article shown vs bare text box\t%.2fx\tgoal <= 1.5x\t%s\n",
            ratio, ratio <= 1.5 ? "met" : "MISSED");
    }
    const double start = find(reporter.perIteration, "BM_StartToSplashPainted");
    if (start > 0) {
        std::printf("RESULT\tprogram start to splash window painted\t%.0f ms\tgoal < 300 ms\t%s\n", start,
                    start < 300 ? "met" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
