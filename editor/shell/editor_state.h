// The whole state of the room editor program in one struct: the room in memory (cells 1..104),
// the room's level and coordinates, the view and brush modes, the command flags of the edit
// chains, the pointed cell, the palette offsets, the pictures and the window's gadgets. Every
// integer starts at 0; start-up sets level_editor and the gadgets.
#pragma once

#include "common/cell_gather.h"
#include "common/cell_record.h"
#include "platform/gui.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <string>

namespace editor {

// Menu tags: the command numbers that a menu item reports as its event data.
constexpr int MENU_NEW = 101;
constexpr int MENU_OPEN = 102;
constexpr int MENU_EXIT = 105;
constexpr int MENU_CLEAR = 106;
constexpr int MENU_CUT = 107;
constexpr int MENU_COPY = 108;
constexpr int MENU_PASTE = 109;
constexpr int MENU_EDITORPLAN1 = 110;
constexpr int MENU_EDITORPLAN2 = 111;
constexpr int MENU_EDITORPLAN3 = 112;
constexpr int MENU_EDITORPLAN4 = 113;
constexpr int MENU_GRID = 114;
constexpr int MENU_FIGURES = 115;
constexpr int MENU_SQUARE = 116;
constexpr int MENU_ALLPLANES = 117;
constexpr int MENU_PLAN1 = 118;
constexpr int MENU_PLAN2 = 119;
constexpr int MENU_PLAN3 = 120;
constexpr int MENU_PLAN4 = 121;
constexpr int MENU_SHOWTOOLBAR = 122;
constexpr int MENU_SHOWTOOLBAR2 = 123;
constexpr int MENU_SHOWTOOLBAR3 = 124;
constexpr int MENU_ABOUT = 200;

// Keys the editor reads (virtual-key codes).
constexpr int KEY_ESCAPE = 27, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40;
constexpr int KEY_A = 65, KEY_D = 68, KEY_S = 83, KEY_W = 87, KEY_EQUALS = 187, KEY_MINUS = 189;
// The keypad's + and - step values as the equals and minus keys do.
constexpr int KEY_KEYPAD_PLUS = 107, KEY_KEYPAD_MINUS = 109;
constexpr int MOUSE_LEFT = 1, MOUSE_RIGHT = 2;

constexpr const char* kTemplateFile = "clear.txt"; // the blank room
constexpr const char* kClipboardFile = "copy.txt"; // the one-room clipboard

struct Editor {
    // The room shown: level l, room (level_x, level_y).
    int32_t l = 0, level_x = 0, level_y = 0;

    // The room in memory. Only the eight room-file fields ever hold anything but 0 here.
    rooms::CellRecord cells {};
    // The cell whose turn it is in the cell pass, and its origins: i the top edge, i2 the left.
    rooms::WorkingCopy w;
    int32_t i = 0, i2 = 0;
    // Cell origins a[1..13] (left edges of the columns), b[1..8] (top edges of the rows).
    std::array<int32_t, 14> a {};
    std::array<int32_t, 9> b {};

    // Views: ed_mode 0 room view, 1..4 tile palette of plane 1..4; ed_mode2 the plane filter of
    // the room view (0 all planes, 1..4 that plane alone).
    int32_t ed_mode = 0, ed_mode2 = 0;
    // The plane the left button paints (0..3 for planes 1..4) and the brushes of planes 1..4.
    int32_t m_mode = 0;
    int32_t tabf = 0, tabf3 = 0, tabf4 = 0, tabf5 = 0;
    // The cell parameter that the wheel and the minus and equals keys step (0 t_y1, 1 t_y2,
    // 2 xs, 3 f4_time2).
    int32_t tx_mode = 0;
    // Overlay switches: grid, value numbers, pointer square (0 shows it).
    int32_t setka = 0, teleport_cifri = 0, kwadrat = 0;
    // 1 hides the toolbar, the info fields, the status text.
    int32_t hidetool = 0, hidetool2 = 0, hidetool3 = 0;
    // Scroll offsets of tile palettes 1 to 3, whole cells, never reset during a run.
    int32_t slide_x = 0, slide_y = 0, slide2_x = 0, slide2_y = 0, slide3_x = 0, slide3_y = 0;
    // Palette drawing counters and the edge-scroll flag.
    int32_t k = 0, k2 = 0, k3 = 0, end_event = 0;
    // 1 from a pick in a palette until the left button is seen up: the button that picked neither
    // paints nor picks again. The program goes on handling events meanwhile, so the window never hangs on a
    // button whose release it missed.
    int32_t pick_release = 0;

    // The autosave request and the command flags of the edit chains.
    int32_t save = 0, gotoload = 0, clear1 = 0, cut1 = 0, copy1 = 0, paste1 = 0;
    // New's answer and its deletion counters; Open's chosen folder and the level text from it.
    int32_t result = 0, del_x = 0, del_y = 0;
    std::string path, mystring, name, stroka;
    // The room file of the current room when something stands under its name that could not be
    // read: no edit is written over it until a room that was read (or has no file) is loaded.
    std::string unread_room;
    // The last file that could not be read or written, for the status text ("" none).
    std::string failed_read, failed_write;
    // First-pass counter: 1 in the first event pass, 2 from the second on.
    int32_t editor_load = 0;
    // The cell painting runs in place of the game's rules.
    int32_t level_editor = 0;

    // The pointed cell: its origin and its four cell parameters, as last recorded.
    int32_t i2_0 = 0, i_0 = 0, i4c_0 = 0, i4d_0 = 0, i6b_0 = 0, i7b_0 = 0;

    float zoom = 1.0f, zoom2 = 1.0f;

    // Pictures: the four plane strips, the grid cell and the pointer square.
    pl::Image tab = 0, tab3 = 0, tab4 = 0, tab5 = 0, r = 0, r2 = 0;
    // Gadgets.
    pl::gui::Gadget window = 0, toolbar = 0, Canvas1 = 0;
    std::array<pl::gui::Gadget, 9> textfield {}; // textfield[1..8]
    pl::gui::Menu filemenu = 0, editmenu = 0, viewmenu = 0, helpmenu = 0;
};

} // namespace editor
