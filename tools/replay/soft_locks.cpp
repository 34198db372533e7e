// The soft-lock search: the hero is put into the level as a fresh game puts him there, and from
// every standing place he gets to, each move a player has (a step or a turn either way, a jump
// up, left or right, Down on an exit or a teleporter) is played frame by frame with the game's
// own frame step until he stands again. Only the drawing steps do nothing, and the rooms and
// their room states are kept here: the rooms as read once, with the hostiles taken out, and the
// room states in memory, written and reset where the game's room step writes and resets its
// files. A move that kills him goes on to the respawn; one that kills him is tried again after a
// wait, for hazards that come and go. The walkers, flyers, guns, emitters, falling or rising
// blocks and the barriers a shot destroys are taken out of the rooms (the hero can meet them or
// not; the way must be there without them); everything else that kills by touch stays.
//
// A place is sound when some way from it ends at the open exit with the chips the exit needs.
#include "soft_lock_search.h"

#include "game/base/keys.h"
#include "game/rooms/level_rules.h"
#include "game/rooms/object_kinds.h"
#include "game/rooms/room_steps.h"
#include "game/rooms/state_folder.h"
#include "game/shell/frame_loop.h"
#include "game/shell/screens.h"
#include "game/state/game.h"
#include "platform/platform.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <deque>
#include <memory>
#include <set>
#include <unordered_map>

namespace soundness {

using game::Game;

// What the room-state files hold for one room.
struct RoomState {
    std::array<int32_t, rooms::kCells + 1> s1 {}, s2 {}, s3 {};
};

// The game and its room states: everything a move changes.
struct SoftLockSearch::Sim {
    std::unique_ptr<Game> g;
    std::map<Room, RoomState> states;

    Sim copy() const { return { std::make_unique<Game>(*g), states }; }
};

namespace {
    using Sim = SoftLockSearch::Sim;

    // Deadly objects a shot destroys, the blades and fire pits that bar a low passage until the
    // hero shoots them away (the weapon lies on the way before them). A fire pit bars the way
    // only where it stands on a floor: fire over open cells or the room's bottom edge is a pit
    // that kills whoever falls in, and stays.
    bool shot_barrier(const rooms::CellRecord& cells, int k)
    {
        const int32_t object = cells[static_cast<size_t>(k)].f4;
        if (kinds::blade(object))
            return true;
        if (!kinds::fire_pit(object))
            return false;
        const int below = k + rooms::kColumns;
        return below <= rooms::kCells && kinds::solid(cells[static_cast<size_t>(below)].f);
    }

    // The enemies that move and shoot, taken out of the rooms for the search.
    bool hostile(int32_t object)
    {
        return kinds::walker1_on_entry(object) || kinds::flyer(object) || kinds::walker2(object)
            || kinds::walker3(object) || kinds::fixed_gun(object) || kinds::vertical_gun(object)
            || kinds::timed_emitter(object) || kinds::falling_block(object) || kinds::rising_block(object);
    }

    // What the search takes out of a room: the hostiles and the barriers shot away.
    void take_out_hostiles(rooms::CellRecord& cells)
    {
        std::vector<int> out;
        for (int k = 1; k <= rooms::kCells; ++k)
            if (hostile(cells[static_cast<size_t>(k)].f4) || shot_barrier(cells, k))
                out.push_back(k);
        for (int k : out)
            cells[static_cast<size_t>(k)].f4 = 0;
    }

    struct Chip {
        Room room;
        int cell;
    };

    struct World {
        Level level; // hostiles taken out
        std::vector<Chip> chips; // every chip item of the level, in room order
    };

    // The keys a move's letters hold.
    struct KeyName {
        char letter;
        int key;
    };
    constexpr KeyName kKeys[] = { { 'L', game::keys::Left }, { 'R', game::keys::Right }, { 'U', game::keys::Up },
        { 'D', game::keys::Down }, { 'H', game::keys::Home }, { 'P', game::keys::PageUp } };

