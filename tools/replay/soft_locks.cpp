// The soft-lock search: the hero is put into the level as a fresh game puts him there, and from
// every standing place he gets to, each move a player has (a step or a turn either way, a jump
// up, left or right, Down on an exit or a teleporter) is played with the game's own frame steps
// until he stands again: the room step with its exits and level rules, the jump step, the room
// loading and room-entry set-up, the cell pass with its floors, walls, hazards, checkpoints,
// exits, teleporters and pick-ups, and the hero's control, teleport, death and respawn. A move
// that kills him goes on to the respawn; one that kills him is tried again after a wait, for
// hazards that come and go. The walkers, flyers, guns, emitters, falling or rising blocks and
// the barriers a shot destroys are taken out of the rooms (the hero can meet them or not; the
// way must be there without them); everything else that kills by touch stays.
//
// A place is sound when some way from it ends at the open exit. The drawing steps of the frame
// do nothing to the rules and are left out; the room-state files are kept in memory (the game's
// room step still writes them, into the run folder's room-state folders).
#include "soundness.h"

#include "game/cells/cell_steps.h"
#include "game/hero/hero_rules.h"
#include "game/rooms/object_kinds.h"
#include "game/rooms/room_steps.h"
#include "game/rooms/state_folder.h"
#include "game/shell/screens.h"
#include "game/state/game.h"
#include "platform/core.h"
#include "platform/platform.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <deque>
#include <memory>
#include <set>
#include <unordered_map>

namespace soundness {

namespace {

    using game::Game;

    // What the room-state files hold for one room.
    struct RoomState {
        std::array<int32_t, rooms::kCells + 1> s1 {}, s2 {}, s3 {};
    };

    // The game and its room-state files: everything a move changes.
    struct Sim {
        std::unique_ptr<Game> g;
        std::map<Room, RoomState> states;

        Sim copy() const { return { std::make_unique<Game>(*g), states }; }
    };

