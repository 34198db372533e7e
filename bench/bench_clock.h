// The two clocks of a bench: the processor time of the calling thread, which says what the work
// costs even on a machine that other programs share, and the wall clock beside it.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace bench {

// Milliseconds of both clocks.
struct Spent {
    double cpu = 0, wall = 0;
};

inline double threadCpuMs()
{
    timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double wallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Started when made; elapsed() gives both clocks since then.
class Stopwatch {
public:
    Stopwatch()
        : cpu0_(threadCpuMs())
        , wall0_(wallMs())
    {
    }
    Spent elapsed() const { return { threadCpuMs() - cpu0_, wallMs() - wall0_ }; }

private:
    double cpu0_, wall0_;
};

// The share of each clock at the given fraction of the sorted runs (0.5 the median), each clock
// sorted on its own.
inline Spent quantile(const std::vector<Spent>& runs, double fraction)
{
    if (runs.empty())
        return {};
    std::vector<double> cpu, wall;
    for (const Spent& s : runs) {
        cpu.push_back(s.cpu);
        wall.push_back(s.wall);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    const size_t at = std::min(runs.size() - 1, static_cast<size_t>(static_cast<double>(runs.size()) * fraction));
    return { cpu[at], wall[at] };
}

} // namespace bench
