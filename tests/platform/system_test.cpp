// System services: the never-seeded random numbers, date and time texts, sleeping, message
// boxes and sounds under the headless back end.
#include "fixture.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <regex>

namespace pltest {
namespace {

using System = Layer;

// Init is expected to restart the generator from the same state every time: 1000 draws are taken,
// the back end is set up again, and the same 1000 values must follow index by index.
TEST_F(System, RndRepeatsTheSameSequenceInEveryRun)
{
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) {
        float v = pl::Rnd(0, 16);
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 16.0f);
        first.push_back(v);
    }
    pl::Init(pl::Backend::Headless);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(pl::Rnd(0, 16), first[static_cast<size_t>(i)]) << i;
    // Uniform enough that every truncated value of a small range comes up.
    std::vector<int> counts(16);
    // Truncating a value in [0, 16) gives a bucket from 0 to 15. With 1000 draws the mean is 62.5
    // per bucket, so more than 30 in every bucket catches a stuck or badly skewed generator.
    for (float v : first)
        ++counts[static_cast<size_t>(v)];
    for (int c : counts)
        EXPECT_GT(c, 30);
    // A negative range still gives values from the low end up to just below the high end, and an
    // empty range (2, 2) gives its low end exactly.
    EXPECT_GE(pl::Rnd(-3, -1), -3.0f);
    EXPECT_LT(pl::Rnd(-3, -1), -1.0f);
    EXPECT_EQ(pl::Rnd(2, 2), 2.0f);
}

TEST_F(System, FixedRndGivesItsValueInsideTheRange)
{
    // The fixed value is clamped into the asked range: 0.75 comes back from Rnd(), becomes 0.5 for
    // [0, 0.5], and becomes 1 for [1, 4].
    pl::test::FixRnd(0.75f);
    EXPECT_EQ(pl::Rnd(), 0.75f);
    EXPECT_EQ(pl::Rnd(0, 0.5f), 0.5f);
    EXPECT_EQ(pl::Rnd(1, 4), 1.0f);
    // NaN releases the fixed value. The first draw after a fresh Init is stored, Init is called
    // again, and a fix and release are done before the draw that is compared with it.
    pl::test::FixRnd(std::nanf(""));
    pl::Init(pl::Backend::Headless);
    float a = pl::Rnd();
    pl::Init(pl::Backend::Headless);
    pl::test::FixRnd(0.1f);
    pl::test::FixRnd(std::nanf(""));
    EXPECT_EQ(pl::Rnd(), a); // fixing does not use up numbers of the sequence
}

