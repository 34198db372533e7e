// Start-up: the display and its drawing state, every picture and sound the game uses, the four
// sound channels and the start values of the options and switches.
#include "game/shell/saved_game.h"
#include "game/shell/screens.h"
#include "game/state/game.h"

#include <cstdio>
#include <string>
#include <vector>

namespace game {

namespace {
    // Loads remember the names of the files that gave nothing, so that one message names them all.
    struct Loader {
        // Paths whose load gave the null handle 0, in the order they were asked for. start_up
        // looks at this only after both the sound table and the picture list have been tried, so
        // one run names every missing file at once instead of stopping at the first.
        std::vector<std::string> missing;

        // loop is passed on to pl::LoadSound as its flags, where bit 0 marks a looping sound. A 0
        // handle is still returned and stored, so that sound slot keeps 0.
        pl::Sound sound(const std::string& path, int loop)
        {
            pl::Sound s = pl::LoadSound(path, loop);
            if (s == 0)
                missing.push_back(path);
            return s;
        }
        pl::Image image(const std::string& path)
        {
            pl::Image i = pl::LoadImage(path);
            if (i == 0)
                missing.push_back(path);
            return i;
        }
        // Cuts the file into `frames` square frames of `size` pixels, starting at frame 0. For
        // example, strip("PLAN2.png", 384) asks for 384 frames of 48 by 48.
        pl::Image strip(const std::string& path, int frames, int flags = pl::DEFAULT_IMAGE_FLAGS, int size = 48)
        {
            pl::Image i = pl::LoadAnimImage(path, size, size, 0, frames, flags);
            if (i == 0)
                missing.push_back(path);
            return i;
        }
    };

    // Fills g.sounds by handle number, so that sounds[n] is sound n. sounds holds 27 entries, so
    // handles run up to 26, and sounds[0] and the unnamed handles stay 0.
    void load_sounds(Game& g, Loader& load)
    {
        struct Entry {
            int handle;
            const char* path;
            int loop;
        };
        // Handles 13, 18 and 19 name no sound; the numbering keeps their gaps.
        static const Entry table[] = {
            { 1, "sounds\\boom.wav", 0 },
            { 2, "sounds\\shag.wav", 0 },
            { 3, "sounds\\teleport.wav", 0 },
            { 4, "sounds\\intro.ogg", 1 },
            { 5, "sounds\\prizemlenie.wav", 0 },
            { 6, "sounds\\slowa1.wav", 0 },
            { 7, "sounds\\slowa2.wav", 0 },
            { 8, "sounds\\pushka1.wav", 0 },
            { 9, "sounds\\sound_weapon1.wav", 0 },
            { 10, "sounds\\sound_weapon2.wav", 0 },
            { 11, "sounds\\sound_weapon3.wav", 0 },
            { 12, "sounds\\sound_weapon4.wav", 0 },
            { 14, "sounds\\exit.wav", 0 },
            { 15, "sounds\\nogi1.wav", 0 },
            { 16, "sounds\\nogi2.wav", 0 },
            { 17, "sounds\\chip.wav", 0 },
            { 20, "sounds\\sound_weapon6.wav", 0 },
            { 21, "sounds\\swistulka1.wav", 0 },
            { 22, "sounds\\swistulka2.wav", 0 },
            { 23, "sounds\\slowa3.wav", 0 },
            { 24, "sounds\\prig.wav", 0 },
            { 25, "sounds\\quorvin_endlevel.ogg", 1 },
            { 26, "sounds\\ending.ogg", 1 },
        };
        for (const Entry& e : table)
            g.sounds[static_cast<size_t>(e.handle)] = load.sound(e.path, e.loop);
    }

