// Plays level replays through the game's own screens, headless or in a window, and records
// what the hero met on the way.
#include "replay.h"

#include "common/room_file.h"
#include "common/value_text.h"
#include "game/base/keys.h"
#include "game/rooms/object_kinds.h"
#include "game/shell/screens.h"
#include "game/state/game.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <tuple>

namespace replay {

namespace {

    // The letters of a step and the keys they hold (arrows, Home, Page Up, Space).
    struct KeyName {
        char letter;
        int key;
    };
    constexpr KeyName kKeys[]
        = { { 'L', 37 }, { 'R', 39 }, { 'U', 38 }, { 'D', 40 }, { 'H', 36 }, { 'P', 33 }, { 'F', 32 } };

    int key_of(char c)
    {
        for (const KeyName& k : kKeys)
            if (k.letter == c)
                return k.key;
        return 0;
    }

    bool to_number(const std::string& word, int& out)
    {
        if (word.empty() || word.find_first_not_of("-0123456789") != std::string::npos)
            return false;
        try {
            out = std::stoi(word);
        } catch (...) {
            return false;
        }
        return true;
    }

    bool to_room(const std::string& word, Room& out)
    {
        const size_t comma = word.find(',');
        return comma != std::string::npos && to_number(word.substr(0, comma), out.first)
            && to_number(word.substr(comma + 1), out.second);
    }

    // Where a fresh game of each level begins on the title screen: a number key, Space for the
    // first item ("New Episode Tilbrook"), or F3 with a saved game of the level's start.
    int title_key(int level)
    {
        static const std::map<int, int> keys { { 8, 1 }, { 9, 2 }, { 10, 3 }, { 11, 4 }, { 12, 5 }, { 15, 6 },
            { 16, 7 }, { 17, 8 }, { 18, 9 }, { 0, 0 } };
        if (auto it = keys.find(level); it != keys.end())
            return game::keys::Digit0 + it->second;
        if (level == 14)
            return game::keys::Space;
        return game::keys::F3;
    }

    // A saved game standing at the start point of a level, for F3 on the title screen.
    void write_start_save(int level)
    {
        static constexpr std::array<std::array<int32_t, 4>, 8> kBuiltIn { { { 0, 1, 336, 156 }, { 1, 1, 336, 204 },
            { 1, 1, 192, 60 }, { 1, 1, 432, 204 }, { 1, 3, 144, 252 }, { 4, 4, 240, 204 }, { 2, 1, 144, 156 },
            { 1, 1, 336, 156 } } };
        std::array<int32_t, 6> save {};
        if (level >= 0 && level < 8) {
            for (size_t i = 0; i < 4; ++i)
                save[i] = kBuiltIn[static_cast<size_t>(level)][i];
        } else {
            std::string text;
            if (pl::Stream in = pl::ReadFile("level" + std::to_string(level) + "\\startpoint.txt")) {
                for (size_t i = 0; i < 4 && !pl::Eof(in); ++i)
                    save[i] = vtext::to_int(pl::ReadLine(in));
                pl::CloseFile(in);
            }
        }
        save[4] = level;
        save[5] = 0;
        pl::CreateDir("save");
        vtext::write_values("save\\qv.txt", save);
    }

    struct Stop { };

    struct Driver {
        game::Game* g = nullptr;
        Options options;
        int level = 0;
        const Script* script = nullptr;
        bool inPlay = false;
        bool controlled = false;
        int controlFrame = -1;
        int lastFrame = 0;
        std::vector<int> stepAt; // the replay file line of each scripted frame
        int prevDeath = 0;
        int framesWaited = 0; // frames of play before the hero stood
        std::set<std::tuple<int, int, int>> killed; // room x, room y, cell
        std::set<std::tuple<int, int, int>> shotAway; // also decorative blocks and objects
        std::map<std::tuple<int, int, int>, int32_t> objects; // what each cell held when first seen
        std::map<Room, std::vector<Hostile>> hostiles; // by room, from the first frame seen there
        Room lastStood { 0, 0 }; // the room the hero last stood in
        pl::Pixmap lastPicture = 0; // the frame last presented in play, kept for the end's picture
        // Options::dieAt: the hero was killed; his death was seen; he stood again at this frame.
        bool probeKilled = false, probeDeathSeen = false;
        int probeStoodAt = -1;
        Outcome out;
    };

