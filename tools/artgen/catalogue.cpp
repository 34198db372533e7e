/*
 * Builds the fixed lists of pictures and sounds that the generator writes and records in its
 * manifest, and turns a program-style name into a path on disk. Each picture pairs a file name,
 * frame size, frame count, frames per row and load flag with the function that draws its sheet.
 * The order of each list is the order of the manifest lines and of the files written.
 */
#include "catalogue.h"

#include "art.h"

namespace art {

std::vector<Picture> pictures()
{
    std::vector<Picture> p;
    // A single picture gets count 0, perRow 1 and flag -1. Count 0 makes the writer produce a
    // one-frame sheet and makes the contact sheets show the whole file as one tile.
    auto single = [&](std::string name, int w, int h, std::function<void(Sheet&)> draw) {
        p.push_back({ std::move(name), w, h, 0, 1, -1, std::move(draw) });
    };
    // A strip holds count frames of w by h, perRow to a row, and flags goes into the manifest
    // unchanged.
    auto strip = [&](std::string name, int w, int h, int count, int perRow, int flags, std::function<void(Sheet&)> draw) {
        p.push_back({ std::move(name), w, h, count, perRow, flags, std::move(draw) });
    };

    // ---- the game ----
    single("kssave.png", 48, 48, drawCheckpointMarker);
    // The three 624x432 title pictures share one drawer and differ only in the number passed to
    // it.
    single("sprites\\quorvin.png", 624, 432, [](Sheet& s) { drawTitle(s, 1); });
    single("sprites\\quorvin2.png", 624, 432, [](Sheet& s) { drawTitle(s, 2); });
    single("sprites\\quorvin4.png", 624, 432, [](Sheet& s) { drawTitle(s, 4); });
    single("sprites\\quorvin3.png", 624, 384, drawNextLevel);
    single("sprites\\tile_setka.png", 48, 48, drawPromptTile);
    single("sprites\\exit.png", 460, 84, [](Sheet& s) { drawQuitPrompt(s, true); });
    single("sprites\\exit2.png", 560, 84, [](Sheet& s) { drawQuitPrompt(s, false); });
    single("sprites\\load1.png", 624, 40, drawLoadBar);
    single("sprites\\load3.png", 96, 38, drawLoadLamp);
    single("sprites\\load2.png", 160, 36, drawSavedFlash);
    single("sprites\\tile_black.png", 48, 48, [](Sheet& s) { drawSolid(s, pal::black); });
    single("sprites\\tile_white.png", 48, 48, [](Sheet& s) { drawSolid(s, { 1, 1, 1 }); });
    strip("sprites\\ks_boom.png", 48, 48, 16, 16, -1, drawBoom);
    strip("sprites\\weapon000.png", 48, 48, 64, 16, -1, drawWeapons);
    // This makes files ks1 to ks34, all at the hero frame size. i is captured by value so that
    // each closure still draws its own number after the loop has ended.
    for (int i = 1; i <= 34; ++i)
        single("sprites\\ks" + std::to_string(i) + ".png", kHeroW, kHeroH, [i](Sheet& s) { drawHero(s, i); });
    single("sprites\\ks_indicator.png", 98, 16, drawGauge);
    single("sprites\\ks_indicator_red.png", 16, 16, [](Sheet& s) { drawLamp(s, pal::hot); });
    single("sprites\\ks_indicator_yellow.png", 16, 16, [](Sheet& s) { drawLamp(s, pal::warnYellow); });
    single("sprites\\ks_indicator_green.png", 16, 16, [](Sheet& s) { drawLamp(s, pal::energy); });
    single("sprites\\ks_chip.png", 20, 24, drawChipIcon);
    strip("nogi_pulya.png", 48, 48, 24, 12, -1, drawEnemyShots);
    // 432 frames at 24 per row fill 18 rows. This strip and x_PLAN1 are the only ones given flag
    // 8.
    strip("PLAN1.png", 48, 48, 432, 24, 8, drawPlan1);
    strip("PLAN2.png", 48, 48, 384, 24, -1, drawPlan2);
    strip("PLAN3.png", 48, 48, 384, 24, -1, drawPlan3);
    strip("PLAN4.png", 48, 48, 64, 16, -1, [](Sheet& s) { drawPlan4(s, false); });
    strip("MapEditor-Cursors.png", 40, 40, 8, 8, -1, drawCursors);
    single("reshotka1.png", 48, 48, [](Sheet& s) { drawGridCell(s, false); });
    strip("sprites\\shapki3.png", 48, 48, 64, 16, -1, drawHats);
    single("flake.png", 10, 10, drawFlake);
    // Names with forward slashes pass through diskPath unchanged, so they land in the same folders
    // as the backslash names.
    single("sprites/ten1.png", 256, 256, drawDarknessDisc);
    single("sprites/ten10_black.png", 320, 256, [](Sheet& s) { drawSolid(s, pal::black); });
    // The in-game editor's plane-4 strip.
    strip("PLAN4_editor.png", 48, 48, 64, 16, -1, [](Sheet& s) { drawPlan4(s, true); });

    // ---- the editor program ----
    strip("sprites\\x_PLAN1.png", 48, 48, 384, 24, 8, drawPlan1);
    strip("sprites\\x_PLAN2.png", 48, 48, 384, 24, -1, drawPlan2);
    strip("sprites\\x_PLAN3.png", 48, 48, 384, 24, -1, drawPlan3);
    strip("sprites\\x_PLAN4_EDITOR.png", 48, 48, 64, 16, -1, [](Sheet& s) { drawPlan4(s, true); });
    single("sprites\\x_reshotka1.png", 48, 48, [](Sheet& s) { drawGridCell(s, false); });
    single("sprites\\x_reshotka2.png", 48, 48, [](Sheet& s) { drawGridCell(s, true); });
    // Toolbar icons side by side, square, in the order of the tool tips.
    strip("sprites\\x_toolbar.png", 24, 24, 12, 12, -1, drawToolbar);
    return p;
}

// The second field is the loop flag written to the manifest: 1 for the three .ogg tracks and 0 for
// every .wav. The writer picks Ogg or WAV by the file extension, not by this flag.
std::vector<Sound> sounds()
{
    return {
        { "sounds\\boom.wav", 0 },
        { "sounds\\shag.wav", 0 },
        { "sounds\\teleport.wav", 0 },
        { "sounds\\intro.ogg", 1 },
        { "sounds\\prizemlenie.wav", 0 },
        { "sounds\\slowa1.wav", 0 },
        { "sounds\\slowa2.wav", 0 },
        { "sounds\\pushka1.wav", 0 },
        { "sounds\\sound_weapon1.wav", 0 },
        { "sounds\\sound_weapon2.wav", 0 },
        { "sounds\\sound_weapon3.wav", 0 },
        { "sounds\\sound_weapon4.wav", 0 },
        { "sounds\\exit.wav", 0 },
        { "sounds\\nogi1.wav", 0 },
        { "sounds\\nogi2.wav", 0 },
        { "sounds\\chip.wav", 0 },
        { "sounds\\sound_weapon6.wav", 0 },
        { "sounds\\swistulka1.wav", 0 },
        { "sounds\\swistulka2.wav", 0 },
        { "sounds\\slowa3.wav", 0 },
        { "sounds\\prig.wav", 0 },
        { "sounds\\quorvin_endlevel.ogg", 1 },
        { "sounds\\ending.ogg", 1 },
    };
}

// Replaces each backslash with a slash and keeps everything else, so a name that already uses
// slashes comes back equal.
std::string diskPath(const std::string& name)
{
    std::string s = name;
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return s;
}

} // namespace art