    // Holds the keys named and lets go of the others, from the next look at the keys on.
    void hold(const char* keys)
    {
        const int now = pl::test::Frame();
        for (const KeyName& k : kKeys) {
            bool held = false;
            for (const char* c = keys; *c; ++c)
                held = held || *c == k.letter;
            if (held)
                pl::test::KeyDownAt(now, k.key);
            else
                pl::test::KeyUpAt(now, k.key);
        }
    }

    void store(Sim& s)
    {
        RoomState& st = s.states[{ s.g->level_x, s.g->level_y }];
        for (int k = 1; k <= rooms::kCells; ++k) {
            st.s1[k] = s.g->cells[k].zatichka;
            st.s2[k] = s.g->cells[k].zatichka2;
            st.s3[k] = s.g->cells[k].zatichka3;
        }
    }

    // The resets of the room-state files, on the states in memory (the cells keep their values).
    void reset(Sim& s)
    {
        Game& g = *s.g;
        for (auto& [room, st] : s.states) {
            if (room.first < 0 || room.first > roomstate::kResetMaxX || room.second < 0
                || room.second > roomstate::kResetMaxY)
                continue;
            if (g.zatichka == 1) {
                st.s1.fill(0);
                st.s3.fill(0);
            }
            if (g.zatichka_2 == 1)
                st.s2.fill(0);
        }
        g.zatichka = 0;
        g.zatichka_2 = 0;
    }

    // The room loader on the rooms read once and the room states in memory.
    void load(Sim& s, const World& w)
    {
        Game& g = *s.g;
        if (g.Load != 1)
            return;
        g.Load = 0;
        const auto room = w.level.rooms.find({ g.level_x, g.level_y });
        if (room == w.level.rooms.end())
            return; // a missing room keeps the room in memory
        const auto state = s.states.find({ g.level_x, g.level_y });
        for (int k = 1; k <= rooms::kCells; ++k) {
            rooms::Cell& c = g.cells[k];
            const rooms::Cell& from = room->second[k];
            c.f = from.f;
            c.f3 = from.f3;
            c.f4 = from.f4;
            c.t_y1 = from.t_y1;
            c.t_y2 = from.t_y2;
            c.f5 = from.f5;
            c.xs = from.xs;
            c.f4_time2 = from.f4_time2;
            c.zatichka = state == s.states.end() ? 0 : state->second.s1[k];
            c.zatichka2 = state == s.states.end() ? 0 : state->second.s2[k];
            c.zatichka3 = state == s.states.end() ? 0 : state->second.s3[k];
        }
    }

    bool standing(const Game& g)
    {
        return g.player_function == 0 && g.pr_time == 0 && g.tele_sprite == 0 && g.death == 0 && g.block == 0
            && g.respaun == 0 && g.stop_prijok == 1 && g.block_teleport == 0;
    }

    // ---- places

    // What makes two standing places the same for the moves that follow: where he stands and
    // faces, what stops his walk, his drift. The respawn point is not part of it either: it
    // changes no move but a death's, so the checkpoint a move touches goes with the move, and a
    // death leads to the respawn of the point held then. (The walls that stop a turn
    // from running on into a step count only while a key is held through the turn, which no
    // move here does.) The chips are not part of it: they change no
    // move, so the moves are played once for a place and the chips each one takes go with it.
    struct Key {
        std::array<int32_t, 16> v {};
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const
        {
            uint64_t h = 0xcbf29ce484222325ull;
            for (int32_t x : k.v)
                h = (h ^ static_cast<uint32_t>(x)) * 0x100000001B3ull;
            return static_cast<size_t>(h);
        }
    };

    Key key_of(const Sim& s)
    {
        const Game& g = *s.g;
        Key k;
        k.v = { g.level_x, g.level_y, g.xpos, g.ypos, g.playerRazworot, g.block_left, g.block_right, 0, 0,
            g.xpos_prijok, g.end_level, 0, 0, 0, 0, 0 };
        return k;
    }

