/*
 * Rebuilds a complete headless game state for every test case and runs the hero's steps one frame
 * at a time. reset() clears the scripted input and the draw log and fixes the random value. It
 * then replaces the Game, makes a new temporary folder and restarts the headless platform at 640
 * by 480. Finally it loads a silent WAV into each sound slot from 1 up and solid-colour 48-pixel
 * strips into each picture. frame() runs the steps in a fixed order and ends with Flip(0); hold()
 * and press() schedule keys against the frame counter that frame() moves on. soundsPlayed() maps
 * the play log back to sound numbers, counting from the mark reset() takes.
 */
#include "hero_fixture.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace hero_test {

namespace {
    // A short silent PCM sound the headless back end can load.
    std::string tinyWav()
    {
        // Writes v as four bytes, lowest first, as the RIFF header needs; for example 164 becomes
        // A4 00 00 00.
        auto u32 = [](uint32_t v) {
            return std::string { static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff) };
        };
        // The two-byte form, lowest byte first.
        auto u16 = [](uint16_t v) { return std::string { static_cast<char>(v & 0xff), static_cast<char>(v >> 8) }; };
        // The 64 mono 16-bit samples give 128 zero bytes of data, so the RIFF size is 36 + 128 =
        // 164. The fmt chunk declares PCM at 22050 Hz with a byte rate of 44100, a block align of
        // 2 and 16 bits.
        const uint32_t samples = 64;
        std::string data(samples * 2, '\0');
        return "RIFF" + u32(36 + samples * 2) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(22050) + u32(44100)
            + u16(2) + u16(16) + "data" + u32(samples * 2) + data;
    }

    // A strip of frames of 48 by 48, each a solid colour.
    pl::Image strip(const std::string& name, int frames)
    {
        const pl::Pixmap p = pl::CreatePixmap(48 * frames, 48);
        for (int f = 0; f < frames; ++f)
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x)
                    pl::WritePixel(p, 48 * f + x, y, 0xff000000u | (static_cast<uint32_t>(f + 1) << 8) | 0x40);
        // The pixmap is written to the temporary folder and freed, and the picture is then loaded
        // back from that file. A single frame loads as a plain image; more frames load as an
        // animation of 48 by 48 cells.
        pl::SavePixmapPNG(p, name);
        pl::FreePixmap(p);
        return frames == 1 ? pl::LoadImage(name) : pl::LoadAnimImage(name, 48, 48, 0, frames);
    }
}

// Each test starts from reset(); tests that loop over cases call reset() again for each case.
void HeroFixture::SetUp() { reset(); }

void HeroFixture::reset()
{
    pl::test::ClearScript();
    pl::test::RecordDraws(false);
    pl::test::FixRnd(std::nanf(""));
    *state = game::Game {};
    floor_y.reset();
    cell_pass = nullptr;
    run_weapon = false;
    dir.reset(); // back in the starting folder before the next one is made
    dir = std::make_unique<testing_support::TempDir>();
    // The platform is restarted before any sound or picture is loaded, so the handles below belong
    // to this run.
    pl::Init(pl::Backend::Headless);
    pl::Graphics(640, 480);
    dir->write("s.wav", tinyWav());
    // Slot 0 is left empty. soundNumber also searches from 1, and if two slots ever held the same
    // handle it would report the lower number.
    for (size_t n = 1; n < g.sounds.size(); ++n)
        g.sounds[n] = pl::LoadSound("s.wav");
    g.channel = pl::AllocChannel();
    g.channel_boom = pl::AllocChannel();
    for (int p = 1; p <= 34; ++p)
        g.players[p] = strip("ks" + std::to_string(p) + ".png", 1);
    g.weapons = strip("weapon000.png", 64);
    g.player_boom = strip("ks_boom.png", 16);
    g.shapka = strip("shapki3.png", 10);
    g.tile_black = strip("tile_black.png", 1);
    g.tile_white = strip("tile_white.png", 1);
    g.ten = strip("ten1.png", 1);
    g.ten10 = strip("ten10_black.png", 1);
    g.chip3 = strip("ks_chip.png", 1);
    for (int i = 1; i <= 4; ++i)
        g.indikators[i] = strip("ks_indicator" + std::to_string(i) + ".png", 1);
    // Column and row origins step by 48 pixels, the size of a cell: column 14 starts at 624 and
    // row 9 at 384.
    for (int c = 1; c <= 14; ++c)
        g.a[c] = 48 * (c - 1);
    for (int r = 1; r <= 9; ++r)
        g.b[r] = 48 * (r - 1);
    g.zoom = 1.0f;
    g.zoom2 = 1.0f;
    g.sound = 1;
    g.l = 3;
    g.playerRazworot = 2;
    g.player_sprite = 1;
    // Sounds played before this mark are left out of soundsPlayed().
    sounds_before = pl::test::PlayedSounds().size();
}

