#pragma once

// The one way every benchmark of the project measures and reports: a subject and its anchor (the
// same work done the plainest way the toolkit offers) run one after the other in every round,
// the order swapped from round to round, after some warm-up rounds that are not counted. A
// figure is the median over the rounds with the smallest and the largest value beside it, so
// one noisy round cannot flip a verdict. scripts/bench passes --rounds=N and --warmup=N.
//
// Each figure ends up as one line "RESULT<TAB>figure<TAB>measured<TAB>goal<TAB>verdict" that
// scripts/bench gathers into its table.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Options {
    int rounds = 7;
    int warmup = 1;
};

// --rounds=N (at least 7 count) and --warmup=N; anything else is left to the caller.
inline Options options(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            o.rounds = std::max(7, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--warmup=", 9) == 0)
            o.warmup = std::max(0, std::atoi(argv[i] + 9));
    }
    return o;
}

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds per run of work, averaged over repeat runs.
inline double msPerRun(const std::function<void()>& work, int repeat = 1)
{
    const auto start = Clock::now();
    for (int i = 0; i < repeat; ++i)
        work();
    return msSince(start) / repeat;
}

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};

inline Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

// What one run of a subject or an anchor measured: one value or several (say first paint,
// longest pause and total of the same load).
using Sample = std::vector<double>;

struct Series {
    std::vector<Sample> subject;
    std::vector<Sample> anchor;

    [[nodiscard]] std::vector<double> subjectValues(std::size_t i) const { return column(subject, i); }
    [[nodiscard]] std::vector<double> anchorValues(std::size_t i) const { return column(anchor, i); }
    // The ratio of subject to anchor in each round, for the subject's value i against the anchor's value j.
    [[nodiscard]] std::vector<double> ratios(std::size_t i, std::size_t j) const
    {
        std::vector<double> r;
        for (std::size_t k = 0; k < subject.size() && k < anchor.size(); ++k)
            r.push_back(anchor[k].at(j) > 0 ? subject[k].at(i) / anchor[k].at(j) : 0);
        return r;
    }

  private:
    static std::vector<double> column(const std::vector<Sample>& samples, std::size_t i)
    {
        std::vector<double> c;
        for (const Sample& s : samples)
            c.push_back(s.at(i));
        return c;
    }
};

// Warm-up rounds, then the counted rounds; in even rounds the subject goes first, in odd ones
// the anchor.
inline Series interleave(const Options& o, const std::function<Sample()>& subject,
                         const std::function<Sample()>& anchor)
{
    for (int i = 0; i < o.warmup; ++i) {
        subject();
        anchor();
    }
    Series s;
    for (int round = 0; round < o.rounds; ++round) {
        if (round % 2 == 0) {
            s.subject.push_back(subject());
            s.anchor.push_back(anchor());
        } else {
            s.anchor.push_back(anchor());
            s.subject.push_back(subject());
        }
    }
    return s;
}

inline Series interleave(const Options& o, const std::function<double()>& subject,
                         const std::function<double()>& anchor)
{
    return interleave(
        o, [&] { return Sample{subject()}; }, [&] { return Sample{anchor()}; });
}

inline std::string spreadText(const Spread& s, const char* unit, const char* format = "%.0f")
{
    char median[32], lo[32], hi[32], out[160];
    std::snprintf(median, sizeof median, format, s.median);
    std::snprintf(lo, sizeof lo, format, s.min);
    std::snprintf(hi, sizeof hi, format, s.max);
    std::snprintf(out, sizeof out, "%s%s (%s–%s)", median, unit, lo, hi);
    return out;
}

// A figure whose goal is a ratio to its anchor: "1.04× (0.98–1.10); 245 ms vs 236 ms".
inline bool ratioFigure(const char* figure, const Series& s, double goal, const char* unit = " ms", std::size_t i = 0,
                        std::size_t j = 0)
{
    const Spread ratio = spreadOf(s.ratios(i, j));
    const Spread subject = spreadOf(s.subjectValues(i));
    const Spread anchor = spreadOf(s.anchorValues(j));
    const bool met = ratio.median <= goal;
    std::printf("RESULT\t%s\t%s; %s vs %s\tgoal ≤ %.2g×\t%s\n", figure, spreadText(ratio, "×", "%.2f").c_str(),
                spreadText(subject, unit, "%.1f").c_str(), spreadText(anchor, unit, "%.1f").c_str(), goal,
                met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

// A figure whose goal is a value of the subject, shown with its anchor beside it:
// "14 ms (12–17) vs 1105 ms (1090–1200), 0.01×".
inline bool valueFigure(const char* figure, const Series& s, double goal, const char* unit = " ms", std::size_t i = 0,
                        std::size_t j = 0, const char* format = "%.0f")
{
    const Spread ratio = spreadOf(s.ratios(i, j));
    const Spread subject = spreadOf(s.subjectValues(i));
    const Spread anchor = spreadOf(s.anchorValues(j));
    const bool met = subject.median <= goal;
    char goalText[64];
    std::snprintf(goalText, sizeof goalText, format, goal);
    std::printf("RESULT\t%s\t%s vs %s; %s\tgoal ≤ %s%s\t%s\n", figure, spreadText(subject, unit, format).c_str(),
                spreadText(anchor, unit, format).c_str(), spreadText(ratio, "×", "%.2f").c_str(), goalText, unit,
                met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

} // namespace bench
