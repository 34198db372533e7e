// System services that need no display: random numbers, date and time texts, the console, the
// program's end.
#include "platform/platform.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace pl {

namespace {
    // xorshift128+ from a fixed state: never seeded, so the same keys at the same frames give
    // the same run.
    struct Generator {
        uint64_t s0 = 0x9E3779B97F4A7C15ull;
        uint64_t s1 = 0xD1B54A32D192ED03ull;
        uint64_t next()
        {
            uint64_t a = s0;
            const uint64_t b = s1;
            s0 = b;
            a ^= a << 23;
            s1 = a ^ b ^ (a >> 17) ^ (b >> 26);
            return s1 + b;
        }
    };
    Generator generator;

    std::tm localNow()
    {
        std::time_t t = std::time(nullptr);
        std::tm tm {};
        ::localtime_r(&t, &tm);
        return tm;
    }
} // namespace

namespace core {
    void resetRandom() { generator = Generator {}; }

    // A float in [0, 1) with 24 random bits: every value is exact in a float.
    float nextUnit() { return static_cast<float>(generator.next() >> 40) * (1.0f / 16777216.0f); }
} // namespace core

std::string CurrentDate()
{
    static const char* months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    std::tm tm = localNow();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d %s %04d", tm.tm_mday, months[tm.tm_mon % 12], tm.tm_year + 1900);
    return buf;
}

std::string CurrentTime()
{
    std::tm tm = localNow();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

int64_t Millisecs()
{
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

void Print(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void End(int code) { throw ProgramEnd { code }; }

} // namespace pl
