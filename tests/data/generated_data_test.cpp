// The generated pictures and sounds, loaded the way the programs load them: every file of the
// manifest with its frame size and count, the frames whose transparency or shape a rule of the
// game relies on, the hit boxes the shots and hazards are drawn in, and every sound.
#include "support/temp_dir.h"

#include "platform/platform.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string kind, name;
    int w = 0, h = 0, count = 0, flags = -1, loop = 0;
};

std::string disk(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::vector<Entry> manifest()
{
    std::vector<Entry> out;
    std::ifstream in(testing_support::runDir() / "manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        Entry e;
        ls >> e.kind >> e.name;
        if (e.kind == "picture")
            ls >> e.w >> e.h >> e.count >> e.flags;
        else if (e.kind == "sound")
            ls >> e.loop;
        out.push_back(e);
    }
    return out;
}

// The headless display the game opens, in the run folder, with the game's mask colour.
class GeneratedData : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = fs::current_path();
        pl::Init(pl::Backend::Headless);
        pl::Graphics(640, 480);
        pl::SetMaskColor(255, 0, 255);
        ASSERT_TRUE(pl::ChangeDir(testing_support::runDir().string()));
        entries_ = manifest();
        ASSERT_FALSE(entries_.empty()) << "no manifest.txt in " << testing_support::runDir();
    }
    void TearDown() override { fs::current_path(previous_); }

    const Entry& entry(const std::string& name)
    {
        for (const Entry& e : entries_)
            if (e.name == name)
                return e;
        ADD_FAILURE() << name << " is not in the manifest";
        static Entry none;
        return none;
    }
    // Loads a picture as the program does: a strip with LoadAnimImage, a single with LoadImage.
    pl::Image load(const std::string& name)
    {
        const Entry& e = entry(name);
        auto it = loaded_.find(name);
        if (it != loaded_.end())
            return it->second;
        pl::Image img = e.count > 0 ? pl::LoadAnimImage(e.name, e.w, e.h, 0, e.count, e.flags) : pl::LoadImage(e.name, e.flags);
        loaded_[name] = img;
        return img;
    }

    std::vector<Entry> entries_;
    std::map<std::string, pl::Image> loaded_;
    fs::path previous_;
};

uint32_t px(pl::Image img, int frame, int x, int y) { return pl::ReadPixel(pl::LockImage(img, frame), x, y); }
int alpha(pl::Image img, int frame, int x, int y) { return int(px(img, frame, x, y) >> 24); }

struct Box {
    int x0, x1, y0, y1; // [x0, x1) by [y0, y1)
};

int countAlpha(pl::Image img, int frame, int minAlpha, Box b)
{
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            n += alpha(img, frame, x, y) >= minAlpha;
    return n;
}
Box whole(pl::Image img) { return { 0, pl::ImageWidth(img), 0, pl::ImageHeight(img) }; }
bool fullyOpaque(pl::Image img, int f)
{
    Box b = whole(img);
    return countAlpha(img, f, 255, b) == (b.x1 - b.x0) * (b.y1 - b.y0);
}
bool fullyClear(pl::Image img, int f) { return countAlpha(img, f, 1, whole(img)) == 0; }
bool visible(pl::Image img, int f) { return countAlpha(img, f, 128, whole(img)) > 0; }

// Mean colour of a region, and the distance of two means.
struct Mean {
    double r = 0, g = 0, b = 0;
};
Mean mean(pl::Image img, int f, Box b)
{
    Mean m;
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x, ++n) {
            uint32_t v = px(img, f, x, y);
            m.r += (v >> 16) & 255, m.g += (v >> 8) & 255, m.b += v & 255;
        }
    m.r /= n, m.g /= n, m.b /= n;
    return m;
}
double dist(Mean a, Mean b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }

// Pixels that differ between two frames (alpha or colour), and where they lie.
struct Diff {
    int count = 0;
    Box bounds { 1 << 20, -1, 1 << 20, -1 };
};
Diff difference(pl::Image img, int a, int b, int tolerance = 24)
{
    Diff d;
    for (int y = 0; y < pl::ImageHeight(img); ++y)
        for (int x = 0; x < pl::ImageWidth(img); ++x) {
            uint32_t p = px(img, a, x, y), q = px(img, b, x, y);
            int pa = int(p >> 24), qa = int(q >> 24);
            if (pa < 128 && qa < 128)
                continue; // both clear: nothing shows
            bool differs = std::abs(pa - qa) > tolerance;
            for (int s = 0; s < 24 && !differs; s += 8)
                differs = std::abs(int((p >> s) & 255) - int((q >> s) & 255)) > tolerance;
            if (differs) {
                ++d.count;
                d.bounds.x0 = std::min(d.bounds.x0, x), d.bounds.x1 = std::max(d.bounds.x1, x + 1);
                d.bounds.y0 = std::min(d.bounds.y0, y), d.bounds.y1 = std::max(d.bounds.y1, y + 1);
            }
        }
    return d;
}