    // Chips taken during a move: all of them are put back before it, and the exit is kept open
    // (three chips held) so that every exit shows; the chips a player must hold are counted
    // along the ways afterwards.
    void put_chips_back(Sim& s, const World& w)
    {
        const Room here { s.g->level_x, s.g->level_y };
        for (const Chip& c : w.chips) {
            if (c.room == here)
                s.g->cells[c.cell].zatichka2 = 0;
            else if (const auto st = s.states.find(c.room); st != s.states.end())
                st->second.s2[c.cell] = 0;
        }
        s.g->chip = rooms::kChipsNeeded;
    }

    uint64_t chips_taken(const Sim& s, const World& w)
    {
        uint64_t mask = 0;
        const Room here { s.g->level_x, s.g->level_y };
        for (size_t i = 0; i < w.chips.size() && i < 64; ++i) {
            const Chip& c = w.chips[i];
            int32_t taken = 0;
            if (c.room == here)
                taken = s.g->cells[c.cell].zatichka2;
            else if (const auto st = s.states.find(c.room); st != s.states.end())
                taken = st->second.s2[c.cell];
            if (taken != 0)
                mask |= uint64_t { 1 } << i;
        }
        return mask;
    }

    struct Edge {
        int to; // the place; for a death, the respawn decides
        uint64_t chips; // taken on the way
        int respawn = -1; // the respawn point a checkpoint on the way set, -1 none
        bool died = false;
    };

    // While a move is played the respawn point reads "none", so that any checkpoint the hero
    // touches shows by setting it.
    constexpr int32_t kNoPoint = -2147483647;
    using Point = std::array<int32_t, 4>;
    Point point_of(const Game& g) { return { g.old_level_X, g.old_level_Y, g.oldX, g.oldY }; }
    void set_point(Game& g, const Point& p)
    {
        g.old_level_X = p[0];
        g.old_level_Y = p[1];
        g.oldX = p[2];
        g.oldY = p[3];
    }

    struct Place {
        Key key;
        std::unique_ptr<Sim> sim; // until its moves are played
        std::vector<Edge> next; // where the moves lead
        uint64_t finishes = 0; // bit 0: a move from here leaves the level by its exit; the chips taken on the way above
        bool exits = false;
        bool openExit = false; // the exit taken stands open without chips
        int from = -1; // the place and move it was first reached by
        int move = -1;
        bool lost = false; // not a standing place: the hero never stood again
    };

    struct Where {
        Room room;
        int row, column; // the cell the hero's feet stand in
    };
    Where where(const Key& k)
    {
        const int x = k.v[2] + 24, feet = k.v[3] + 83;
        return { { k.v[0], k.v[1] }, feet < 0 ? 0 : feet / rooms::kCellSize + 1, x < 0 ? 0 : x / rooms::kCellSize + 1 };
    }

    std::string cell_name(int row, int column)
    {
        return "row " + std::to_string(row) + " column " + std::to_string(column);
    }

    std::string place_name(const Key& k)
    {
        const Where w = where(k);
        return room_name(w.room) + " " + cell_name(w.row, w.column) + " (x " + std::to_string(k.v[2]) + " y "
            + std::to_string(k.v[3]) + ")";
    }

    std::string chip_name(const Chip& c)
    {
        return room_name(c.room) + " " + cell_name(rooms::cellRow(c.cell), rooms::cellColumn(c.cell));
    }

    World world_of(int number)
    {
        World w;
        w.level = read_level(".", number);
        for (auto& [room, cells] : w.level.rooms) {
            take_out_hostiles(cells);
            for (int k = 1; k <= rooms::kCells; ++k) {
                if (kinds::chip_item(cells[k].f3))
                    w.chips.push_back({ room, k });
            }
        }
        return w;
    }

} // namespace

struct SoftLockSearch::Move {
    const char* keys;
    const char* name;
};

namespace {
    constexpr SoftLockSearch::Move kMoves[] = { { "L", "a step or turn left" }, { "R", "a step or turn right" },
        { "U", "a jump up" }, { "H", "a jump left" }, { "P", "a jump right" }, { "D", "Down" } };
    constexpr int kWaits[] = { 0, 11, 23, 39 }; // frames stood still before a move that killed
    constexpr int kMoveFrames = 160; // a move after which the hero has not stood again is lost

