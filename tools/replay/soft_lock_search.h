// The soft-lock search of one level as a type: its start, its exploring of the standing places,
// the respawns it plays out, and the ways with the chips left that it judges afterwards. It plays
// the game's own frame step (game/shell/frame_loop.h) on rooms and room states it keeps itself.
#pragma once

#include "soundness.h"

#include <memory>

namespace game {
struct Game;
}

namespace soundness {

class SoftLockSearch {
public:
    SoftLockSearch(int level, const SearchOptions& options);
    ~SoftLockSearch();
    SoftLockSearch(const SoftLockSearch&) = delete;
    SoftLockSearch& operator=(const SoftLockSearch&) = delete;

    // The whole search: start, explore, then the chips left.
    SearchResult run();

    // The program's start-up and a new game's start of the level, then the frames of the
    // hero's arrival until he stands under control: false when he never does.
    bool start();
    // The game the search plays (after start, the hero standing in the level), and one frame of
    // it with the keys held that a move's letters name ("L", "R", "U", "D", "H", "P"; "" none).
    game::Game& game();
    enum class End { Go, Respawn, Finished };
    End frame(const char* keys);

    // What the search plays on (a game and its room states), a move and how it went.
    struct Sim;
    struct Move;
    struct Played;

private:
    struct Data;

    // Every standing place the hero gets to, each move a player has played from it.
    void explore();
    // Where the respawn of the respawn point met n-th puts the hero.
    int respawn(size_t point);
    // The ways with the chips: the places from which the level can no longer be finished.
    void chips_left();

    End frame(Sim& s, const char* keys);
    Played play(const Sim& from, const Move& m, int wait, bool throughDeath);
    int place_of(Sim&& s, int from, int move);
    int lost_place(const Sim& s, int from, int move);

    std::unique_ptr<Data> d_;
};

} // namespace soundness
