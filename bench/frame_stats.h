#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

// One line of frame times: mean, median, p95 and worst, against the 4 ms goal of a screen.
inline void print_frame_stats(const std::string& label, std::vector<double> ms) {
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    const size_t n = ms.size();
    std::printf("%s, %zu frames: mean %.3f ms, median %.3f ms, p95 %.3f ms, max %.3f ms (goal p95 < "
                "4 ms)\n",
                label.c_str(), n, sum / n, ms[n / 2], ms[n * 95 / 100],
                ms.back());
}

// The wall time and the calling thread's CPU time of each frame timed. The CPU time leaves out
// what other programs on a busy machine take, so it is the fairer figure on a shared machine.
class FrameTimes {
public:
    // Out of line, so that a profiler can gather the timed frames alone
    // (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='FrameTimes::time*').
    template <class Frame>
    [[gnu::noinline]] void time(Frame&& frame) {
        QElapsedTimer wall;
        const double cpu = thread_ms();
        wall.start();
        std::forward<Frame>(frame)();
        _wall.push_back(wall.nsecsElapsed() / 1e6);
        _cpu.push_back(thread_ms() - cpu);
    }

    // Wall-clock figures alone, for reports of one line.
    const std::vector<double>& wall() const { return _wall; }

    void print(const std::string& label) const {
        print_frame_stats(label + ", wall clock", _wall);
        print_frame_stats(label + ", thread CPU", _cpu);
    }

private:
    static double thread_ms() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }

    std::vector<double> _wall, _cpu;
};

// Before the application is made: drawing benchmarks run offscreen unless QT_QPA_PLATFORM
// names another platform.
inline void offscreen_by_default() {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