    // A picture of the frame just presented (the back buffer keeps it until the next clear).
    void save_shot(const Driver& d, pl::Pixmap frame, const Room& room, const std::string& suffix)
    {
        const std::string path = d.options.shots + "/level" + std::to_string(d.level) + "-x"
            + std::to_string(room.first) + "y" + std::to_string(room.second) + suffix + ".png";
        if (!pl::SavePixmapPNG(frame, path))
            std::fprintf(stderr, "replay: cannot write %s\n", path.c_str());
    }

    // Keys held per frame, as down and up events at the frames where they change.
    void schedule(Driver& d, int from)
    {
        std::vector<std::string> frames;
        for (const Step& s : d.script->steps)
            for (int i = 0; i < s.frames; ++i) {
                frames.push_back(s.keys);
                d.stepAt.push_back(s.line);
            }
        for (const KeyName& k : kKeys) {
            bool held = false;
            for (size_t i = 0; i <= frames.size(); ++i) {
                const bool now = i < frames.size() && frames[i].find(k.letter) != std::string::npos;
                if (now && !held)
                    pl::test::KeyDownAt(from + static_cast<int>(i), k.key);
                if (!now && held)
                    pl::test::KeyUpAt(from + static_cast<int>(i), k.key);
                held = now;
            }
        }
        d.lastFrame = from + static_cast<int>(frames.size());
    }

    std::string held_keys()
    {
        std::string keys;
        for (const KeyName& k : kKeys)
            if (pl::KeyDown(k.key))
                keys += k.letter;
        return keys;
    }

    // The kinds of plane 3 that fight the hero: walkers, flyers, traps, hazards, guns, falling
    // and rising blocks, emitters.
    bool enemy_object(int32_t v)
    {
        return kinds::walker1_on_entry(v) || kinds::flyer(v) || kinds::cycling_trap(v) || kinds::hazard_object(v)
            || kinds::fixed_gun(v) || kinds::walker2(v) || kinds::falling_block(v) || kinds::walker3(v)
            || kinds::rising_block(v) || kinds::timed_emitter(v) || kinds::vertical_gun(v);
    }

    // A hostile of a cell as first seen in the room, by plane; 0 when the cell holds none.
    int hostile_plane(const rooms::Cell& c)
    {
        if (enemy_object(c.f4))
            return 3;
        if (kinds::hazard_tile(c.f3) && c.zatichka == 0)
            return 2;
        if (kinds::timed_hazard(c.f5))
            return 4;
        return 0;
    }

    // An enemy or a barrier the hero destroyed: a deadly block shot away (the spiked orbs that
    // bar a way until shot), or an enemy object given its fate by a shot. The object is cleared
    // then, so what the cell held is remembered from earlier frames (blocks that fell keep a
    // state too, and are left out). Decorative blocks and objects shot away are not counted.
    bool destroyed(const rooms::Cell& c, int32_t object)
    {
        if (kinds::destructible_block(c.f3) && kinds::hazard_tile(c.f3) && c.zatichka == 1)
            return true;
        return c.zatichka3 >= 1 && c.zatichka3 <= 6 && enemy_object(object) && !kinds::falling_block(object)
            && !kinds::rising_block(object);
    }

    // Anything the hero destroyed: a block shot away, or an object given its fate by a shot.
    bool shot_away(const rooms::Cell& c, int32_t object)
    {
        if (kinds::destructible_block(c.f3) && c.zatichka == 1)
            return true;
        return c.zatichka3 >= 1 && c.zatichka3 <= 6 && object != 0 && !kinds::energy_item(object)
            && !kinds::falling_block(object) && !kinds::rising_block(object);
    }

    // Within a cell of the hero's body: the box (x, y, 48 by 48) grown by a cell on every side
    // meets the body box.
    bool near_hero(const game::Game& g, int32_t x, int32_t y)
    {
        constexpr int32_t c = rooms::kCellSize;
        return x - c < g.xpos + 32 && x + 2 * c > g.xpos + 16 && y - c < g.ypos + 84 && y + 2 * c > g.ypos;
    }