    // How a move ended: at a standing place, out of the level by its exit, in a death, or nowhere.
    enum class Outcome { Stands, Finished, Died, Lost, Missing, Nothing };

    // The ways with the chips: a state is a place with the chips taken so far.
    struct State {
        int place;
        int point; // the respawn point held
        uint64_t chips;
        bool operator==(const State&) const = default;
    };
    struct StateHash {
        size_t operator()(const State& s) const
        {
            return std::hash<uint64_t>()(
                (s.chips * 1000003ull + static_cast<uint64_t>(s.place)) * 131ull + static_cast<uint64_t>(s.point));
        }
    };
} // namespace

struct SoftLockSearch::Played {
    Outcome outcome = Outcome::Lost;
    uint64_t chips = 0;
    Sim sim;
};

struct SoftLockSearch::Data {
    int level = 0;
    SearchOptions options;
    SearchResult result;
    World w;
    Sim start { std::make_unique<Game>(), {} };
    Sim* playing = nullptr; // the game whose frame is being played
    game::FrameSteps steps;

    std::vector<Place> places;
    std::unordered_map<Key, int, KeyHash> index;
    std::deque<int> queue;
    std::vector<Point> points; // the respawn points met: the start point, then the checkpoints
    const Point none { kNoPoint, kNoPoint, kNoPoint, kNoPoint };
    uint64_t startChips = 0;
    // A death ends where the respawn of its respawn point puts the hero: played out once for
    // each respawn point.
    std::vector<int> respawnPlace; // by respawn point: where its respawn puts the hero
    std::unique_ptr<Sim> dying; // a hero dying, to play the respawns from
    std::unordered_map<Key, std::vector<Edge>, KeyHash> jumped; // the edges of each jump played

