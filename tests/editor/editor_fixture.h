// A test of the room editor program: the headless platform and window layer, a fresh working
// folder that sees the generated pictures and the blank-room template of the runnable data
// folder (linked, so a test may write rooms, the clipboard or its own template without touching
// the shared folder), and one editor state. A test queues a script of window events and input,
// then runs the real event loop, which ends when the script runs out.
#pragma once

#include "editor/shell/editor_state.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace editor_test {

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    editor::Editor& e() { return *editor_; }
    testing_support::TempDir& dir() { return dir_; }

    // Start-up and the event loop until the script runs out (-1) or the program ends (its code).
    // The console lines of the run are kept in out().
    // `script`, when given, queues events after start-up (to reach the gadgets it made).
    int run(const std::function<void()>& script = {});
    const std::string& out() const { return out_; }

    // Script steps. Input (pointer, buttons, keys) arrives with the next event posted.
    static void event(int id, int data = 0);
    static void menu(int tag);
    static void button(int index); // toolbar
    // Pointer to (x, y) on the canvas, with a mouse-move event.
    static void move(int x, int y);
    static void left(bool down);
    static void key(int key, bool down);
    // A press and release of a key, then an unrelated event to wake a pass.
    static void tap(int key);
    static void wheel(int notches);
    // Wakes one pass without any command (a canvas repaint request).
    static void idle();

    // Files of the working folder. A linked file is replaced, never written through.
    void write(const std::string& path, const std::string& text);
    std::string read(const std::string& path) { return dir_.read(path); }
    bool exists(const std::string& path) { return dir_.exists(path); }

    // The canvas as last presented, one ARGB value per pixel (624 by 384).
    static uint32_t presented(int x, int y);
    // A pixel of a strip frame as loaded.
    static uint32_t frame_pixel(pl::Image strip, int frame, int x, int y);

private:
    testing_support::TempDir dir_;
    std::unique_ptr<editor::Editor> editor_;
    std::string out_;
};

// A room in memory with every room-file field set by a rule of the cell and block, and its
// file text.
rooms::CellRecord numbered_room(int seed);
// The eight room-file fields of every cell are equal.
bool same_room(const rooms::CellRecord& a, const rooms::CellRecord& b);

} // namespace editor_test
