// Opening and saving a 20 MB article file, measured in this run: the file layer alone, and the
// window's commands through Text1; then a keystroke in Text1 holding that article, to show the
// window stays responsive. Goals: open and save under 1 s each, a keystroke under 100 ms.
#include "articleedit.h"
#include "articlefilecommands.h"
#include "tavremik/articlefile.h"
#include "tavremik/compose.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace tavremik;

namespace {

constexpr qsizetype kFileBytes = 20 * 1024 * 1024;

// The combined article of every topic with every table, repeated up to 20 MB.
QString bigArticle()
{
    const QString one = QString::fromStdU16String(ComposeCombinedArticle(
        builtInCatalogue(), BuildLabTables(), TopicSelection().set(), LabTableSelection().set()));
    QString article;
    article.reserve(kFileBytes + one.size());
    while (article.size() < kFileBytes)
        article += one;
    return article;
}

struct Fixture {
    Fixture()
    {
        article = bigArticle();
        path = dir.filePath(QStringLiteral("статья.txt"));
        if (!articlefile::writeArticleFile(path, article).ok())
            qFatal("cannot write %s", qPrintable(path));
    }
    QTemporaryDir dir;
    QString path;
    QString article;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Chooses the fixture's file in every dialog and answers Yes to every question.
class ChosenFile : public ui::FileCommandsPlatform {
  public:
    int execFileDialog(QFileDialog& dialog) override
    {
        dialog.selectFile(fixture().path);
        return QDialog::Accepted;
    }
    int execMessageBox(QMessageBox&) override { return QMessageBox::Yes; }
};

struct Window {
    Window() : text(new ui::ArticleEdit(&window)), commands(&window, text, std::make_unique<ChosenFile>())
    {
        window.resize(800, 600);
        text->resize(800, 600);
        window.show();
    }
    QWidget window;
    ui::ArticleEdit* text;
    ui::ArticleFileCommands commands;
};

void BM_OpenArticleFile(benchmark::State& state)
{
    qsizetype characters = 0;
    for (auto _ : state) {
        const articlefile::ReadResult read = articlefile::readArticleFile(fixture().path);
        characters = read.text.size();
        benchmark::DoNotOptimize(read.text.constData());
    }
    state.counters["characters"] = double(characters);
}
BENCHMARK(BM_OpenArticleFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveArticleFile(benchmark::State& state)
{
    for (auto _ : state)
        if (!articlefile::writeArticleFile(fixture().path, fixture().article).ok())
            state.SkipWithError("save failed");
    state.counters["characters"] = double(fixture().article.size());
}
BENCHMARK(BM_SaveArticleFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file layer's part is BM_OpenArticleFile; the rest is Text1's text document taking in the
// article's 370 000 lines, which on this machine alone takes about 0.9 s.
void BM_OpenIntoText1(benchmark::State& state)
{
    Window w;
    for (auto _ : state) {
        w.text->setArticleText(QString());
        QApplication::processEvents();
        w.commands.openArticleFile();
        QApplication::processEvents();
    }
    if (w.text->articleText().size() != fixture().article.size() + 2)
        state.SkipWithError("the article did not arrive in Text1");
}
BENCHMARK(BM_OpenIntoText1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveFromText1(benchmark::State& state)
{
    Window w;
    w.text->setArticleText(fixture().article);
    QApplication::processEvents();
    for (auto _ : state)
        w.commands.saveArticleFile();
}
BENCHMARK(BM_SaveFromText1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One typed character in the middle of the article, until the window has handled and painted it.
void BM_KeystrokeInText1(benchmark::State& state)
{
    Window w;
    w.commands.openArticleFile();
    QTextCursor cursor = w.text->textCursor();
    cursor.setPosition(w.text->document()->characterCount() / 2);
    w.text->setTextCursor(cursor);
    w.text->setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(w.text, &press);
        QApplication::sendEvent(w.text, &release);
        w.text->viewport()->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_KeystrokeInText1)->Unit(benchmark::kMillisecond)->UseRealTime();

class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                ms[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> ms;
};

void result(const Reporter& reporter, const char* benchmark, const char* figure, double goal)
{
    for (const auto& [name, time] : reporter.ms)
        if (name.rfind(benchmark, 0) == 0)
            std::printf("RESULT\t%s\t%.0f ms\tgoal < %.0f ms\t%s\n", figure, time, goal,
                        time < goal ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    result(reporter, "BM_OpenArticleFile", "open a 20 MB article file (file layer)", 1000);
    result(reporter, "BM_SaveArticleFile", "save a 20 MB article file (file layer)", 1000);
    result(reporter, "BM_OpenIntoText1", "open a 20 MB article file into Text1", 1000);
    result(reporter, "BM_SaveFromText1", "save a 20 MB article from Text1", 1000);
    result(reporter, "BM_KeystrokeInText1", "keystroke in Text1 holding a 20 MB article", 100);
    benchmark::Shutdown();
    return 0;
}