    int point_index(const Point& p)
    {
        const auto it = std::find(points.begin(), points.end(), p);
        if (it != points.end())
            return static_cast<int>(it - points.begin());
        points.push_back(p);
        return static_cast<int>(points.size()) - 1;
    }
};

SoftLockSearch::SoftLockSearch(int level, const SearchOptions& options)
    : d_(std::make_unique<Data>())
{
    d_->level = level;
    d_->options = options;
    d_->w = world_of(level);
    // The game's frame without its drawing, on the rooms read here and the room states kept here.
    Data& d = *d_;
    const game::RoomStates states {
        [&d](Game&) {
            store(*d.playing);
            d.playing->g->save2 = 0;
        },
        [&d](Game&) { reset(*d.playing); },
    };
    d.steps = game::without_drawing();
    d.steps.room_step = [states](Game& g) { return game::room_step(g, states); };
    d.steps.room_step_after_capture = [states](Game& g) { game::room_step_after_capture(g, states); };
    d.steps.room_loader = [&d](Game&) { load(*d.playing, d.w); };
}

SoftLockSearch::~SoftLockSearch() = default;

game::Game& SoftLockSearch::game() { return *d_->start.g; }

SoftLockSearch::End SoftLockSearch::frame(const char* keys) { return frame(d_->start, keys); }

SoftLockSearch::End SoftLockSearch::frame(Sim& s, const char* keys)
{
    hold(keys);
    d_->playing = &s;
    switch (game::frame_step(*s.g, d_->steps)) {
    case game::FrameEnd::Respawn:
        return End::Respawn;
    case game::FrameEnd::NextLevel:
    case game::FrameEnd::Ending:
        return End::Finished;
    case game::FrameEnd::Present:
        break;
    }
    return End::Go;
}

bool SoftLockSearch::start()
{
    // The program's start-up, then what a new game from the title does: every room-state family
    // afresh, the level's start point, the level start of the loading screen; then the frames of
    // the hero's arrival until he stands under control.
    Game& g = *d_->start.g;
    game::start_up(g);
    pl::test::ClearScript();
    hold("");
    g.sound = 0;
    g.knopki = 0;
    g.scroll = 0;
    g.alpha2 = 0;
    g.zatichka = 1;
    g.zatichka_2 = 1;
    g.chip = 0;
    g.l = d_->level;
    game::start_point(g);
    game::level_start(g);
    g.known_zero1.forget_all();
    g.known_zero2.forget_all();
    g.known_zero3.forget_all();
    g.known_zero1.watch.reset();
    g.known_zero2.watch.reset();
    g.known_zero3.watch.reset();
    bool hostilesOut = false;
    bool started = false;
    for (int i = 0; i < 400 && !started; ++i) {
        if (frame(d_->start, "") != End::Go)
            break;
        if (!hostilesOut && g.new_xy == 0) {
            // The start room as read, its hostiles taken out like those of every room.
            take_out_hostiles(g.cells);
            for (int k = 1; k <= rooms::kCells; ++k) {
                g.cells[k].px = 1700;
                g.cells[k].px_go = 0;
            }
            hostilesOut = true;
        }
        started = g.l == d_->level && standing(g) && g.ypos != -10000;
    }
    d_->result.started = started;
    return started;
}

int SoftLockSearch::place_of(Sim&& s, int from, int move)
{
    Data& d = *d_;
    const Key k = key_of(s);
    if (const auto it = d.index.find(k); it != d.index.end())
        return it->second;
    const int id = static_cast<int>(d.places.size());
    Place p;
    p.key = k;
    p.sim = std::make_unique<Sim>(std::move(s));
    p.from = from;
    p.move = move;
    d.places.push_back(std::move(p));
    d.index.emplace(k, id);
    d.queue.push_back(id);
    return id;
}

int SoftLockSearch::lost_place(const Sim& s, int from, int move)
{
    Place lost;
    lost.key = key_of(s);
    lost.from = from;
    lost.move = move;
    lost.lost = true;
    d_->places.push_back(std::move(lost));
    return static_cast<int>(d_->places.size()) - 1;
}

SoftLockSearch::Played SoftLockSearch::play(const Sim& from, const Move& m, int wait, bool throughDeath)
{
    const World& w = d_->w;
    Played p { Outcome::Lost, 0, from.copy() };
    const Key before = key_of(p.sim);
    bool died = false;
    for (int i = -wait; i < kMoveFrames; ++i) {
        ++d_->result.frames;
        const End e = frame(p.sim, i == 0 ? m.keys : "");
        if (e == End::Finished) {
            p.outcome = Outcome::Finished;
            break;
        }
        if (p.sim.g->death != 0) {
            died = true;
            if (!throughDeath) {
                p.outcome = Outcome::Died;
                break;
            }
        }
        // A room that has no file keeps the cells of the room left: the hero walks on in a
        // copy of it, room after room. The seams name such an edge; here the move ends.
        // (The exit's teleport sequence switches the row in its last frames: not a room.)
        if (p.sim.g->player_function != 7 && !w.level.rooms.count({ p.sim.g->level_x, p.sim.g->level_y })) {
            p.outcome = Outcome::Missing;
            break;
        }
        if (i >= 0 && e == End::Go && standing(*p.sim.g)) {
            p.outcome = i == 0 && !died && wait == 0 && key_of(p.sim) == before ? Outcome::Nothing : Outcome::Stands;
            break;
        }
    }
    p.chips = chips_taken(p.sim, w);
    return p;
}

int SoftLockSearch::respawn(size_t point)
{
    Data& d = *d_;
    Sim sim = d.dying->copy();
    set_point(*sim.g, d.points[point]);
    for (int i = 0; i < kMoveFrames; ++i) {
        ++d.result.frames;
        if (frame(sim, "") == End::Go && standing(*sim.g)) {
            put_chips_back(sim, d.w);
            set_point(*sim.g, d.none);
            return place_of(std::move(sim), -1, -1);
        }
    }
    return lost_place(sim, -1, -1);
}

void SoftLockSearch::explore()
{
    Data& d = *d_;
    const World& w = d.w;
    d.point_index(point_of(*d.start.g));
    set_point(*d.start.g, d.none);
    d.startChips = chips_taken(d.start, w);
    put_chips_back(d.start, w);
    place_of(d.start.copy(), -1, -1);

    for (;;) {
        // The respawn of every point met so far, once there is a dying hero to play it from.
        while (d.queue.empty() && d.dying && d.respawnPlace.size() < d.points.size())
            d.respawnPlace.push_back(respawn(d.respawnPlace.size()));
        if (d.queue.empty())
            break;
        if (d.result.places >= d.options.maxPlaces) {
            d.result.complete = false;
            break;
        }
        const int id = d.queue.front();
        d.queue.pop_front();
        ++d.result.places;
        std::unique_ptr<Sim> sim = std::move(d.places[static_cast<size_t>(id)].sim);
        if (d.options.verbose)
            std::printf("place %d: %s\n", id, place_name(d.places[static_cast<size_t>(id)].key).c_str());
        for (int m = 0; m < static_cast<int>(std::size(kMoves)); ++m) {
            // A jump to either side turns the hero that way at once and lands him with his
            // walls forgotten: where it leads does not depend on his facing, walls or drift
            // before it; a jump up keeps his facing. Such a jump is played once for all of them.
            Key jump = d.places[static_cast<size_t>(id)].key;
            const bool jumps = kMoves[m].keys[0] == 'H' || kMoves[m].keys[0] == 'P' || kMoves[m].keys[0] == 'U';
            if (jumps) {
                jump.v[15] = m;
                if (kMoves[m].keys[0] != 'U')
                    jump.v[4] = 0;
                for (int f = 5; f <= 9; ++f)
                    jump.v[static_cast<size_t>(f)] = 0;
                if (const auto known = d.jumped.find(jump); known != d.jumped.end()) {
                    d.places[static_cast<size_t>(id)].next.insert(
                        d.places[static_cast<size_t>(id)].next.end(), known->second.begin(), known->second.end());
                    continue;
                }
            }
            const size_t firstEdge = d.places[static_cast<size_t>(id)].next.size();
            for (const int wait : kWaits) {
                Played p = play(*sim, kMoves[m], wait, false);
                if (p.outcome == Outcome::Finished) {
                    Place& here = d.places[static_cast<size_t>(id)];
                    here.exits = true;
                    here.finishes = p.chips;
                    // Is it an exit placed open? The same move again with no chip held and the
                    // room's closed exits as the room file has them.
                    Sim probe = sim->copy();
                    probe.g->chip = 0;
                    if (const auto room = w.level.rooms.find({ probe.g->level_x, probe.g->level_y });
                        room != w.level.rooms.end())
                        for (int k = 1; k <= rooms::kCells; ++k)
                            if (kinds::open_exit(probe.g->cells[k].f3) && !kinds::open_exit(room->second[k].f3))
                                probe.g->cells[k].f3 = room->second[k].f3;
                    here.openExit = play(probe, kMoves[m], wait, false).outcome == Outcome::Finished;
                    break;
                }
                if (p.outcome == Outcome::Nothing)
                    break;
                int to = -1;
                const Point set = point_of(*p.sim.g);
                const int respawn = set == d.none ? -1 : d.point_index(set);
                if (p.outcome == Outcome::Died) {
                    if (!d.dying)
                        d.dying = std::make_unique<Sim>(p.sim.copy());
                } else if (p.outcome == Outcome::Lost || p.outcome == Outcome::Missing) {
                    to = lost_place(p.sim, id, m); // not a place to stand: it leads nowhere
                } else {
                    put_chips_back(p.sim, w);
                    set_point(*p.sim.g, d.none);
                    to = place_of(std::move(p.sim), id, m);
                }
                d.places[static_cast<size_t>(id)].next.push_back({ to, p.chips, respawn, p.outcome == Outcome::Died });
                if (p.outcome != Outcome::Died)
                    break; // a move that did not kill needs no wait before it
            }
            if (jumps)
                d.jumped.emplace(jump,
                    std::vector<Edge>(d.places[static_cast<size_t>(id)].next.begin() + static_cast<long>(firstEdge),
                        d.places[static_cast<size_t>(id)].next.end()));
        }
    }
}

void SoftLockSearch::chips_left()
{
    Data& d = *d_;
    // The ways with the chips: a state is a place with the chips taken so far. Every state the
    // hero can get into from the start is found, then those from which a way ends at the exit
    // holding three chips.
    std::vector<State> states;
    std::unordered_map<State, int, StateHash> stateIndex;
    std::vector<std::vector<int>> forward;
    auto state_of = [&](State s, std::deque<int>& q) {
        if (const auto it = stateIndex.find(s); it != stateIndex.end())
            return it->second;
        const int id = static_cast<int>(states.size());
        states.push_back(s);
        forward.emplace_back();
        stateIndex.emplace(s, id);
        q.push_back(id);
        return id;
    };
    {
        std::deque<int> q;
        state_of({ 0, 0, d.startChips }, q);
        while (!q.empty()) {
            const int i = q.front();
            q.pop_front();
            const State s = states[static_cast<size_t>(i)];
            for (const Edge& e : d.places[static_cast<size_t>(s.place)].next) {
                const int point = e.respawn >= 0 ? e.respawn : s.point;
                const int place = e.died ? d.respawnPlace[static_cast<size_t>(point)] : e.to;
                const int to = state_of({ place, point, s.chips | e.chips }, q);
                forward[static_cast<size_t>(i)].push_back(to);
            }
        }
    }
    std::vector<char> good(states.size(), 0);
    {
        std::vector<std::vector<int>> back(states.size());
        for (size_t i = 0; i < states.size(); ++i)
            for (int n : forward[i])
                back[static_cast<size_t>(n)].push_back(static_cast<int>(i));
        std::deque<int> q;
        for (size_t i = 0; i < states.size(); ++i) {
            const Place& p = d.places[static_cast<size_t>(states[i].place)];
            if (p.exits && (p.openExit || std::popcount(states[i].chips | p.finishes) >= rooms::kChipsNeeded)) {
                good[i] = 1;
                q.push_back(static_cast<int>(i));
            }
        }
        while (!q.empty()) {
            const int i = q.front();
            q.pop_front();
            for (int b : back[static_cast<size_t>(i)])
                if (!good[static_cast<size_t>(b)]) {
                    good[static_cast<size_t>(b)] = 1;
                    q.push_back(b);
                }
        }
    }
    for (char g : good)
        d.result.finishing += g;

    // The states from which the level cannot be finished, one finding for each room and chips
    // taken, with the cells he stands on there, the way in and what he can no longer reach.
    std::map<std::tuple<int, int, uint64_t, bool>, std::vector<int>> groups;
    for (size_t i = 0; i < states.size(); ++i) {
        if (good[i])
            continue;
        const Place& p = d.places[static_cast<size_t>(states[i].place)];
        groups[{ p.key.v[0], p.key.v[1], states[i].chips, p.lost }].push_back(static_cast<int>(i));
    }
    struct Merged {
        std::set<int> held;
        int places = 0;
        std::string way;
    };
    std::map<std::pair<Room, std::string>, Merged> findings;
    for (const auto& [what, members] : groups) {
        const State first = states[static_cast<size_t>(members.front())];
        const Place& firstPlace = d.places[static_cast<size_t>(first.place)];
        // The chips still to be had from here, and whether an exit can be reached at all.
        uint64_t reach = first.chips;
        bool exitThere = false, openExitThere = false;
        {
            std::vector<char> seen(states.size(), 0);
            std::deque<int> q { members.front() };
            seen[static_cast<size_t>(members.front())] = 1;
            while (!q.empty()) {
                const int i = q.front();
                q.pop_front();
                reach |= states[static_cast<size_t>(i)].chips;
                const Place& at = d.places[static_cast<size_t>(states[static_cast<size_t>(i)].place)];
                exitThere = exitThere || at.exits;
                openExitThere = openExitThere || at.openExit;
                for (int n : forward[static_cast<size_t>(i)])
                    if (!seen[static_cast<size_t>(n)]) {
                        seen[static_cast<size_t>(n)] = 1;
                        q.push_back(n);
                    }
            }
        }
        const int held = std::popcount(first.chips);
        std::string missing;
        int missingCount = 0;
        for (size_t c = 0; c < d.w.chips.size() && c < 64; ++c) {
            const uint64_t bit = uint64_t { 1 } << c;
            if (!(reach & bit)) {
                missing += (missing.empty() ? "" : ", ") + chip_name(d.w.chips[c]);
                ++missingCount;
            }
        }
        std::string lacks;
        if (std::popcount(reach) < rooms::kChipsNeeded && !openExitThere)
            lacks = std::string("cannot reach the chip") + (missingCount > 1 ? "s" : "") + " of " + missing;
        else if (!exitThere)
            lacks = "cannot reach the exit";
        else
            lacks = "cannot reach the exit after the chips";
        int rowLo = 99, rowHi = 0, colLo = 99, colHi = 0;
        for (int i : members) {
            const Where at = where(d.places[static_cast<size_t>(states[static_cast<size_t>(i)].place)].key);
            rowLo = std::min(rowLo, at.row);
            rowHi = std::max(rowHi, at.row);
            colLo = std::min(colLo, at.column);
            colHi = std::max(colHi, at.column);
        }
        // The way in: a move from a state that could still finish.
        std::string way;
        for (size_t i = 0; i < states.size() && way.empty(); ++i) {
            if (!good[i])
                continue;
            for (int n : forward[i])
                if (std::find(members.begin(), members.end(), n) != members.end()) {
                    const Place& to = d.places[static_cast<size_t>(states[static_cast<size_t>(n)].place)];
                    const Place& from = d.places[static_cast<size_t>(states[i].place)];
                    int move = -1;
                    for (size_t e = 0; e < from.next.size(); ++e)
                        if (from.next[e].to == states[static_cast<size_t>(n)].place)
                            move = to.from == states[i].place ? to.move : -1;
                    way = ", reached by " + std::string(move >= 0 ? kMoves[move].name : "a move") + " from "
                        + place_name(from.key);
                    break;
                }
        }
        const Room room { std::get<0>(what), std::get<1>(what) };
        const auto span = [](const char* what, int lo, int hi) {
            return lo == hi ? std::string(what) + " " + std::to_string(lo)
                            : std::string(what) + "s " + std::to_string(lo) + "-" + std::to_string(hi);
        };
        std::string place;
        if (!std::get<3>(what))
            place = span("row", rowLo, rowHi) + " " + span("column", colLo, colHi);
        else if (!d.w.level.rooms.count(room))
            place = "the hero goes into this room, which does not exist (at " + place_name(firstPlace.key) + ")";
        else
            place = "the hero never stands again (last at " + place_name(firstPlace.key) + ")";
        auto& merged = findings[{ room, place + ": " + lacks }];
        merged.held.insert(held);
        merged.places += static_cast<int>(members.size());
        if (merged.way.empty())
            merged.way = way;
    }
    // Findings that differ only in the chips held are one.
    for (const auto& [what, f] : findings) {
        std::string held;
        for (int h : f.held)
            held += (held.empty() ? "" : " or ") + std::to_string(h);
        d.result.findings.push_back({ what.first,
            "level " + std::to_string(d.level) + " " + room_name(what.first) + " " + what.second + ", with " + held
                + " chips taken (" + std::to_string(f.places) + " places)" + f.way });
    }
}

SearchResult SoftLockSearch::run()
{
    Data& d = *d_;
    if (!start()) {
        d.result.findings.push_back({ {}, "level " + std::to_string(d.level) + ": the hero never stood in the level" });
        return d.result;
    }
    explore();
    if (!d.result.complete) {
        d.result.findings.push_back({ {},
            "level " + std::to_string(d.level) + ": the search stopped after " + std::to_string(d.result.places)
                + " places; its findings are not complete" });
        return d.result;
    }
    chips_left();
    return d.result;
}

SearchResult soft_locks(int level, const SearchOptions& options) { return SoftLockSearch(level, options).run(); }

} // namespace soundness