    // Marks the hostiles of the room met this frame: bodies and shots near the hero, and those
    // he destroyed. A shot in a cell whose object does not shoot came from an emitter: the
    // nearest one of the room is taken to have fired it.
    void meet_hostiles(Driver& d, int at)
    {
        game::Game& g = *d.g;
        const Room room { g.level_x, g.level_y };
        auto& list = d.hostiles[room];
        if (g.ypos == -10000)
            return;
        auto meet = [&](Hostile& h) {
            if (!h.met) {
                h.met = true;
                h.metAt = at;
                if (d.options.trace)
                    std::printf("      met %s of room %d,%d\n", hostile_name(h).c_str(), room.first, room.second);
            }
        };
        auto find = [&](int cell) -> Hostile* {
            for (Hostile& h : list)
                if (h.cell == cell)
                    return &h;
            return nullptr;
        };
        for (int k = 1; k <= rooms::kCells; ++k) {
            const rooms::Cell& c = g.cells[k];
            const int32_t x = g.a[static_cast<size_t>(rooms::cellColumn(k))],
                          y = g.b[static_cast<size_t>(rooms::cellRow(k))];
            if (Hostile* h = find(k)) {
                const bool there = h->plane != 3 || c.f4 != 0;
                if ((there && near_hero(g, x + (h->plane == 3 ? c.x : 0), y + (h->plane == 3 ? c.y : 0)))
                    || d.killed.count({ room.first, room.second, k }))
                    meet(*h);
            }
            if (c.px_go > 0 && c.px != 1700 && near_hero(g, c.px, c.py)) {
                Hostile* owner = find(k);
                if (owner == nullptr || owner->plane != 3) {
                    long best = -1;
                    for (Hostile& h : list) {
                        if (h.plane != 3 || !kinds::timed_emitter(h.value))
                            continue;
                        const long dx = g.a[static_cast<size_t>(rooms::cellColumn(h.cell))] - c.px,
                                   dy = g.b[static_cast<size_t>(rooms::cellRow(h.cell))] - c.py;
                        if (best < 0 || dx * dx + dy * dy < best) {
                            best = dx * dx + dy * dy;
                            owner = &h;
                        }
                    }
                }
                if (owner)
                    meet(*owner);
            }
        }
    }
    // Frames of play in which the hero may take his place before the replay gives up on him.
    constexpr int kFramesToStand = 3000;

    // Options::dieAt, one frame of play: the hero is killed at that frame; once the respawn has
    // set him down and he stands under control, his frames are counted up to his next death or
    // the cap. True when the count is done.
    bool probe_still_life(Driver& d, int at, bool standing)
    {
        game::Game& g = *d.g;
        if (!d.probeKilled) {
            if (at < d.options.dieAt)
                return false;
            d.probeKilled = true;
            if (g.death == 0)
                g.death = 1;
            return false;
        }
        if (d.probeStoodAt < 0) {
            if (g.death != 0) {
                if (d.probeDeathSeen && d.out.stillLife == 0)
                    return true; // killed again during the teleport in
                d.probeDeathSeen = true;
            } else if (d.probeDeathSeen) {
                d.out.stillLife = 0; // set down, not yet under control
                if (standing)
                    d.probeStoodAt = at;
            }
            return false;
        }
        d.out.stillLife = std::min(at - d.probeStoodAt, d.options.stillCap);
        return g.death != 0 || d.out.stillLife >= d.options.stillCap;
    }