    // Deadly objects a shot destroys, the blades and fire pits that bar a low passage until the
    // hero shoots them away (the weapon lies on the way before them). A fire pit bars the way
    // only where it stands on a floor: fire over open cells or the room's bottom edge is a pit
    // that kills whoever falls in, and stays.
    bool shot_barrier(const rooms::CellRecord& cells, int k)
    {
        const int32_t object = cells[static_cast<size_t>(k)].f4;
        if (object >= 89 && object <= 96)
            return true;
        if (object < 181 || object > 187)
            return false;
        const int below = k + rooms::kColumns;
        return below <= rooms::kCells && cells[static_cast<size_t>(below)].f < 128;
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

    // ---- one frame, the game's steps in the game's order (drawing left out)

    enum class End { Go, Respawn, Finished };

    constexpr int kKeyDown = 40;
    struct KeyName {
        char letter;
        int key;
    };
    constexpr KeyName kKeys[] = { { 'L', 37 }, { 'R', 39 }, { 'U', 38 }, { 'D', 40 }, { 'H', 36 }, { 'P', 33 } };

    void hold(const char* keys)
    {
        auto& in = pl::core::input();
        for (const KeyName& k : kKeys) {
            bool down = false;
            for (const char* c = keys; *c; ++c)
                down = down || *c == k.letter;
            in.keyDown[static_cast<size_t>(k.key)] = down;
        }
    }

    void store(Sim& s, const Room& room)
    {
        RoomState& st = s.states[room];
        for (int k = 1; k <= rooms::kCells; ++k) {
            st.s1[k] = s.g->cells[k].zatichka;
            st.s2[k] = s.g->cells[k].zatichka2;
            st.s3[k] = s.g->cells[k].zatichka3;
        }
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

    End frame(Sim& s, const World& w, const char* keys)
    {
        Game& g = *s.g;
        hold(keys);
        g.ttime += 1;
        if (g.ttime > 3)
            g.ttime = 0;
        g.time += 1;
        g.stop_prijok = 0;

        // Room step: what its writer would put into the room-state files is kept here, before
        // and after the step (an exit writes the room left), and the resets follow the writer.
        const Room before { g.level_x, g.level_y };
        if (g.save2 == 1) {
            store(s, before);
            g.save2 = 0;
        }
        const int reset1 = g.zatichka, reset2 = g.zatichka_2;
        g.zatichka = 0;
        g.zatichka_2 = 0;
        game::room_step(g);
        if (Room { g.level_x, g.level_y } != before)
            store(s, before);
        if (reset1 == 1 || reset2 == 1) {
            for (auto& [room, st] : s.states) {
                if (room.first < 0 || room.first > roomstate::kResetMaxX || room.second < 0
                    || room.second > roomstate::kResetMaxY)
                    continue;
                if (reset1 == 1) {
                    st.s1.fill(0);
                    st.s3.fill(0);
                }
                if (reset2 == 1)
                    st.s2.fill(0);
            }
        }

        if (g.death == 0)
            game::jump_step(g);
        load(s, w);
        if (g.new_xy == 2)
            game::room_entry_setup(g);
        game::weapon_step(g);
        game::cell_pass(g);
        if (g.new_xy == 3)
            g.new_xy = 0;
        if (game::hero::hero_control(g) != game::HeroStep::Continue)
            return End::Finished;
        if (g.death == g.playerD + 1 && game::hero::death_sequence(g))
            return End::Respawn;
        game::hero::pickup_step(g);
        return End::Go;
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
        s.g->chip = 3;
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

    struct Move {
        const char* keys;
        const char* name;
    };
    constexpr Move kMoves[] = { { "L", "a step or turn left" }, { "R", "a step or turn right" }, { "U", "a jump up" },
        { "H", "a jump left" }, { "P", "a jump right" }, { "D", "Down" } };
    constexpr int kWaits[] = { 0, 11, 23, 39 }; // frames stood still before a move that killed
    constexpr int kMoveFrames = 160; // a move after which the hero has not stood again is lost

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

SearchResult soft_locks(int level, const SearchOptions& options)
{
    SearchResult result;
    const World w = world_of(level);
    Sim start { std::make_unique<Game>(), {} };
    {
        // The program's start-up, then what a new game from the title does: every room-state
        // family afresh, the level's start point, the level start of the loading screen; then
        // the frames of the hero's arrival until he stands under control.
        Game& g = *start.g;
        game::start_up(g);
        pl::core::resetInput();
        g.sound = 0;
        g.knopki = 0;
        g.scroll = 0;
        g.alpha2 = 0;
        g.zatichka = 1;
        g.zatichka_2 = 1;
        g.chip = 0;
        g.l = level;
        game::start_point(g);
        game::level_start(g);
        g.known_zero1.forget_all();
        g.known_zero2.forget_all();
        g.known_zero3.forget_all();
        g.known_zero1.watch.reset();
        g.known_zero2.watch.reset();
        g.known_zero3.watch.reset();
        bool hostilesOut = false;
        for (int i = 0; i < 400 && !result.started; ++i) {
            if (frame(start, w, "") != End::Go)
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
            result.started = g.l == level && standing(g) && g.ypos != -10000;
        }
    }
    if (!result.started) {
        result.findings.push_back({ {}, "level " + std::to_string(level) + ": the hero never stood in the level" });
        return result;
    }

    std::vector<Place> places;
    std::unordered_map<Key, int, KeyHash> index;
    std::deque<int> queue;
    auto place_of = [&](Sim&& s, int from, int move) {
        const Key k = key_of(s);
        if (const auto it = index.find(k); it != index.end())
            return it->second;
        const int id = static_cast<int>(places.size());
        Place p;
        p.key = k;
        p.sim = std::make_unique<Sim>(std::move(s));
        p.from = from;
        p.move = move;
        places.push_back(std::move(p));
        index.emplace(k, id);
        queue.push_back(id);
        return id;
    };
    auto lost_place = [&](const Sim& s, int from, int move) {
        Place lost;
        lost.key = key_of(s);
        lost.from = from;
        lost.move = move;
        lost.lost = true;
        places.push_back(std::move(lost));
        return static_cast<int>(places.size()) - 1;
    };
    std::vector<Point> points; // the respawn points met: the start point, then the checkpoints
    auto point_index = [&](const Point& p) {
        const auto it = std::find(points.begin(), points.end(), p);
        if (it != points.end())
            return static_cast<int>(it - points.begin());
        points.push_back(p);
        return static_cast<int>(points.size()) - 1;
    };
    point_index(point_of(*start.g));
    const Point none { kNoPoint, kNoPoint, kNoPoint, kNoPoint };
    set_point(*start.g, none);
    uint64_t startChips = chips_taken(start, w);
    put_chips_back(start, w);
    place_of(std::move(start), -1, -1);

    // A death ends where the respawn of its respawn point puts the hero: played out once for
    // each respawn point.
    std::vector<int> respawnPlace; // by respawn point: where its respawn puts the hero
    std::unique_ptr<Sim> dying; // a hero dying, to play the respawns from
    std::unordered_map<Key, std::vector<Edge>, KeyHash> jumped; // the edges of each jump played

    // How a move ended: at a standing place, out of the level by its exit, in a death, or nowhere.
    enum class Outcome { Stands, Finished, Died, Lost, Missing, Nothing };
    struct Played {
        Outcome outcome = Outcome::Lost;
        uint64_t chips = 0;
        Sim sim;
    };
    auto play = [&](const Sim& from, const Move& m, int wait, bool throughDeath) {
        Played p { Outcome::Lost, 0, from.copy() };
        const Key before = key_of(p.sim);
        bool died = false;
        for (int i = -wait; i < kMoveFrames; ++i) {
            ++result.frames;
            const End e = frame(p.sim, w, i == 0 ? m.keys : "");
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
                p.outcome
                    = i == 0 && !died && wait == 0 && key_of(p.sim) == before ? Outcome::Nothing : Outcome::Stands;
                break;
            }
        }
        p.chips = chips_taken(p.sim, w);
        return p;
    };

    for (;;) {
        // The respawn of every point met so far, once there is a dying hero to play it from.
        while (queue.empty() && dying && respawnPlace.size() < points.size()) {
            const size_t r = respawnPlace.size();
            Sim sim = dying->copy();
            set_point(*sim.g, points[r]);
            int there = -1;
            for (int i = 0; i < kMoveFrames && there < 0; ++i) {
                ++result.frames;
                if (frame(sim, w, "") == End::Go && standing(*sim.g)) {
                    put_chips_back(sim, w);
                    set_point(*sim.g, none);
                    there = place_of(std::move(sim), -1, -1);
                }
            }
            if (there < 0)
                there = lost_place(sim, -1, -1);
            respawnPlace.push_back(there);
        }
        if (queue.empty())
            break;
        if (result.places >= options.maxPlaces) {
            result.complete = false;
            break;
        }
        const int id = queue.front();
        queue.pop_front();
        ++result.places;
        std::unique_ptr<Sim> sim = std::move(places[static_cast<size_t>(id)].sim);
        if (options.verbose)
            std::printf("place %d: %s\n", id, place_name(places[static_cast<size_t>(id)].key).c_str());
        for (int m = 0; m < static_cast<int>(std::size(kMoves)); ++m) {
            // A jump to either side turns the hero that way at once and lands him with his
            // walls forgotten: where it leads does not depend on his facing, walls or drift
            // before it; a jump up keeps his facing. Such a jump is played once for all of them.
            Key jump = places[static_cast<size_t>(id)].key;
            const bool jumps = kMoves[m].keys[0] == 'H' || kMoves[m].keys[0] == 'P' || kMoves[m].keys[0] == 'U';
            if (jumps) {
                jump.v[15] = m;
                if (kMoves[m].keys[0] != 'U')
                    jump.v[4] = 0;
                for (int f = 5; f <= 9; ++f)
                    jump.v[static_cast<size_t>(f)] = 0;
                if (const auto known = jumped.find(jump); known != jumped.end()) {
                    places[static_cast<size_t>(id)].next.insert(
                        places[static_cast<size_t>(id)].next.end(), known->second.begin(), known->second.end());
                    continue;
                }
            }
            const size_t firstEdge = places[static_cast<size_t>(id)].next.size();
            for (const int wait : kWaits) {
                Played p = play(*sim, kMoves[m], wait, false);
                if (p.outcome == Outcome::Finished) {
                    Place& here = places[static_cast<size_t>(id)];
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
                const int respawn = set == none ? -1 : point_index(set);
                if (p.outcome == Outcome::Died) {
                    if (!dying)
                        dying = std::make_unique<Sim>(p.sim.copy());
                } else if (p.outcome == Outcome::Lost || p.outcome == Outcome::Missing) {
                    to = lost_place(p.sim, id, m); // not a place to stand: it leads nowhere
                } else {
                    put_chips_back(p.sim, w);
                    set_point(*p.sim.g, none);
                    to = place_of(std::move(p.sim), id, m);
                }
                places[static_cast<size_t>(id)].next.push_back({ to, p.chips, respawn, p.outcome == Outcome::Died });
                if (p.outcome != Outcome::Died)
                    break; // a move that did not kill needs no wait before it
            }
            if (jumps)
                jumped.emplace(jump,
                    std::vector<Edge>(places[static_cast<size_t>(id)].next.begin() + static_cast<long>(firstEdge),
                        places[static_cast<size_t>(id)].next.end()));
        }
    }
    if (!result.complete) {
        result.findings.push_back({ {},
            "level " + std::to_string(level) + ": the search stopped after " + std::to_string(result.places)
                + " places; its findings are not complete" });
        return result;
    }

    // The ways with the chips: a state is a place with the chips taken so far. Every state the
    // hero can get into from the start is found, then those from which a way ends at the exit
    // holding three chips.
    constexpr int kNeeded = 3;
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
        state_of({ 0, 0, startChips }, q);
        while (!q.empty()) {
            const int i = q.front();
            q.pop_front();
            const State s = states[static_cast<size_t>(i)];
            for (const Edge& e : places[static_cast<size_t>(s.place)].next) {
                const int point = e.respawn >= 0 ? e.respawn : s.point;
                const int place = e.died ? respawnPlace[static_cast<size_t>(point)] : e.to;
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
            const Place& p = places[static_cast<size_t>(states[i].place)];
            if (p.exits && (p.openExit || std::popcount(states[i].chips | p.finishes) >= kNeeded)) {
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
        result.finishing += g;

    // The states from which the level cannot be finished, one finding for each room and chips
    // taken, with the cells he stands on there, the way in and what he can no longer reach.
    std::map<std::tuple<int, int, uint64_t, bool>, std::vector<int>> groups;
    for (size_t i = 0; i < states.size(); ++i) {
        if (good[i])
            continue;
        const Place& p = places[static_cast<size_t>(states[i].place)];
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
        const Place& firstPlace = places[static_cast<size_t>(first.place)];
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
                const Place& at = places[static_cast<size_t>(states[static_cast<size_t>(i)].place)];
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
        for (size_t c = 0; c < w.chips.size() && c < 64; ++c) {
            const uint64_t bit = uint64_t { 1 } << c;
            if (!(reach & bit)) {
                missing += (missing.empty() ? "" : ", ") + chip_name(w.chips[c]);
                ++missingCount;
            }
        }
        std::string lacks;
        if (std::popcount(reach) < kNeeded && !openExitThere)
            lacks = std::string("cannot reach the chip") + (missingCount > 1 ? "s" : "") + " of " + missing;
        else if (!exitThere)
            lacks = "cannot reach the exit";
        else
            lacks = "cannot reach the exit after the chips";
        int rowLo = 99, rowHi = 0, colLo = 99, colHi = 0;
        for (int i : members) {
            const Where at = where(places[static_cast<size_t>(states[static_cast<size_t>(i)].place)].key);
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
                    const Place& to = places[static_cast<size_t>(states[static_cast<size_t>(n)].place)];
                    const Place& from = places[static_cast<size_t>(states[i].place)];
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
        else if (!w.level.rooms.count(room))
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
        result.findings.push_back({ what.first,
            "level " + std::to_string(level) + " " + room_name(what.first) + " " + what.second + ", with " + held
                + " chips taken (" + std::to_string(f.places) + " places)" + f.way });
    }
    return result;
}

} // namespace soundness
