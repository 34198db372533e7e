// Level replays: the keys held frame by frame from the first frame the hero stands under
// control in a level to its exit, with what the run must show (chips, rooms, deaths, kills,
// respawn room). A replay is played through the real screens of the game from a fresh start on
// the title screen; several in a row make a chained run through an episode.
#pragma once

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace game {
struct Game;
}

namespace replay {

using Room = std::pair<int, int>;

// One line of keys: the keys held ("L", "RU"; empty for none) for a number of frames.
struct Step {
    std::string keys;
    int frames = 0;
    int line = 0; // line of the replay file, for the trace
};

struct Expect {
    int chips = -1; // at least; -1: not checked
    std::vector<Room> rooms; // every one passed
    int deaths = -1; // exactly
    int kills = -1; // at least: enemies and shootable barriers destroyed
    bool respawn = false;
    Room respawnRoom { 0, 0 };
};

struct Script {
    Expect expect;
    std::vector<Step> steps;
};

// Reads the text form; false with "line N: ..." in error on a mistake.
bool parse(const std::string& text, Script& out, std::string& error);
// The text form of steps (one line a step), as the recorder writes them.
std::string format(const std::vector<Step>& steps);
// Steps from the keys held in each frame, runs of equal frames joined.
std::vector<Step> steps_from_frames(const std::vector<std::string>& frames);

enum class Left { No, NextLevel, Ending };

// A hostile placed in a room (an enemy, gun, emitter or hazard: a walker, flyer, cycling trap,
// hazard object, gun, falling or rising block or timed emitter of plane 3, a hazard tile of
// plane 2, a timed hazard of plane 4) and whether the hero met it: its body or its shot came
// within a cell of him, or he destroyed it.
struct Hostile {
    Room room;
    int cell = 0; // 1..104
    int plane = 3;
    int32_t value = 0; // as first seen
    bool met = false;
    int metAt = 0; // play frame of the first meeting
};
// "walker 12", "gun 46", "hazard tile 334" and the like, with the cell: "row 3 column 5".
std::string hostile_name(const Hostile& h);

// A place the hero is set down after a death: the level's start, or a checkpoint he took. `frame`
// is the play frame from which it was held first (0 for the start).
struct RespawnPoint {
    Room room;
    int32_t x = 0, y = 0;
    int frame = 0;
};
// "room (x,y) at x 288 y 252", or "the start, room ..." for the first point of a level.
std::string respawn_name(const RespawnPoint& p, bool start);

// What happened in one level.
struct Outcome {
    int level = 0;
    bool controlled = false; // the hero stood in the level under control
    Left left = Left::No;
    int nextLevel = -1; // the level number after the exit (next-level screen only)
    int chips = 0; // held when the level was left (or at the end)
    std::set<Room> rooms; // the rooms the hero stood in
    int deaths = 0, kills = 0; // kills: enemies, hazards and deadly blocks the hero destroyed
    int shotAway = 0; // everything he destroyed, decorative blocks and objects too
    std::vector<Hostile> hostiles; // of the rooms the hero stood in, in room and cell order
    Room respawnRoom { 0, 0 };
    int frames = 0; // frames from the first controlled one to the exit
    std::vector<RespawnPoint> respawnPoints; // the start, then each checkpoint first taken, in order
    int stillLife = -1; // with Options::dieAt: frames of control after the respawn (-1: never set down)
};

// The exit a level leads to: the ending screen after the last level of an episode.
Left expected_exit(int level);
// The failures of an outcome against its script's expectations (empty: the replay passes).
std::vector<std::string> check(const Script& s, const Outcome& o);
// A one-line summary of an outcome.
std::string describe(const Outcome& o);
// The hostiles of each room passed, met or not: one line a room.
std::string hostiles_report(const Outcome& o);
// Hostiles not met in the rooms passed, leaving out the cells excused (room, column, row).
std::vector<Hostile> unmet(const Outcome& o, const std::set<std::tuple<int, int, int, int>>& excused);
// The cells of the room texts of a level folder (levels/levelN) whose comment says why a
// hostile there is not met: a line "// unmet <column> <row>: <why>". Keys: room x, room y,
// column, row.
std::set<std::tuple<int, int, int, int>> excused_hostiles(const std::string& levelTextFolder);

struct Options {
    bool trace = false; // print the per-frame state of play
    bool record = false; // record the keys held instead of playing scripts (one level)
    std::vector<std::string>* recorded = nullptr; // record: the keys of every frame
    // Keys pressed on the title screen, 5 frames apart, in place of the first level's own key
    // (an episode's menu item, say); empty: the level's key.
    std::vector<int> titleKeys;
    // A folder for pictures of the frames presented: one when the hero first stands in a room
    // ("level<N>-x<X>y<Y>.png") and one of the last frame of each level, named after the room
    // he last stood in ("level<N>-x<X>y<Y>-end.png"); empty: none.
    std::string shots;
    // Above 0: the hero is killed where he is at this play frame (the script should end there),
    // and once set down at the respawn point he holds no key; play stops at his next death or
    // after `stillCap` frames of control, and Outcome::stillLife says how many he lived.
    int dieAt = 0;
    int stillCap = 300;
};

// Runs the program in the current folder from start-up on the platform already initialised:
// the title key of the first level, then each level's script in turn (Space on every
// next-level screen between them). Returns one outcome per level reached. The folder must hold
// the pictures, sounds, level folders and room-state folders of a run folder; for a level
// without a title key a saved game of its start point is written and F3 starts it.
std::vector<Outcome> play(game::Game& g, const std::vector<std::pair<int, Script>>& levels, const Options& options);

// How long a hero lives who dies at a respawn point of a level's replay (the frame he took it),
// is set down there as a respawn sets him down (the teleport in) and then holds no key: frames
// of control up to his next death, at most `cap`. Plays the replay afresh from the title up to
// that frame, on a new game each time; the platform must be initialised.
int still_life(int level, const Script& s, const RespawnPoint& point, int cap = 300);

} // namespace replay