TEST_F(GeneratedData, EveryPictureLoadsWithItsFrameSizeAndCount)
{
    int pictures = 0;
    for (const Entry& e : entries_) {
        if (e.kind != "picture")
            continue;
        SCOPED_TRACE(e.name);
        ++pictures;
        // Exactly the letter case given, so no case-blind lookup is needed on disk.
        EXPECT_TRUE(fs::is_regular_file(disk(e.name)));
        pl::Image img = load(e.name);
        ASSERT_NE(img, 0);
        EXPECT_EQ(pl::ImageWidth(img), e.w);
        EXPECT_EQ(pl::ImageHeight(img), e.h);
        EXPECT_EQ(pl::ImageFrames(img), e.count > 0 ? e.count : 1);
        // Colour type 6 (RGBA) in the PNG header: every picture carries its own alpha.
        std::ifstream f(disk(e.name), std::ios::binary);
        char head[26] = {};
        f.read(head, sizeof head);
        EXPECT_EQ(std::string(head + 12, 4), "IHDR");
        EXPECT_EQ(int(head[25]), 6);
    }
    EXPECT_GT(pictures, 60);
}

TEST_F(GeneratedData, PlaneOneFramesAreOpaque)
{
    pl::Image p1 = load("PLAN1.png");
    ASSERT_EQ(pl::ImageFrames(p1), 432);
    for (int f = 0; f < 432; ++f) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(fullyOpaque(p1, f)); // it also covers taken items and shot-away blocks
    }
    // The editor program's plane-1 strip is the same set of pictures, 384 of them.
    pl::Image x1 = load("sprites\\x_PLAN1.png");
    EXPECT_EQ(pl::ImageFrames(x1), 384);
    for (int f : { 0, 7, 159, 383 })
        EXPECT_TRUE(fullyOpaque(x1, f)) << f;
}

// What the hero meets in plane 1 looks like it: every solid tile, the thin-wall ones too, reads
// as a block of its material and not as the open ground of any background frame; the open part
// of a half block is plain ground, with no seam or line across it.
TEST_F(GeneratedData, SolidTilesLookSolidAndHalfBlocksOpenOnPlainGround)
{
    pl::Image p1 = load("PLAN1.png");
    const Box all { 0, 48, 0, 48 };
    std::vector<Mean> ground;
    for (int f = 128; f < 432; ++f)
        if (f < 159 || f > 162)
            ground.push_back(mean(p1, f, all));
    for (int f = 0; f < 128; ++f) {
        SCOPED_TRACE(f);
        Mean m = mean(p1, f, all);
        double nearest = 1e9;
        for (const Mean& g : ground)
            nearest = std::min(nearest, dist(m, g));
        EXPECT_GT(nearest, 20);
    }
    // The thin-wall side is marked: its edge band stands out from the far edge's band.
    for (int f : { 7, 31, 52, 75, 102, 8, 32, 53, 76, 103 }) {
        SCOPED_TRACE(f);
        bool right = f == 7 || f == 31 || f == 52 || f == 75 || f == 102;
        Box wall = right ? Box { 40, 48, 0, 48 } : Box { 0, 8, 0, 48 };
        Box far = right ? Box { 0, 8, 0, 48 } : Box { 40, 48, 0, 48 };
        EXPECT_GT(dist(mean(p1, f, wall), mean(p1, f, far)), 10);
    }
    struct Half {
        int frame;
        Box solid, open;
    };
    for (const Half& h :
        { Half { 159, { 0, 48, 0, 26 }, { 0, 48, 28, 48 } }, Half { 160, { 0, 24, 0, 26 }, { 26, 48, 0, 48 } },
            Half { 161, { 24, 48, 0, 48 }, { 0, 22, 0, 48 } }, Half { 162, { 0, 24, 0, 48 }, { 26, 48, 0, 48 } } }) {
        SCOPED_TRACE(h.frame);
        EXPECT_GT(dist(mean(p1, h.frame, h.solid), mean(p1, h.frame, h.open)), 30);
        // Every row and every column of the open part has the colour of the whole open part.
        Mean open = mean(p1, h.frame, h.open);
        for (int y = h.open.y0; y < h.open.y1; ++y)
            EXPECT_LT(dist(mean(p1, h.frame, { h.open.x0, h.open.x1, y, y + 1 }), open), 4) << "row " << y;
        for (int x = h.open.x0; x < h.open.x1; ++x)
            EXPECT_LT(dist(mean(p1, h.frame, { x, x + 1, h.open.y0, h.open.y1 }), open), 4) << "column " << x;
    }
}