    void on_flip(int frame, void* user)
    {
        Driver& d = *static_cast<Driver*>(user);
        game::Game& g = *d.g;
        if (d.inPlay && !d.controlled) {
            // Play runs on without end where the hero never stands in the level asked for: the
            // saved game F3 started from was another's (a second run in the same folder wrote its
            // own in between), or the level never gives him ground.
            if (g.l != d.level) {
                std::fprintf(
                    stderr, "replay: play began in level %d, not %d (the saved game was changed)\n", g.l, d.level);
                throw Stop {};
            }
            if (++d.framesWaited > kFramesToStand)
                throw Stop {};
        }
        if (!d.inPlay || g.l != d.level)
            return;
        const bool standing = g.player_function == 0 && g.tele_sprite == 0 && g.respaun == 0 && g.ypos != -10000;
        if (!d.controlled && standing && g.go == 0) {
            d.controlled = true;
            d.controlFrame = frame;
            d.out.respawnPoints.push_back({ { g.old_level_X, g.old_level_Y }, g.oldX, g.oldY, 0 });
            if (!d.options.record)
                schedule(d, frame + 1);
            return;
        }
        if (!d.controlled)
            return;
        {
            const RespawnPoint now { { g.old_level_X, g.old_level_Y }, g.oldX, g.oldY, frame - d.controlFrame };
            auto& points = d.out.respawnPoints;
            if (std::none_of(points.begin(), points.end(), [&](const RespawnPoint& p) {
                    return p.room == now.room && p.x == now.x && p.y == now.y;
                }))
                points.push_back(now);
        }
        if (d.options.dieAt > 0 && probe_still_life(d, frame - d.controlFrame, standing))
            throw Stop {};
        if (!d.options.shots.empty()) {
            pl::FreePixmap(d.lastPicture);
            d.lastPicture = pl::GrabPixmap(0, 0, pl::GraphicsWidth(), pl::GraphicsHeight());
        }
        // The keys seen now were taken in before the previous frame ran.
        if (d.options.record && frame - 1 > d.controlFrame)
            d.options.recorded->push_back(held_keys());
        // A room counts once the hero stood in it (not the room the exit sequence switches to
        // in its last frame, nor one he only fell through).
        const Room here { g.level_x, g.level_y };
        // The hostiles of a room are taken from its cells when it is first seen, and again
        // when the hero first stands in it: a teleporter or pod names the new room a few frames
        // before its cells are read, so the first look may still see the room left.
        const bool stands = g.stop_prijok == 1 && g.player_function != 7 && g.ypos != -10000;
        const bool firstStand = stands && d.out.rooms.insert(here).second;
        if (stands)
            d.lastStood = here;
        if (firstStand && !d.options.shots.empty())
            save_shot(d, d.lastPicture, here, "");
        if (!d.hostiles.count(here) || firstStand) {
            std::vector<Hostile> list;
            for (int k = 1; k <= rooms::kCells; ++k)
                if (const int plane = hostile_plane(g.cells[k]))
                    list.push_back({ here, k, plane,
                        plane == 3       ? g.cells[k].f4
                            : plane == 2 ? g.cells[k].f3
                                         : g.cells[k].f5 });
            // What was met before he stood keeps its meeting where the cell still holds it.
            for (Hostile& h : list)
                for (const Hostile& seen : d.hostiles[here])
                    if (seen.met && seen.cell == h.cell && seen.value == h.value) {
                        h.met = true;
                        h.metAt = seen.metAt;
                    }
            d.hostiles[here] = std::move(list);
            // What each cell held, as the kills are judged by, is taken afresh for the same reason.
            if (firstStand)
                for (int k = 1; k <= rooms::kCells; ++k)
                    d.objects[{ here.first, here.second, k }] = g.cells[k].f4;
        }
        if (g.death != 0 && d.prevDeath == 0)
            ++d.out.deaths;
        d.prevDeath = g.death;
        for (int k = 1; k <= rooms::kCells; ++k) {
            const std::tuple<int, int, int> at { g.level_x, g.level_y, k };
            const int32_t object = d.objects.try_emplace(at, g.cells[k].f4).first->second;
            if (g.death == 0 && destroyed(g.cells[k], object))
                d.killed.insert(at);
            if (g.death == 0 && shot_away(g.cells[k], object))
                d.shotAway.insert(at);
        }
        meet_hostiles(d, frame - d.controlFrame);
        if (d.options.trace) {
            const int at = frame - d.controlFrame;
            const int line
                = at >= 1 && at <= static_cast<int>(d.stepAt.size()) ? d.stepAt[static_cast<size_t>(at - 1)] : 0;
            std::printf("%5d line %3d  room %d,%d  x %4d y %5d  pr %2d  pf %d tele %2d  chip %d energy %3d weapon %d"
                        "  death %d kills %zu\n",
                at, line, g.level_x, g.level_y, g.xpos, g.ypos, g.pr_time, g.player_function, g.tele_sprite, g.chip,
                g.weapon_energy, g.weapon, g.death, d.killed.size());
        }
        if (!d.options.record && frame > d.lastFrame + 400 + d.options.stillCap)
            throw Stop {}; // the script has run out long ago: the level was not left
    }