    // Each picture field gets its handle or 0. Nothing here checks the results; start_up does that
    // once both loaders have run.
    void load_pictures(Game& g, Loader& load)
    {
        g.kre = load.image("kssave.png");
        g.quorvin = load.image("sprites\\quorvin.png");
        g.quorvin2 = load.image("sprites\\quorvin2.png");
        g.quorvin4 = load.image("sprites\\quorvin4.png");
        g.quorvin3 = load.image("sprites\\quorvin3.png");
        g.setka2 = load.image("sprites\\tile_setka.png");
        g.exit_exit = load.image("sprites\\exit.png");
        g.exit_exit2 = load.image("sprites\\exit2.png");
        g.load1 = load.image("sprites\\load1.png");
        g.load3 = load.image("sprites\\load3.png");
        g.load2 = load.image("sprites\\load2.png");
        g.tile_black = load.image("sprites\\tile_black.png");
        g.tile_white = load.image("sprites\\tile_white.png");
        g.player_boom = load.strip("sprites\\ks_boom.png", 16);
        g.weapons = load.strip("sprites\\weapon000.png", 64);
        // players[1..34] come from ks1.png to ks34.png, and players[0] stays 0, as indikators[0]
        // does.
        for (int k = 1; k <= 34; ++k)
            g.players[static_cast<size_t>(k)] = load.image("sprites\\ks" + std::to_string(k) + ".png");
        g.indikators[1] = load.image("sprites\\ks_indicator.png");
        g.indikators[2] = load.image("sprites\\ks_indicator_red.png");
        g.indikators[3] = load.image("sprites\\ks_indicator_yellow.png");
        g.indikators[4] = load.image("sprites\\ks_indicator_green.png");
        g.chip3 = load.image("sprites\\ks_chip.png");
        g.nogi_pulya = load.strip("nogi_pulya.png", 24);
        // Plane 1 is dynamic: drawn crisp under the display scale, its pixels rewritable (grey key).
        g.tab = load.strip("PLAN1.png", 432, pl::DYNAMICIMAGE);
        g.tab3 = load.strip("PLAN2.png", 384);
        g.tab4 = load.strip("PLAN3.png", 384);
        g.tab5 = load.strip("PLAN4.png", 64);
        // The cursor strip is the only one with 40-pixel frames, so the default flags must be
        // written out to reach the size parameter.
        g.ukazka = load.strip("MapEditor-Cursors.png", 8, pl::DEFAULT_IMAGE_FLAGS, 40);
        g.r = load.image("reshotka1.png");
        g.shapka = load.strip("sprites\\shapki3.png", 64);
        g.flake = load.image("flake.png");
        g.ten = load.image("sprites/ten1.png");
        g.ten10 = load.image("sprites/ten10_black.png");
    }

    // The game cannot run without its data: say which files are missing and stop.
    [[noreturn]] void stop_for_missing(const std::vector<std::string>& missing)
    {
        std::string names;
        // Joins the names with ", " and no leading separator: missing {a, b} gives "a, b", each as
        // pl::ShownPath renders it.
        for (const std::string& m : missing)
            names += (names.empty() ? "" : ", ") + pl::ShownPath(m);
        std::string text = "quorvin cannot start: missing or unreadable file";
        // One missing file gives "file: ", two or more give "files: ".
        text += missing.size() == 1 ? ": " : "s: ";
        text += names;
        // The message goes to stderr and to pl::Notify, then pl::End(1) ends the run with exit
        // status 1.
        std::fprintf(stderr, "%s\n", text.c_str());
        pl::Notify(text, true);
        pl::End(1);
    }
}

void start_up(Game& g)
{
    g.width = 640;
    g.height = 480;
    g.depth = 0;
    pl::SetGraphicsDriver(2);
    pl::Graphics(g.width, g.height, g.depth, 60, 0);
    pl::HideMouse();

    g.screen = 0;
    g.zoom = 1.026f;
    g.zoom2 = 1.25f;
    // zoom and zoom2 are the horizontal and vertical display scale. The title screen multiplies
    // both by 3 for its menu text and then sets them back to these values.
    pl::SetScale(g.zoom, g.zoom2);
    // Magenta is transparent in every picture loaded with the default flags.
    pl::SetMaskColor(255, 0, 255);
    pl::SetBlend(pl::ALPHABLEND);

    Loader load;
    load_sounds(g, load);
    load_pictures(g, load);
    // This check comes before any option or channel is set, so a run that lacks a file never
    // reaches the screens.
    if (!load.missing.empty())
        stop_for_missing(load.missing);

    g.sound = 1;
    g.intro = 1;
    g.text = 1;
    g.Load = 1;
    // The four channels are reserved by AllocChannel. PlaySound without a channel never takes
    // them, so a sound played on one of them cuts off only what that same channel was playing.
    g.channel = pl::AllocChannel();
    g.channel_boom = pl::AllocChannel();
    g.channel_alert = pl::AllocChannel();
    g.channel_fire = pl::AllocChannel();

    // joy 1 shows "Joystic Off" and sound 1 shows "Sound On" on the options page. soundd -1, joy2
    // -1 and screenn 1 start the status-icon counters at the end values they count toward.
    g.joy = 1;
    g.soundd = -1;
    g.joy2 = -1;
    g.screenn = 1;
    g.knopki = 0;
    g.setka = 1;
    g.indicator = 1;
    g.teleport_cifri = 1;
    g.chip = 0;
    g.zatichka = 1;
    g.hotba = 1;
    // The title screen waits Delay1 - Delay1 / 2 = 40 - 20 = 20 per pass. The options page shows
    // delay2 5 as Speed 9 - 5 = 4.
    g.Delay1 = 40;
    g.delay2 = 5;
    g.xpos_prijok = -1;
    g.chip = 3;
    g.scroll = 0;
    g.alpha2 = 0;
    // The More page steps sync through -1, 0, 1 and back to -1, and the title screen passes it to
    // present each pass.
    g.sync = -1;
    finish_cut_save(g);
}

} // namespace game