// A hazard at rest is still a thing in the room: its resting picture, drawn over the mean
// colour of the room backgrounds, has a patch of pixels that stand out from it.
// The night sky (background frames 356 to 393) fills whole walls of cells: a frame's top and
// bottom edges have one tone, so rows of sky show no band at every cell.
TEST_F(GeneratedData, NightSkyRowsJoinWithoutBands)
{
    pl::Image p1 = load("PLAN1.png");
    for (int f = 356; f <= 393; ++f) {
        SCOPED_TRACE(f);
        const Mean top = mean(p1, f, Box { 0, 48, 0, 3 }), bottom = mean(p1, f, Box { 0, 48, 45, 48 });
        EXPECT_LT(dist(top, bottom), 6.0);
    }
}

TEST_F(GeneratedData, HazardsAtRestAreSeen)
{
    pl::Image p1 = load("PLAN1.png");
    Mean ground;
    int n = 0;
    for (int f = 128; f < 432; ++f)
        if (f < 159 || f > 162) {
            Mean m = mean(p1, f, { 0, 48, 0, 48 });
            ground.r += m.r, ground.g += m.g, ground.b += m.b, ++n;
        }
    ground.r /= n, ground.g /= n, ground.b /= n;
    struct Rest {
        const char* name;
        std::vector<int> frames;
    };
    const Rest rests[] = {
        { "PLAN2.png", { 333, 339 } },
        { "PLAN3.png", { 32, 33, 37, 64, 67, 70, 77, 83, 89, 101, 107, 113, 164, 170, 176, 181, 196, 290 } },
    };
    for (const Rest& r : rests) {
        pl::Image img = load(r.name);
        for (int f : r.frames) {
            int standing = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x) {
                    uint32_t v = px(img, f, x, y);
                    double a = double(v >> 24) / 255.0;
                    Mean shown { a * ((v >> 16) & 255) + (1 - a) * ground.r, a * ((v >> 8) & 255) + (1 - a) * ground.g,
                        a * (v & 255) + (1 - a) * ground.b };
                    standing += dist(shown, ground) > 60;
                }
            EXPECT_GE(standing, 24) << r.name << " " << f;
        }
    }
}

