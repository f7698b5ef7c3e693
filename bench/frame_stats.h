#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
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
                label.c_str(), n, sum / n, ms[n / 2], ms[n * 95 / 100], ms.back());
}
