// Runs the program itself (build/bin/tavremik, unchanged) under the offscreen platform with the
// probe preloaded, several times in fresh processes, and prints the figures of its start and
// its memory with the combined article of every topic and table shown:
//   - start to the splash window painted, goal under 300 ms;
//   - start to the selection window painted, goal under 2,100 ms (the splash's 2,000 included);
//   - peak resident memory (VmHWM) with the combined article shown, goal under 60 MB.
// Start times are medians; the memory is the largest of the runs.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

namespace {

long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = 7;
    std::vector<double> splash;
    std::vector<double> selection;
    double peakMb = -1;
    long long characters = -1;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TAVREMIK_PROBE) +
                                                 (preload.isEmpty() ? QString() : QLatin1Char(':') + preload));

    for (int run = 0; run < runs; ++run) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProgram(QStringLiteral(TAVREMIK_PROGRAM));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const long long start = monotonicNs();
        program.start();
        if (!program.waitForFinished(90000)) {
            program.kill();
            program.waitForFinished();
            std::fprintf(stderr, "program_bench: run %d did not finish\n", run);
            return 1;
        }
        std::map<QByteArray, long long> probe;
        for (const QByteArray& line : program.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split('\t');
            if (parts.size() == 3 && parts[0] == "PROBE")
                probe[parts[1]] = parts[2].toLongLong();
        }
        if (probe.count("vmhwm-kb") == 0 || probe.count("splash-painted") == 0 || probe.count("selection-painted") == 0) {
            std::fprintf(stderr, "program_bench: run %d reported no figures (exit %d)\n", run, program.exitCode());
            return 1;
        }
        splash.push_back(double(probe["splash-painted"] - start) / 1e6);
        selection.push_back(double(probe["selection-painted"] - start) / 1e6);
        peakMb = std::max(peakMb, double(probe["vmhwm-kb"]) / 1024.0);
        characters = probe["article-characters"];
        std::printf("run %d: splash painted %.0f ms, selection painted %.0f ms, VmHWM %.1f MB, VmRSS %.1f MB "
                    "(anonymous %.1f MB, files %.1f MB)\n",
                    run, splash.back(), selection.back(), double(probe["vmhwm-kb"]) / 1024.0,
                    double(probe["vmrss-kb"]) / 1024.0, double(probe["rssanon-kb"]) / 1024.0,
                    double(probe["rssfile-kb"]) / 1024.0);
    }
    std::printf("combined article shown: %lld characters\n", characters);

    const double toSplash = median(splash);
    const double toSelection = median(selection);
    std::printf("RESULT\tprogram start to splash window painted (the program itself, median of %d)\t%.0f ms\tgoal < "
                "300 ms\t%s\n",
                runs, toSplash, toSplash < 300 ? "met" : "MISSED");
    std::printf("RESULT\tprogram start to selection window painted (median of %d)\t%.0f ms\tgoal < 2100 ms\t%s\n", runs,
                toSelection, toSelection < 2100 ? "met" : "MISSED");
    std::printf("RESULT\tpeak resident memory, combined article of all topics and tables shown\t%.1f MB\tgoal < 60 "
                "MB\t%s\n",
                peakMb, peakMb < 60 ? "met" : "MISSED");
    return 0;
}
