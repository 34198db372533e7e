// Input under the headless back end: scripted by frame, counted as the game counts key hits,
// dropped by Graphics, and WaitKey that ends instead of hanging when the script runs out.
#include "fixture.h"

namespace pltest {
namespace {

class Input : public Layer {
protected:
    Input() { pl::Graphics(16, 16); }
    void flips(int n)
    {
        for (int i = 0; i < n; ++i)
            pl::Flip(0);
    }
};

constexpr int SPACE = 32, ESC = 27, LSHIFT = 160, RSHIFT = 161, F4 = 115;

TEST_F(Input, HitsCountPressesAndTheQueryConsumesThem)
{
    pl::test::KeyPress(0, SPACE);
    pl::test::KeyPress(2, SPACE);
    pl::test::KeyPress(2, SPACE);
    EXPECT_EQ(pl::KeyHit(SPACE), 1); // frame 0: seen before any Flip
    EXPECT_EQ(pl::KeyHit(SPACE), 0);
    pl::Flip(0);
    EXPECT_EQ(pl::KeyHit(SPACE), 0);
    pl::Flip(0);
    EXPECT_EQ(pl::test::Frame(), 2);
    EXPECT_EQ(pl::KeyHit(SPACE), 2);
    EXPECT_EQ(pl::KeyHit(SPACE), 0);
    // Hits wait until asked for, across frames.
    pl::test::KeyPress(3, ESC);
    flips(3);
    EXPECT_EQ(pl::KeyHit(ESC), 1);
    EXPECT_EQ(pl::KeyHit(0), 0);
    EXPECT_EQ(pl::KeyHit(999), 0);
}

TEST_F(Input, HeldKeysAreDownFromTheirFrameToTheirRelease)
{
    pl::test::KeyDownAt(1, LSHIFT);
    pl::test::KeyDownAt(2, LSHIFT); // held already: not a second press (autorepeat)
    pl::test::KeyUpAt(3, LSHIFT);
    pl::test::KeyPress(1, F4); // pressed and released in the frame: a hit but never down
    EXPECT_EQ(pl::KeyDown(LSHIFT), 0);
    pl::Flip(0);
    EXPECT_EQ(pl::KeyDown(LSHIFT), 1);
    EXPECT_EQ(pl::KeyDown(RSHIFT), 0); // the two shifts are told apart
    EXPECT_EQ(pl::KeyDown(16), 1);     // and either counts as shift
    EXPECT_EQ(pl::KeyDown(F4), 0);
    EXPECT_EQ(pl::KeyHit(F4), 1);
    pl::Flip(0);
    EXPECT_EQ(pl::KeyDown(LSHIFT), 1);
    EXPECT_EQ(pl::KeyHit(LSHIFT), 1);
    pl::Flip(0);
    EXPECT_EQ(pl::KeyDown(LSHIFT), 0);
    EXPECT_EQ(pl::KeyDown(16), 0);
}

TEST_F(Input, GraphicsDropsPendingHitsAndHeldKeysAndButtons)
{
    pl::test::KeyDownAt(0, LSHIFT);
    pl::test::KeyPress(0, F4);
    pl::test::MouseButtonAt(0, 1, true);
    pl::test::MouseMoveAt(0, 7, 9);
    pl::test::JoyPressAt(0, 2);
    EXPECT_EQ(pl::KeyDown(LSHIFT), 1);
    pl::Graphics(32, 32);
    EXPECT_EQ(pl::KeyDown(LSHIFT), 0);
    EXPECT_EQ(pl::KeyHit(LSHIFT), 0);
    EXPECT_EQ(pl::KeyHit(F4), 0);
    EXPECT_EQ(pl::MouseDown(1), 0);
    EXPECT_EQ(pl::MouseHit(1), 0);
    EXPECT_EQ(pl::JoyHit(2), 0);
    EXPECT_EQ(pl::MouseX(), 7); // the pointer stays where it is
    // The script goes on after the display changes.
    pl::test::KeyPress(1, F4);
    pl::Flip(0);
    EXPECT_EQ(pl::KeyHit(F4), 1);
}

TEST_F(Input, MouseAndJoystick)
{
    pl::test::MouseMoveAt(1, 12, 3);
    pl::test::MouseButtonAt(1, 2, true);
    pl::test::MouseButtonAt(2, 2, false);
    pl::test::JoyAxesAt(1, -1.0f, 0.5f);
    pl::test::JoyPressAt(1, 0);
    pl::Flip(0);
    EXPECT_EQ(pl::MouseX(), 12);
    EXPECT_EQ(pl::MouseY(), 3);
    EXPECT_EQ(pl::MouseDown(2), 1);
    EXPECT_EQ(pl::MouseHit(2), 1);
    EXPECT_EQ(pl::MouseHit(2), 0);
    EXPECT_EQ(pl::JoyX(), -1.0f);
    EXPECT_EQ(pl::JoyY(), 0.5f);
    EXPECT_EQ(pl::JoyHit(0), 1);
    EXPECT_EQ(pl::JoyHit(0), 0);
    pl::Flip(0);
    EXPECT_EQ(pl::MouseDown(2), 0);
    EXPECT_FALSE(pl::AppTerminate());
}

TEST_F(Input, WaitKeyTakesTheNextScriptedPress)
{
    pl::test::KeyPress(0, ESC); // pending before the wait: discarded
    pl::test::KeyPress(5, SPACE);
    pl::test::KeyPress(5, ESC);
    EXPECT_EQ(pl::WaitKey(), SPACE);
    EXPECT_EQ(pl::test::Frame(), 5);
    EXPECT_EQ(pl::KeyHit(SPACE), 0); // the press WaitKey returned is used up
    EXPECT_EQ(pl::KeyHit(ESC), 1);
}

TEST_F(Input, WaitKeyWithoutScriptedInputEndsTheProgram)
{
    pl::test::KeyDownAt(1, SPACE);
    EXPECT_EQ(pl::WaitKey(), SPACE);
    // A release and a key already held are no presses: nothing more can come.
    pl::test::KeyUpAt(3, ESC);
    try {
        pl::WaitKey();
        FAIL() << "WaitKey returned without input";
    } catch (const pl::ProgramEnd& end) {
        EXPECT_EQ(end.code, -1);
    }
}

TEST_F(Input, FlipHookSeesEveryFrameAndCanStopALoop)
{
    struct Seen {
        std::vector<int> frames;
    } seen;
    pl::test::OnFlip(
        [](int frame, void* user) {
            static_cast<Seen*>(user)->frames.push_back(frame);
            if (frame == 3)
                pl::End(7);
        },
        &seen);
    try {
        for (;;)
            pl::Flip(-1);
    } catch (const pl::ProgramEnd& end) {
        EXPECT_EQ(end.code, 7);
    }
    EXPECT_EQ(seen.frames, (std::vector<int> { 1, 2, 3 }));
}

} // namespace
} // namespace pltest