void HeroFixture::TearDown()
{
    pl::test::ClearScript();
    pl::test::RecordDraws(false);
    dir.reset();
}

game::HeroStep HeroFixture::frame()
{
    // Cleared each frame, so the hero is reported standing only when this frame's floor test or
    // cell pass sets the flag again.
    g.stop_prijok = 0;
    if (g.death == 0)
        game::jump_step(g);
    if (run_weapon)
        game::weapon_step(g);
    // The floor is applied only on the ground (phase 0) or once the jump is falling (from 11). For
    // example, with a floor at 300 and ypos 220, 304 >= 300 puts ypos at 216.
    if (floor_y && (g.pr_time == 0 || g.pr_time >= 11) && g.ypos + 84 >= *floor_y) {
        g.ypos = *floor_y - 84;
        g.stop_prijok = 1;
    }
    if (cell_pass)
        cell_pass(g);
    game::draw_hero_shots(g);
    const game::HeroStep step = game::hero_step(g);
    // A respawn or a level exit skips the picture, overlay, pickup and heads-up steps for that
    // frame.
    if (step == game::HeroStep::Continue) {
        game::hero_picture(g);
        game::hero_overlays(g);
        game::pickups(g);
        game::heads_up(g);
    }
    // The Flip moves the frame counter on, so input scripted against now() reaches the following
    // frame.
    pl::Flip(0);
    return step;
}

void HeroFixture::hold(int key, int from, int until)
{
    // Down at from and up at until, so hold(k, 0, 1) holds the key for the next frame only.
    pl::test::KeyDownAt(now() + from, key);
    pl::test::KeyUpAt(now() + until, key);
}

void HeroFixture::press(int key, int at) { pl::test::KeyPress(now() + at, key); }

// Returns -1 for a handle that no sound slot holds.
int HeroFixture::soundNumber(pl::Sound handle) const
{
    for (size_t n = 1; n < g.sounds.size(); ++n)
        if (g.sounds[n] == handle)
            return static_cast<int>(n);
    return -1;
}

std::vector<int> HeroFixture::soundsPlayed() const
{
    std::vector<int> out;
    const auto played = pl::test::PlayedSounds();
    for (size_t i = sounds_before; i < played.size(); ++i)
        out.push_back(soundNumber(played[i].sound));
    return out;
}

// The feet are taken to be 84 pixels below ypos, so feet at 300 give ypos 216. stop_prijok set to
// 1 reports him standing before the first frame runs.
void HeroFixture::standAt(int x, int feetY)
{
    floor_y = feetY;
    g.xpos = x;
    g.ypos = feetY - 84;
    g.playerRazworot = 2;
    g.player_function = 0;
    g.stop_prijok = 1;
}

// Returns nothing unless draw recording was switched on before the draws were made.
std::vector<pl::test::DrawCall> drawsOf(int handle)
{
    std::vector<pl::test::DrawCall> out;
    for (const auto& d : pl::test::Draws())
        if (d.handle == handle)
            out.push_back(d);
    return out;
}

} // namespace hero_test