    void finish(Driver& d, Left left)
    {
        game::Game& g = *d.g;
        if (d.options.record && d.controlled && pl::test::Frame() > d.controlFrame)
            d.options.recorded->push_back(held_keys());
        d.out.level = d.level;
        d.out.controlled = d.controlled;
        d.out.left = left;
        d.out.nextLevel = left == Left::NextLevel ? g.l : -1;
        d.out.chips = g.chip;
        d.out.kills = static_cast<int>(d.killed.size());
        d.out.shotAway = static_cast<int>(d.shotAway.size());
        d.out.hostiles.clear();
        for (const auto& [room, list] : d.hostiles)
            if (d.out.rooms.count(room))
                d.out.hostiles.insert(d.out.hostiles.end(), list.begin(), list.end());
        d.out.respawnRoom = { g.old_level_X, g.old_level_Y };
        d.out.frames = d.controlled ? pl::test::Frame() - d.controlFrame : 0;
        if (d.lastPicture != 0) {
            save_shot(d, d.lastPicture, d.lastStood, "-end");
            pl::FreePixmap(d.lastPicture);
            d.lastPicture = 0;
        }
    }

} // namespace

bool parse(const std::string& text, Script& out, std::string& error)
{
    out = Script {};
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(n) + ": " + what;
            return false;
        };
        if (w[0] == "expect") {
            if (w.size() < 3)
                return fail("expect needs a value");
            Expect& e = out.expect;
            const std::string& what = w[1];
            if (what == "rooms") {
                for (size_t i = 2; i < w.size(); ++i) {
                    Room r;
                    if (!to_room(w[i], r))
                        return fail("a room is written x,y, not \"" + w[i] + "\"");
                    e.rooms.push_back(r);
                }
            } else if (what == "respawn") {
                if (w.size() != 4 || !to_number(w[2], e.respawnRoom.first) || !to_number(w[3], e.respawnRoom.second))
                    return fail("expect respawn takes the room's x and y");
                e.respawn = true;
            } else if (what == "chips" || what == "deaths" || what == "kills") {
                int v = 0;
                if (w.size() != 3 || !to_number(w[2], v) || v < 0)
                    return fail("expect " + what + " takes one number");
                (what == "chips" ? e.chips : what == "deaths" ? e.deaths : e.kills) = v;
            } else {
                return fail("nothing to expect named \"" + what + "\"");
            }
            continue;
        }
        if (w.size() != 2)
            return fail("a step is the keys held and a number of frames");
        Step s;
        s.line = n;
        if (w[0] != ".") {
            for (char c : w[0]) {
                if (!key_of(c))
                    return fail(std::string("no key named '") + c + "'");
                if (s.keys.find(c) != std::string::npos)
                    return fail(std::string("key '") + c + "' given twice");
                s.keys += c;
            }
        }
        if (!to_number(w[1], s.frames) || s.frames < 1)
            return fail("a step lasts one frame or more");
        out.steps.push_back(s);
    }
    return true;
}

std::string format(const std::vector<Step>& steps)
{
    std::string text;
    for (const Step& s : steps)
        text += (s.keys.empty() ? "." : s.keys) + " " + std::to_string(s.frames) + "\n";
    return text;
}

std::vector<Step> steps_from_frames(const std::vector<std::string>& frames)
{
    std::vector<Step> steps;
    for (const std::string& keys : frames) {
        if (!steps.empty() && steps.back().keys == keys)
            ++steps.back().frames;
        else
            steps.push_back({ keys, 1, 0 });
    }
    return steps;
}

Left expected_exit(int level) { return level == 7 || level == 12 ? Left::Ending : Left::NextLevel; }