TEST_F(GeneratedData, EmptyFramesAreClearAndHitShapesAreSolid)
{
    struct Case {
        const char* name;
        std::vector<int> clear, opaque;
    };
    const Case cases[] = {
        { "PLAN2.png", { 0 }, { 12 } },
        { "PLAN3.png", { 0 }, {} }, // frame 12: see WalkerStrideThatIsAlsoTheCellHitShape
        { "sprites\\x_PLAN2.png", { 0 }, {} },
        { "sprites\\x_PLAN3.png", { 0 }, {} },
        // The game's plane 4 hides its patrol markers; the editors' strips show them.
        { "PLAN4.png", { 0, 1, 2, 3, 4, 26 }, {} },
        { "PLAN4_editor.png", { 0 }, { 12 } },
        { "sprites\\x_PLAN4_EDITOR.png", { 0 }, { 12 } },
        { "sprites\\ks34.png", { 0 }, {} },
        { "sprites\\tile_black.png", {}, { 0 } },
        { "sprites/ten10_black.png", {}, { 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pl::Image img = load(c.name);
        ASSERT_NE(img, 0);
        for (int f : c.clear)
            EXPECT_TRUE(fullyClear(img, f)) << "frame " << f;
        for (int f : c.opaque)
            EXPECT_TRUE(fullyOpaque(img, f)) << "frame " << f;
    }
    for (const char* editorStrip : { "PLAN4_editor.png", "sprites\\x_PLAN4_EDITOR.png" })
        for (int f : { 1, 2, 3, 4, 26 })
            EXPECT_TRUE(visible(load(editorStrip), f)) << editorStrip << " marker " << f;
    pl::Image black = load("sprites/ten10_black.png");
    EXPECT_GE(pl::ImageWidth(black), 300);
    EXPECT_GE(pl::ImageHeight(black), 236);
    EXPECT_EQ(px(black, 0, 10, 10) & 0xFFFFFFu, 0u);
}

TEST_F(GeneratedData, FramesWithARoleShowSomethingAndBlinkPairsDiffer)
{
    struct Frames {
        const char* name;
        std::vector<int> shown;
    };
    std::vector<int> plan2 = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 52, 62, 63, 150, 236, 237, 238, 239, 240, 246, 247, 248 };
    for (int f = 249; f <= 290; ++f)
        plan2.push_back(f);
    for (int f = 333; f <= 343; ++f)
        plan2.push_back(f);
    for (int f = 367; f <= 370; ++f)
        plan2.push_back(f);
    // Every plane-3 value that some rule gives a meaning.
    std::vector<int> plan3;
    for (auto [a, b] : std::vector<std::pair<int, int>> { { 1, 41 }, { 43, 62 }, { 64, 133 }, { 135, 140 },
             { 142, 147 }, { 149, 154 }, { 156, 210 }, { 216, 225 }, { 234, 237 }, { 239, 240 }, { 242, 242 },
             { 245, 245 }, { 247, 259 }, { 281, 283 }, { 290, 290 }, { 292, 294 } })
        for (int f = a; f <= b; ++f)
            plan3.push_back(f);
    std::vector<int> plan4 = { 11, 12, 13 };
    for (int f = 50; f <= 62; ++f)
        plan4.push_back(f);
    const Frames shown[] = {
        { "PLAN2.png", plan2 },
        { "PLAN3.png", plan3 },
        { "PLAN4.png", plan4 },
        { "sprites\\ks_boom.png", { 0, 1, 2, 3, 4, 5, 6, 7, 9 } },
        { "sprites\\shapki3.png", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { "MapEditor-Cursors.png", { 0 } },
        { "nogi_pulya.png", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23 } },
    };
    for (const Frames& s : shown) {
        SCOPED_TRACE(s.name);
        pl::Image img = load(s.name);
        for (int f : s.shown)
            EXPECT_TRUE(visible(img, f)) << "frame " << f;
    }
    for (int p = 1; p <= 33; ++p)
        EXPECT_TRUE(visible(load("sprites\\ks" + std::to_string(p) + ".png"), 0)) << "hero picture " << p;

    // Two-picture animations must be told apart at a glance.
    struct Pair {
        const char* name;
        int a, b;
    };
    const Pair pairs[] = {
        { "PLAN2.png", 1, 2 }, { "PLAN2.png", 3, 4 }, { "PLAN2.png", 5, 6 }, { "PLAN2.png", 7, 8 },
        { "PLAN2.png", 62, 63 }, { "PLAN2.png", 236, 237 }, { "PLAN2.png", 238, 239 }, { "PLAN2.png", 252, 253 },
        { "PLAN2.png", 254, 255 }, { "PLAN2.png", 367, 368 }, { "PLAN2.png", 369, 370 }, { "PLAN2.png", 10, 4 },
        { "PLAN3.png", 209, 210 }, { "PLAN3.png", 216, 217 }, { "PLAN3.png", 221, 222 }, { "PLAN3.png", 293, 294 },
        { "PLAN3.png", 32, 29 }, { "PLAN4.png", 11, 13 },
    };
    for (const Pair& p : pairs)
        EXPECT_GT(difference(load(p.name), p.a, p.b).count, 40) << p.name << " " << p.a << " / " << p.b;
}

TEST_F(GeneratedData, HazardsShowWhereTheyKill)
{
    // What a lethal picture adds to the hazard's safe picture lies inside the box in which it
    // kills (cell-relative, a few pixels of glow allowed), and the box's middle is covered.
    struct Hazard {
        const char* name;
        int safe, lethal;
        Box box;
    };
    const Hazard hazards[] = {
        { "PLAN2.png", 333, 334, { 22, 26, 0, 48 } },
        { "PLAN2.png", 333, 336, { 14, 34, 0, 48 } },
        { "PLAN2.png", 333, 338, { 8, 40, 0, 48 } },
        { "PLAN2.png", 339, 342, { 12, 36, 12, 36 } },
        { "PLAN2.png", 339, 343, { 10, 38, 10, 38 } },
        { "PLAN3.png", 37, 38, { 14, 34, 0, 48 } },
        { "PLAN3.png", 37, 41, { 8, 40, 0, 48 } },
        { "PLAN3.png", 77, 78, { 2, 46, 0, 16 } },
        { "PLAN3.png", 77, 80, { 2, 46, 0, 32 } },
        { "PLAN3.png", 77, 82, { 2, 46, 0, 48 } },
        { "PLAN3.png", 83, 84, { 0, 16, 2, 46 } },
        { "PLAN3.png", 83, 86, { 0, 32, 2, 46 } },
        { "PLAN3.png", 83, 88, { 0, 48, 2, 46 } },
        { "PLAN3.png", 113, 115, { 4, 44, 32, 48 } },
        { "PLAN3.png", 113, 118, { 4, 44, 32, 48 } },
        { "PLAN3.png", 164, 165, { 22, 26, 0, 48 } },
        { "PLAN3.png", 164, 169, { 8, 40, 0, 48 } },
        { "PLAN3.png", 170, 171, { 18, 28, 30, 48 } },
        { "PLAN3.png", 170, 172, { 14, 30, 8, 48 } },
        { "PLAN3.png", 170, 174, { 12, 32, 0, 34 } },
        { "PLAN3.png", 170, 175, { 12, 32, 0, 16 } },
        { "PLAN3.png", 176, 180, { 10, 38, 10, 38 } },
        { "PLAN3.png", 290, 206, { 6, 42, 32, 48 } },
        { "PLAN3.png", 290, 208, { 6, 42, 8, 48 } },
        { "PLAN3.png", 32, 29, { 18, 34, 12, 42 } },
    };
    const int slack = 4;
    for (const Hazard& h : hazards) {
        SCOPED_TRACE(std::string(h.name) + " " + std::to_string(h.lethal));
        pl::Image img = load(h.name);
        Diff d = difference(img, h.safe, h.lethal);
        ASSERT_GT(d.count, 0);
        EXPECT_GE(d.bounds.x0, h.box.x0 - slack);
        EXPECT_LE(d.bounds.x1, h.box.x1 + slack);
        EXPECT_GE(d.bounds.y0, h.box.y0 - slack);
        EXPECT_LE(d.bounds.y1, h.box.y1 + slack);
        EXPECT_GE(alpha(img, h.lethal, (h.box.x0 + h.box.x1) / 2, (h.box.y0 + h.box.y1) / 2), 128);
    }
    // The timed hazard of plane 4 fills the cell at its full blast.
    EXPECT_GE(countAlpha(load("PLAN4.png"), 13, 128, { 0, 48, 0, 48 }), 48 * 48 * 9 / 10);
}

TEST_F(GeneratedData, HazardsAreDrawnWhereTheyKillAndNowhereElse)
{
    // Each of these hazards kills over the same box in all the pictures of one frame: the
    // picture draws there and nowhere else, and reaches to within 3 px of the box's edges that
    // a hero walks into (the top for what stands on the floor, every edge for a blade), so its
    // look is the reach of its harm and no dot of it is harmless.
    struct Case {
        std::vector<int> frames;
        Box box;
        bool allEdges;
    };
    const Case cases[] = {
        { { 64, 65, 66 }, { 2, 46, 38, 48 }, false }, // floor spikes
        { { 33, 34, 35, 36 }, { 0, 48, 40, 48 }, false }, // spikes that stir in the floor
        { { 290, 204 }, { 6, 42, 44, 48 }, false }, // rising spikes, down
        { { 205 }, { 6, 42, 40, 48 }, false },
        { { 206 }, { 6, 42, 32, 48 }, false },
        { { 207 }, { 6, 42, 18, 48 }, false },
        { { 208 }, { 6, 42, 8, 48 }, false },
        { { 196, 197, 198, 199 }, { 0, 48, 30, 48 }, false }, // crystal spikes
        { { 89 }, { 4, 44, 8, 40 }, true }, // saw blades
        { { 90, 96 }, { 6, 42, 6, 42 }, true },
        { { 91, 95 }, { 10, 38, 4, 44 }, true },
        { { 92, 94 }, { 18, 28, 2, 46 }, true },
        { { 93 }, { 22, 26, 0, 48 }, true },
    };
    pl::Image p3 = load("PLAN3.png");
    for (const Case& c : cases)
        for (int f : c.frames) {
            SCOPED_TRACE(f);
            const Box& b = c.box;
            EXPECT_EQ(countAlpha(p3, f, 1, whole(p3)), countAlpha(p3, f, 1, b));
            EXPECT_GT(countAlpha(p3, f, 128, { b.x0, b.x1, b.y0, b.y0 + 3 }), 0) << "top";
            if (c.allEdges) {
                EXPECT_GT(countAlpha(p3, f, 128, { b.x0, b.x1, b.y1 - 3, b.y1 }), 0) << "bottom";
                EXPECT_GT(countAlpha(p3, f, 128, { b.x0, b.x0 + 3, b.y0, b.y1 }), 0) << "left";
                EXPECT_GT(countAlpha(p3, f, 128, { b.x1 - 3, b.x1, b.y0, b.y1 }), 0) << "right";
            }
        }
}

// A wall is built of solid tiles in rows and columns, often of one value: a tile set on its
// own copy, above or beside it, joins into one wall with no strip at the join, a band of a
// few pixels either side of it in the tone of the tile as a whole. Faces and corners mark a
// wall's side edge and are not set side by side; the thin-wall tiles mark their edge on purpose,
// and an accent block (every eighth frame of a material) stands singly in a wall.
TEST_F(GeneratedData, StackedWallCellsJoinWithoutAStrip)
{
    pl::Image p1 = load("PLAN1.png");
    auto join = [&](int f, Box a, Box b) {
        Mean m = mean(p1, f, a), n = mean(p1, f, b);
        return Mean { (m.r + n.r) / 2, (m.g + n.g) / 2, (m.b + n.b) / 2 };
    };
    for (int f = 0; f < 128; ++f) {
        if (f == 7 || f == 31 || f == 52 || f == 75 || f == 102 || f == 8 || f == 32 || f == 53 || f == 76 || f == 103)
            continue;
        SCOPED_TRACE(f);
        const int variant = (f < 96 ? f % 24 : (f - 96) % 32) % 8;
        if (variant == 7)
            continue;
        const Mean tile = mean(p1, f, { 0, 48, 0, 48 });
        EXPECT_LT(dist(join(f, { 0, 48, 45, 48 }, { 0, 48, 0, 3 }), tile), 16) << "in a column";
        if (variant < 3 || variant > 6) {
            EXPECT_LT(dist(join(f, { 45, 48, 0, 48 }, { 0, 3, 0, 48 }), tile), 16) << "in a row";
        }
    }
}

TEST_F(GeneratedData, ShotsAreDrawnInsideTheirHitBoxes)
{
    // Hero shots: x from wxa to wxb + 48, y from wya to wyb + 48 of their picture.
    struct Shot {
        const char* name;
        int first, last;
        Box box;
    };
    const Shot shots[] = {
        { "sprites\\weapon000.png", 1, 8, { 0, 32, 0, 8 } }, { "sprites\\weapon000.png", 31, 38, { 0, 32, 0, 8 } },
        { "sprites\\weapon000.png", 9, 12, { 0, 28, 0, 10 } }, { "sprites\\weapon000.png", 13, 13, { 0, 38, 12, 32 } },
        { "sprites\\weapon000.png", 14, 14, { 0, 38, 6, 38 } }, { "sprites\\weapon000.png", 15, 15, { 0, 38, 0, 44 } },
        { "sprites\\weapon000.png", 16, 16, { 0, 38, 4, 40 } }, { "sprites\\weapon000.png", 17, 17, { 0, 38, 12, 32 } },
        { "sprites\\weapon000.png", 20, 20, { 0, 38, 4, 40 } }, { "sprites\\weapon000.png", 21, 26, { 0, 34, 0, 14 } },
        // Weapon 5: the top picture and, 38 px lower, its bottom picture share a 76 px box.
        { "sprites\\weapon000.png", 27, 28, { 0, 34, 0, 48 } }, { "sprites\\weapon000.png", 29, 30, { 0, 34, 0, 38 } },
        // Enemy shots (npcx1 .. npcx2, npcy1 .. npcy2 of their picture).
        { "nogi_pulya.png", 0, 1, { 10, 36, 14, 26 } }, { "nogi_pulya.png", 2, 2, { 18, 30, 12, 34 } },
        { "nogi_pulya.png", 3, 3, { 4, 42, 12, 34 } }, { "nogi_pulya.png", 4, 5, { 4, 34, 18, 30 } },
        { "nogi_pulya.png", 6, 6, { 4, 44, 10, 40 } }, { "nogi_pulya.png", 7, 7, { 10, 28, 8, 48 } },
        { "nogi_pulya.png", 8, 9, { 16, 28, 10, 38 } }, { "nogi_pulya.png", 10, 10, { 12, 38, 2, 46 } },
        { "nogi_pulya.png", 11, 11, { 2, 46, 10, 36 } }, { "nogi_pulya.png", 12, 13, { 10, 36, 18, 30 } },
        { "nogi_pulya.png", 14, 14, { 10, 34, 14, 30 } }, { "nogi_pulya.png", 15, 15, { 8, 34, 10, 40 } },
        { "nogi_pulya.png", 16, 16, { 12, 38, 10, 40 } }, { "nogi_pulya.png", 17, 17, { 3, 44, 28, 34 } },
        { "nogi_pulya.png", 18, 18, { 3, 44, 10, 16 } }, { "nogi_pulya.png", 19, 19, { 4, 42, 12, 34 } },
        { "nogi_pulya.png", 20, 20, { 20, 38, 8, 48 } }, { "nogi_pulya.png", 21, 21, { 12, 38, 2, 46 } },
        { "nogi_pulya.png", 22, 22, { 2, 46, 10, 36 } }, { "nogi_pulya.png", 23, 23, { 10, 34, 14, 30 } },
    };
    for (const Shot& s : shots) {
        pl::Image img = load(s.name);
        for (int f = s.first; f <= s.last; ++f) {
            SCOPED_TRACE(std::string(s.name) + " " + std::to_string(f));
            int inside = countAlpha(img, f, 64, { s.box.x0, s.box.x1, s.box.y0, s.box.y1 });
            EXPECT_GT(inside, 0);
            // One pixel of anti-aliasing allowed around the box.
            EXPECT_EQ(countAlpha(img, f, 64, whole(img)),
                countAlpha(img, f, 64,
                    { std::max(0, s.box.x0 - 1), std::min(48, s.box.x1 + 1), std::max(0, s.box.y0 - 1),
                        std::min(48, s.box.y1 + 1) }));
        }
    }
}

TEST_F(GeneratedData, HeroStandsOnHisFeetLineAndSmallPicturesKeepTheirShape)
{
    for (int p = 1; p <= 27; ++p) {
        SCOPED_TRACE(p);
        pl::Image img = load("sprites\\ks" + std::to_string(p) + ".png");
        // The feet end on the last row (84 px below the top) and the body is centred on x 24.
        EXPECT_GT(countAlpha(img, 0, 128, { 0, 48, 83, 84 }), 0);
        EXPECT_EQ(countAlpha(img, 0, 128, { 0, 48, 0, 4 }), 0);
        EXPECT_GE(alpha(img, 0, 24, 50), 128);
    }
    // The editors' pointer: frame 6 is the hit shape, a tiny opaque tip at the top left.
    pl::Image cursors = load("MapEditor-Cursors.png");
    EXPECT_GE(alpha(cursors, 6, 0, 0), 128);
    EXPECT_EQ(countAlpha(cursors, 6, 128, whole(cursors)), countAlpha(cursors, 6, 128, { 0, 4, 0, 4 }));
    EXPECT_GE(alpha(cursors, 0, 1, 1), 128); // the drawn pointer's tip is where the hit shape is
    // The darkness disc: black at the rim, clear in the middle.
    pl::Image disc = load("sprites/ten1.png");
    EXPECT_EQ(alpha(disc, 0, 0, 0), 255);
    EXPECT_LT(alpha(disc, 0, pl::ImageWidth(disc) / 2, pl::ImageHeight(disc) / 2), 32);
    pl::Image flake = load("flake.png");
    EXPECT_LE(pl::ImageWidth(flake), 44);
    EXPECT_LE(pl::ImageHeight(flake), 44);
}

TEST_F(GeneratedData, EverySoundDecodes)
{
    int sounds = 0;
    for (const Entry& e : entries_) {
        if (e.kind != "sound")
            continue;
        ++sounds;
        EXPECT_TRUE(fs::is_regular_file(disk(e.name))) << e.name;
        EXPECT_NE(pl::LoadSound(e.name, e.loop), 0) << e.name;
    }
    EXPECT_EQ(sounds, 23);
}

// 16-bit mono samples of a WAV file written by the generator (a plain 44-byte header).
std::vector<int16_t> wavSamples(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out;
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF" || std::string(bytes.data() + 36, 4) != "data")
        return out;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        out.push_back(int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)));
    return out;
}

