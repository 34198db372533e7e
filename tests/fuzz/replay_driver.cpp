// The plain driver of a fuzz target: runs the target once on each file given, or on every file
// of each folder given (a missing folder has nothing to run). Used where libFuzzer is not
// built, and by the ordinary suite to replay the inputs that once failed.
#include "fuzz_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <time.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Processor time of the whole process, its helper threads included, in seconds: on a busy
// machine the figure that says what an input costs.
double processor_seconds()
{
    timespec t {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path p = fs::absolute(argv[i]);
        if (fs::is_directory(p)) {
            for (const auto& e : fs::directory_iterator(p))
                if (e.is_regular_file() && e.path().filename().string()[0] != '.')
                    files.push_back(e.path());
        } else if (fs::exists(p)) {
            files.push_back(p);
        }
    }
    std::sort(files.begin(), files.end());
    // The target's first run also makes what every run shares: the rate is taken after it.
    using Clock = std::chrono::steady_clock;
    Clock::time_point after_first {};
    double cpu_after_first = 0;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::vector<char> data { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        std::printf("%s\n", f.filename().c_str());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        if (&f == &files.front()) {
            after_first = Clock::now();
            cpu_after_first = processor_seconds();
        }
    }
    std::printf("%zu inputs ran", files.size());
    if (files.size() > 1) {
        const double n = static_cast<double>(files.size() - 1);
        const double s = std::chrono::duration<double>(Clock::now() - after_first).count();
        const double cpu = processor_seconds() - cpu_after_first;
        std::printf(
            ", %.1f a second after the first (%.2f ms of processor time each)", s > 0 ? n / s : 0.0, cpu * 1000 / n);
    }
    std::printf("\n");
    return 0;
}
