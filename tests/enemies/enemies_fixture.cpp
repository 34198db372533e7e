#include "enemies_fixture.h"

#include "game/cells/cell_steps.h"
#include "game/rooms/room_entry.h"
#include "game/rooms/room_steps.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace enemies_test {

namespace {
    // Every test of this binary runs on the headless platform with the game's display open.
    class HeadlessPlatform : public ::testing::Environment {
    public:
        void SetUp() override
        {
            pl::Init(pl::Backend::Headless);
            pl::Graphics(640, 480);
        }
    };
    const auto* const kPlatform = ::testing::AddGlobalTestEnvironment(new HeadlessPlatform);

    void put32(std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }
    void put16(std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); }
} // namespace

Room::Room()
    : g_(std::make_unique<game::Game>())
{
    for (int k = 1; k <= rooms::kCells; ++k) {
        g_->cells[k].f = 128;
        g_->cells[k].px = 1700;
        g_->cells[k].py = 1700;
    }
    g_->sound = 1;
    g_->l = 1;
    g_->time = 1;
    g_->player_sprite = 1;
    hero(1000, 1000);
}

Room& Room::plane1(std::initializer_list<const char*> rows)
{
    EXPECT_EQ(rows.size(), 8u);
    int row = 1;
    for (const char* text : rows) {
        EXPECT_EQ(std::strlen(text), 13u) << "row " << row;
        for (int column = 1; column <= 13 && text[column - 1] != 0; ++column)
            cell(row, column).f = text[column - 1] == '#' ? 0 : 128;
        ++row;
    }
    return *this;
}

Room& Room::hero(int x, int y, int sprite)
{
    g_->xpos = g_->xpos2 = x;
    g_->ypos = g_->ypos2 = y;
    g_->player_sprite = sprite;
    return *this;
}

Room& Room::enter()
{
    g_->new_xy = 1;
    g_->new_xy2 = 1;
    game::per_room_reset(*g_);
    game::room_entry_setup(*g_);
    game::cell_pass(*g_);
    g_->new_xy = 0;
    return *this;
}

Room& Room::pass()
{
    g_->time += 1;
    g_->stop_prijok = 0;
    game::cell_pass(*g_);
    return *this;
}

Room& Room::passes(int n)
{
    for (int f = 0; f < n; ++f)
        pass();
    return *this;
}

pl::Sound testSound()
{
    static pl::Sound sound = [] {
        // 100 samples of silence, 8-bit mono PCM.
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "quorvin_enemies_test_sound.wav";
        {
            std::ofstream out(path, std::ios::binary);
            const uint32_t samples = 100;
            out.write("RIFF", 4);
            put32(out, 36 + samples);
            out.write("WAVEfmt ", 8);
            put32(out, 16);
            put16(out, 1);
            put16(out, 1);
            put32(out, 22050);
            put32(out, 22050);
            put16(out, 1);
            put16(out, 8);
            out.write("data", 4);
            put32(out, samples);
            const std::string silence(samples, static_cast<char>(128));
            out.write(silence.data(), samples);
        }
        return pl::LoadSound(path.string());
    }();
    return sound;
}

} // namespace enemies_test