TEST_F(GeneratedData, EffectsAreShortAudibleAndNotClipped)
{
    for (const Entry& e : entries_) {
        if (e.kind != "sound" || e.loop)
            continue;
        SCOPED_TRACE(e.name);
        std::vector<int16_t> s = wavSamples(disk(e.name));
        ASSERT_FALSE(s.empty());
        int peak = 0;
        for (int16_t v : s)
            peak = std::max(peak, std::abs(int(v)));
        EXPECT_LT(peak, 32000);
        EXPECT_GT(peak, 8000);
        EXPECT_LT(s.size(), 22050u * 2); // under two seconds
        // No click at either end.
        EXPECT_LT(std::abs(int(s.front())), 200);
        EXPECT_LT(std::abs(int(s.back())), 200);
    }
}

TEST_F(GeneratedData, MusicLoopsJoinWithoutAClick)
{
    for (const Entry& e : entries_) {
        if (e.kind != "sound" || !e.loop)
            continue;
        SCOPED_TRACE(e.name);
        OggVorbis_File vf;
        ASSERT_EQ(ov_fopen(disk(e.name).c_str(), &vf), 0);
        std::vector<float> s;
        int section = 0;
        for (;;) {
            float** pcm = nullptr;
            long n = ov_read_float(&vf, &pcm, 4096, &section);
            if (n <= 0)
                break;
            s.insert(s.end(), pcm[0], pcm[0] + n);
        }
        long rate = ov_info(&vf, -1)->rate;
        ov_clear(&vf);
        ASSERT_GT(rate, 0);
        double seconds = double(s.size()) / double(rate);
        EXPECT_GE(seconds, 4.0);
        EXPECT_LE(seconds, 20.0);
        float peak = 0;
        for (float v : s)
            peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.2f);
        EXPECT_LT(peak, 1.0f);
        // The step from the last sample back to the first is no bigger than the loop's own
        // largest step between neighbours, so the join does not click.
        float step = 0;
        for (size_t i = 1; i < s.size(); ++i)
            step = std::max(step, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), step);
    }
}