std::vector<std::string> check(const Script& s, const Outcome& o)
{
    std::vector<std::string> fails;
    if (!o.controlled) {
        fails.push_back("the hero never stood in level " + std::to_string(o.level));
        return fails;
    }
    const Left want = expected_exit(o.level);
    if (o.left != want)
        fails.push_back(want == Left::Ending ? "the ending screen was not reached" : "the level was not left");
    const Expect& e = s.expect;
    if (e.chips >= 0 && o.chips < e.chips)
        fails.push_back("chips " + std::to_string(o.chips) + ", expected at least " + std::to_string(e.chips));
    for (const Room& r : e.rooms)
        if (!o.rooms.count(r))
            fails.push_back("room " + std::to_string(r.first) + "," + std::to_string(r.second) + " was not passed");
    if (e.deaths >= 0 && o.deaths != e.deaths)
        fails.push_back("deaths " + std::to_string(o.deaths) + ", expected " + std::to_string(e.deaths));
    if (e.kills >= 0 && o.kills < e.kills)
        fails.push_back("kills " + std::to_string(o.kills) + ", expected at least " + std::to_string(e.kills));
    if (e.respawn && o.respawnRoom != e.respawnRoom)
        fails.push_back("respawn room " + std::to_string(o.respawnRoom.first) + ","
            + std::to_string(o.respawnRoom.second) + ", expected " + std::to_string(e.respawnRoom.first) + ","
            + std::to_string(e.respawnRoom.second));
    return fails;
}

std::string describe(const Outcome& o)
{
    std::string s = "level " + std::to_string(o.level) + ": ";
    s += o.left == Left::Ending     ? "ending screen"
        : o.left == Left::NextLevel ? "next level " + std::to_string(o.nextLevel)
                                    : "not left";
    s += ", " + std::to_string(o.frames) + " frames, chips " + std::to_string(o.chips) + ", deaths "
        + std::to_string(o.deaths) + ", kills " + std::to_string(o.kills) + " (" + std::to_string(o.shotAway)
        + " shot away in all), respawn " + std::to_string(o.respawnRoom.first) + ","
        + std::to_string(o.respawnRoom.second) + ", rooms";
    for (const Room& r : o.rooms)
        s += " " + std::to_string(r.first) + "," + std::to_string(r.second);
    return s;
}

std::string respawn_name(const RespawnPoint& p, bool start)
{
    return std::string(start ? "the start, " : "") + "room (" + std::to_string(p.room.first) + ","
        + std::to_string(p.room.second) + ") x " + std::to_string(p.x) + " y " + std::to_string(p.y);
}

std::string hostile_name(const Hostile& h)
{
    std::string kind;
    const int32_t v = h.value;
    if (h.plane == 2)
        kind = "hazard tile";
    else if (h.plane == 4)
        kind = "timed hazard";
    else if (kinds::walker1_on_entry(v) || kinds::walker2(v) || kinds::walker3(v))
        kind = "walker";
    else if (kinds::flyer(v))
        kind = "flyer";
    else if (kinds::cycling_trap(v))
        kind = "trap";
    else if (kinds::fixed_gun(v) || kinds::vertical_gun(v))
        kind = "gun";
    else if (kinds::timed_emitter(v))
        kind = "emitter";
    else if (kinds::falling_block(v) || kinds::rising_block(v))
        kind = "block";
    else
        kind = "hazard";
    return kind + " " + std::to_string(v) + " row " + std::to_string(rooms::cellRow(h.cell)) + " column "
        + std::to_string(rooms::cellColumn(h.cell));
}

std::string hostiles_report(const Outcome& o)
{
    std::string s;
    Room room { -99999, -99999 };
    for (const Hostile& h : o.hostiles) {
        if (h.room != room) {
            room = h.room;
            s += (s.empty() ? "" : "\n") + std::string("  room ") + std::to_string(room.first) + ","
                + std::to_string(room.second) + ":";
        }
        s += " " + hostile_name(h) + (h.met ? " met at " + std::to_string(h.metAt) + ";" : " NOT MET;");
    }
    return s;
}

std::vector<Hostile> unmet(const Outcome& o, const std::set<std::tuple<int, int, int, int>>& excused)
{
    std::vector<Hostile> out;
    for (const Hostile& h : o.hostiles)
        if (!h.met
            && !excused.count({ h.room.first, h.room.second, rooms::cellColumn(h.cell), rooms::cellRow(h.cell) }))
            out.push_back(h);
    return out;
}