TEST_F(System, DateAndTimeTexts)
{
    EXPECT_TRUE(std::regex_match(pl::CurrentDate(), std::regex("[0-3][0-9] (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{4}")))
        << pl::CurrentDate();
    EXPECT_TRUE(std::regex_match(pl::CurrentTime(), std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]"))) << pl::CurrentTime();
}

TEST_F(System, DelayReturnsAtOnceAndIsCounted)
{
    // The headless Delay adds to a counter instead of sleeping. 40 + 5000 = 5040 shows the
    // negative delay adds nothing, and under a second of clock time shows nothing really slept.
    int64_t before = pl::Millisecs();
    pl::Delay(40);
    pl::Delay(5000);
    pl::Delay(-1);
    EXPECT_EQ(pl::test::SleptMs(), 5040);
    EXPECT_LT(pl::Millisecs() - before, 1000);
}

TEST_F(System, MessagesAreKeptAndConfirmGivesTheScriptedAnswer)
{
    // Notify and Confirm both log their text in call order. Confirm answers false until
    // ConfirmAnswer scripts a different answer.
    pl::Notify("net faila");
    EXPECT_FALSE(pl::Confirm("Quit?"));
    pl::test::ConfirmAnswer(true);
    EXPECT_TRUE(pl::Confirm("Save?"));
    EXPECT_EQ(pl::test::Notices(), (std::vector<std::string> { "net faila", "Quit?", "Save?" }));
}

TEST_F(System, EndThrowsTheProgramEnd)
{
    // End throws ProgramEnd with the exit code instead of ending the process; reaching FAIL means
    // nothing was thrown.
    try {
        pl::End(3);
    } catch (const pl::ProgramEnd& e) {
        EXPECT_EQ(e.code, 3);
        return;
    }
    FAIL();
}

// A PCM WAV of `frames` stereo 16-bit samples at 22050 Hz.
void writeWav(const std::string& path, int frames)
{
    // Writes the integer's bytes as they lie in memory, which gives the little-endian order WAV
    // needs on a little-endian host.
    auto le32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    // Each frame holds two channels of two bytes each, so 2205 frames give 8820 data bytes, a
    // tenth of a second at 22050 Hz.
    uint32_t data = static_cast<uint32_t>(frames) * 4;
    o.write("RIFF", 4);
    // The RIFF size counts the 36 header bytes that follow this field plus the data.
    le32(o, 36 + data);
    o.write("WAVEfmt ", 8);
    // The fmt chunk gives length 16, format 1 (PCM), two channels, the rate, a byte rate of the
    // rate times 4, a block of 4 bytes and 16 bits per sample.
    le32(o, 16);
    le16(o, 1);
    le16(o, 2);
    le32(o, 22050);
    le32(o, 22050 * 4);
    le16(o, 4);
    le16(o, 16);
    o.write("data", 4);
    le32(o, data);
    // One sample per channel per frame, rising by 37 and wrapping at 16 bits.
    for (int i = 0; i < frames * 2; ++i)
        le16(o, static_cast<uint16_t>(i * 37));
}

TEST_F(System, SoundsPlayOnChannelsWithoutADevice)
{
    std::filesystem::create_directories(dir.path() / "sounds");
    writeWav((dir.path() / "sounds/boom.wav").string(), 2205);
    dir.write("sounds/bad.wav", "RIFF nonsense");
    dir.write("sounds/bad.ogg", "OggS nonsense");
    // The backslash path with upper-case BOOM is expected to find sounds/boom.wav.
    pl::Sound boom = pl::LoadSound("sounds\\BOOM.wav");
    pl::Sound music = pl::LoadSound("sounds\\boom.wav", 1);
    ASSERT_NE(boom, 0);
    ASSERT_NE(music, 0);
    // A handle of 0 means the load failed, here for a bad WAV header, a bad Ogg file and a missing
    // file.
    EXPECT_EQ(pl::LoadSound("sounds\\bad.wav"), 0);
    EXPECT_EQ(pl::LoadSound("sounds\\bad.ogg"), 0);
    EXPECT_EQ(pl::LoadSound("sounds\\missing.ogg"), 0);

    pl::Channel a = pl::AllocChannel();
    pl::Channel b = pl::AllocChannel();
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(pl::PlaySound(music, a), a);
    EXPECT_TRUE(pl::ChannelPlaying(a)); // a loop plays until stopped
    EXPECT_EQ(pl::PlaySound(boom, a), a); // replaces what the channel played
    EXPECT_FALSE(pl::ChannelPlaying(a));
    pl::Channel free1 = pl::PlaySound(boom);
    EXPECT_NE(free1, 0);
    EXPECT_NE(free1, a); // never a channel taken by AllocChannel
    EXPECT_NE(free1, b);
    pl::PlaySound(music, b);
    pl::StopChannel(b);
    EXPECT_FALSE(pl::ChannelPlaying(b));
    // A sound of 0 or an unknown channel gives 0 and adds nothing to the played log, and stopping
    // channel 0 is expected not to throw.
    EXPECT_EQ(pl::PlaySound(0, a), 0);
    EXPECT_EQ(pl::PlaySound(boom, 999), 0);
    pl::StopChannel(0);
    auto played = pl::test::PlayedSounds();
    // Only four plays are logged, in call order: music on a, boom on a, boom on free1, and music
    // on b.
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[0].sound, music);
    EXPECT_EQ(played[1].channel, a);
    EXPECT_EQ(played[2].channel, free1);
}

} // namespace
} // namespace pltest
