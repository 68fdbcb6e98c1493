// Runs the program itself (build/bin/tavremik, unchanged, so its own start-up function) and its
// anchor (bare_program, the plainest Qt program that goes the same way) with the probe preloaded,
// interleaved in fresh processes round by round, and prints the figures of their start and of
// their memory with the combined article of every topic and table shown:
//   - start to the splash window painted, goal under 300 ms;
//   - start to the selection window painted, goal 2,100 ms (the splash's 2,000 included);
//   - peak resident memory (VmHWM) with the combined article shown, goal under 60 MB.
// --platform=offscreen (the default) or --platform=xcb, which needs an X server (xvfb-run).
#include "rounds.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

namespace {

long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// One run: start to splash painted, start to selection painted (ms), peak memory (MB).
bench::Sample run(const QString& program, const QProcessEnvironment& env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProgram(program);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const long long start = monotonicNs();
    child.start();
    if (!child.waitForFinished(90000)) {
        child.kill();
        child.waitForFinished();
        qFatal("%s did not finish", qPrintable(program));
    }
    std::map<QByteArray, long long> probe;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() == 3 && parts[0] == "PROBE")
            probe[parts[1]] = parts[2].toLongLong();
    }
    if (probe.count("vmhwm-kb") == 0 || probe.count("splash-painted") == 0 || probe.count("selection-painted") == 0)
        qFatal("%s reported no figures (exit %d)", qPrintable(program), child.exitCode());
    return {double(probe["splash-painted"] - start) / 1e6, double(probe["selection-painted"] - start) / 1e6,
            double(probe["vmhwm-kb"]) / 1024.0};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::options(argc, argv);
    std::string platform = "offscreen";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--platform=", 11) == 0)
            platform = argv[i] + 11;
    const std::string under = platform == "xcb" ? "under Xvfb" : "offscreen";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromStdString(platform));
    const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
    env.insert(QStringLiteral("LD_PRELOAD"),
               QStringLiteral(TAVREMIK_PROBE) + (preload.isEmpty() ? QString() : QLatin1Char(':') + preload));

    const bench::Series s = bench::interleave(
        options, [&] { return run(QStringLiteral(TAVREMIK_PROGRAM), env); },
        [&] { return run(QStringLiteral(TAVREMIK_BARE_PROGRAM), env); });
    const std::string splash = "program start to splash window painted, " + under + ", vs a bare Qt program";
    const std::string selection = "program start to selection window painted, " + under + ", vs a bare Qt program";
    const std::string memory =
        "peak resident memory, combined article of all topics and tables shown, " + under + ", vs a bare Qt program";
    bench::valueFigure(splash.c_str(), s, 300, " ms", 0, 0);
    bench::valueFigure(selection.c_str(), s, 2100, " ms", 1, 1);
    bench::valueFigure(memory.c_str(), s, 60, " MB", 2, 2, "%.1f");
    return 0;
}
