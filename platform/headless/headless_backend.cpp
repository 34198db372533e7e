// The test back end: no window, no sound device, no sleeping. The back buffer is kept for the
// test to read, input comes from the script keyed by frame, and WaitKey lets the frames go by
// until the next scripted press (or ends the program when none is left, so a test never hangs).
#include "platform/core.h"

#include <set>

namespace pl::core {

namespace {
    class Headless final : public Driver {
    public:
        bool headless() const override { return true; }
        void openDisplay(int, int, int, int) override { }
        void present(const uint32_t*, int, int, int, int) override { }
        void pumpEvents() override { applyScript(); }
        bool waitForInput() override
        {
            if (!scriptHasPress())
                return false;
            advanceFrame();
            return true;
        }
        void delay(int) override { }
        void showMouse(bool) override { }
        void notify(const std::string&, bool) override { }
        bool confirm(const std::string&) override { return confirmAnswer(); }

        // Without a device a sound ends as soon as it starts, except a looping one, which plays
        // until its channel is stopped or given another sound.
        void play(int index, Sound snd) override
        {
            const SoundData* s = sound(snd);
            if (s && s->loop)
                looping_.insert(index);
            else
                looping_.erase(index);
        }
        void stop(int index) override { looping_.erase(index); }
        bool playing(int index) override { return looping_.count(index) != 0; }

    private:
        std::set<int> looping_;
    };
} // namespace

std::unique_ptr<Driver> makeHeadlessBackend() { return std::make_unique<Headless>(); }

} // namespace pl::core