// A new room is open: the plain background in every cell, nothing placed, every value 0.
TEST_F(GeneratedData, BlankRoomTemplateIsAnOpenRoom)
{
    std::ifstream f("clear.txt", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string expected;
    for (int i = 0; i < 832; ++i)
        expected += i < 104 ? "128\r\n" : "0\r\n";
    EXPECT_EQ(all, expected);
}

} // namespace

// Plane-3 frame 12 is a left-walking family-1 walker's stride and the in-game editor's hit shape
// of a plane-3 cell: the pointer's tip meets it wherever the tip reaches into the cell, at the
// scales of the screen modes, and nowhere beside it; drawn, it looks like the strides around it,
// not a dotted square.
TEST_F(GeneratedData, WalkerStrideThatIsAlsoTheCellHitShape)
{
    pl::Image plan3 = load("PLAN3.png");
    pl::Image pointer = load("MapEditor-Cursors.png");
    ASSERT_NE(plan3, 0);
    ASSERT_NE(pointer, 0);
    const int cellX = 100, cellY = 60;
    // The scales of the screen modes.
    const std::pair<float, float> scales[] = { { 1.026f, 1.25f }, { 1.0f, 1.2f }, { 1.0f, 1.25f }, { 1.062f, 1.2f },
        { 1.062f, 1.25f }, { 1.062f, 1.333f }, { 1.062f, 1.0f }, { 1.0f, 1.0f } };
    for (auto [sx, sy] : scales) {
        SCOPED_TRACE("scale " + std::to_string(sx) + " by " + std::to_string(sy));
        pl::SetScale(sx, sy);
        const int w = static_cast<int>(48 * sx), h = static_cast<int>(48 * sy);
        int missed = 0;
        for (int y = cellY - 2; y < cellY + h; ++y) // from where the tip's last pixel reaches in
            for (int x = cellX - 2; x < cellX + w; ++x)
                missed += !pl::ImagesCollide(pointer, float(x), float(y), 6, plan3, float(cellX), float(cellY), 12);
        EXPECT_EQ(missed, 0);
        EXPECT_FALSE(
            pl::ImagesCollide(pointer, float(cellX + w + 1), float(cellY), 6, plan3, float(cellX), float(cellY), 12));
        EXPECT_FALSE(
            pl::ImagesCollide(pointer, float(cellX), float(cellY - 5), 6, plan3, float(cellX), float(cellY), 12));
    }
    pl::SetScale(1, 1);

    // Drawn over a light ice block as the room draws its objects, it changes the cell about as
    // much as the strides before and after it.
    pl::Image plan1 = load("PLAN1.png");
    auto change = [&](int frame) {
        pl::SetBlend(pl::ALPHABLEND);
        pl::DrawImage(plan1, 0, 0, 72);
        std::vector<uint32_t> floor;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                floor.push_back(pl::test::BackPixel(x, y));
        pl::DrawImage(plan3, 0, 0, frame);
        double sum = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                for (int s = 0; s < 24; s += 8)
                    sum += std::abs(
                        int((pl::test::BackPixel(x, y) >> s) & 255) - int((floor[size_t(y * 48 + x)] >> s) & 255));
        return sum / (48 * 48 * 3);
    };
    const double before = change(11), stride = change(12), after = change(13);
    EXPECT_LT(stride, std::max(before, after) * 1.6) << before << " " << stride << " " << after;

    // Around the walker, where the strides before and after it leave the cell bare, the hit
    // shape is about as sparse as a 3 by 3 tip allows (one pixel in nine on a square grid, a
    // little more for the edges), and over a plain ground it hardly shows.
    pl::Image ground = load("PLAN1.png");
    int bare = 0, covered = 0;
    double tint = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            if (alpha(plan3, 11, x, y) > 0 || alpha(plan3, 13, x, y) > 0)
                continue;
            ++bare;
            uint32_t v = px(plan3, 12, x, y), g = px(ground, 128, x, y);
            covered += (v >> 24) > 0;
            double a = double(v >> 24) / 255.0;
            for (int s = 0; s < 24; s += 8)
                tint += a * std::abs(int((v >> s) & 255) - int((g >> s) & 255));
        }
    ASSERT_GT(bare, 48 * 48 / 2);
    EXPECT_LE(covered * 7, bare) << covered << " of " << bare;
    EXPECT_LT(tint / (3.0 * bare), 1.0);
}