std::set<std::tuple<int, int, int, int>> excused_hostiles(const std::string& levelTextFolder)
{
    std::set<std::tuple<int, int, int, int>> out;
    namespace fs = std::filesystem;
    static const std::regex marker("//\\s*unmet\\s+([0-9]+)\\s+([0-9]+)\\s*:.*\\S.*");
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(levelTextFolder, ec)) {
        int32_t x = 0, y = 0;
        if (!rooms::parse_room_name(f.path().filename().string(), ".room", x, y))
            continue;
        std::ifstream in(f.path());
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::smatch u;
            if (std::regex_match(line, u, marker))
                out.insert({ x, y, std::stoi(u[1]), std::stoi(u[2]) });
        }
    }
    return out;
}

std::vector<Outcome> play(game::Game& g, const std::vector<std::pair<int, Script>>& levels, const Options& options)
{
    std::vector<Outcome> outcomes;
    if (levels.empty())
        return outcomes;
    Driver d;
    d.g = &g;
    d.options = options;
    size_t index = 0;
    auto begin_level = [&](size_t i) {
        d = Driver {};
        d.g = &g;
        d.options = options;
        d.level = levels[i].first;
        d.script = &levels[i].second;
    };
    begin_level(0);
    pl::test::OnFlip(on_flip, &d);
    bool titleSeen = false;
    try {
        game::start_up(g);
        game::Screen next = game::Screen::Loading;
        for (;;) {
            switch (next) {
            case game::Screen::Loading:
                next = game::loading_screen(g);
                break;
            case game::Screen::Title:
                if (titleSeen) { // back on the title: the game was left
                    finish(d, Left::No);
                    outcomes.push_back(d.out);
                    pl::test::OnFlip(nullptr, nullptr);
                    return outcomes;
                }
                titleSeen = true;
                // Written just before F3 reads it, so that another run in the folder has the
                // least time to put its own in between.
                if (options.titleKeys.empty() && title_key(d.level) == game::keys::F3)
                    write_start_save(d.level);
                if (options.titleKeys.empty())
                    pl::test::KeyPress(pl::test::Frame() + 1, title_key(d.level));
                for (size_t i = 0; i < options.titleKeys.size(); ++i)
                    pl::test::KeyPress(pl::test::Frame() + 1 + 5 * static_cast<int>(i), options.titleKeys[i]);
                next = game::title_screen(g);
                break;
            case game::Screen::Play: {
                // Each level is played on the same random draws wherever it was entered from:
                // the title, a saved game or the level before. A replay then plays alike alone
                // and in its episode, whatever the levels before it drew.
                pl::test::RestartRnd();
                d.inPlay = true;
                next = game::play(g);
                d.inPlay = false;
                const Left left = next == game::Screen::NextLevel ? Left::NextLevel
                    : next == game::Screen::Ending                ? Left::Ending
                                                                  : Left::No;
                finish(d, left);
                outcomes.push_back(d.out);
                if (left == Left::No || left == Left::Ending || index + 1 >= levels.size()
                    || g.l != levels[index + 1].first) {
                    pl::test::OnFlip(nullptr, nullptr);
                    return outcomes;
                }
                begin_level(++index);
                pl::test::KeyPress(pl::test::Frame() + 1, game::keys::Space);
                break;
            }
            case game::Screen::NextLevel:
                next = game::next_level_screen(g);
                break;
            case game::Screen::Ending:
                pl::test::OnFlip(nullptr, nullptr);
                return outcomes;
            }
        }
    } catch (const Stop&) {
    } catch (const pl::ProgramEnd&) {
    }
    pl::test::OnFlip(nullptr, nullptr);
    d.inPlay = false;
    finish(d, Left::No);
    outcomes.push_back(d.out);
    return outcomes;
}

int still_life(int level, const Script& s, const RespawnPoint& point, int cap)
{
    Script cut;
    int left = std::max(point.frame, 1);
    for (const Step& step : s.steps) {
        if (left <= 0)
            break;
        cut.steps.push_back(step);
        cut.steps.back().frames = std::min(step.frames, left);
        left -= step.frames;
    }
    Options options;
    options.dieAt = std::max(point.frame, 1);
    options.stillCap = cap;
    auto g = std::make_unique<game::Game>();
    const auto outcomes = play(*g, { { level, cut } }, options);
    return outcomes.empty() ? -1 : outcomes.back().stillLife;
}

} // namespace replay
