// Start-up of the room editor: the pictures, the window with its toolbar, canvas, eight info
// fields and menus; the canvas becomes the drawing surface with the keyboard focus.
#include "editor/shell/shell_steps.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

namespace editor {

using namespace pl::gui;

namespace {
    constexpr int KEY_F4 = 115;

    struct Item {
        const char* text;
        int tag;
        int key;
        int modifier;
    };

    void build_menu(Menu& menu, const char* title, Menu bar, std::initializer_list<Item> items)
    {
        menu = CreateMenu(title, 0, bar);
        for (const Item& item : items)
            CreateMenu(item.text, item.tag, menu, item.key, item.modifier);
    }

    void build_menus(Editor& e)
    {
        const Menu bar = WindowMenu(e.window);
        const int ctrl = MODIFIER_CONTROL;
        build_menu(e.filemenu, "&File", bar,
            { { "&New", MENU_NEW, 78, ctrl }, { "&Open", MENU_OPEN, 79, ctrl }, { "", 0, 0, 0 },
                { "E&xit", MENU_EXIT, KEY_F4, ctrl } });
        build_menu(e.editmenu, "&Edit", bar,
            { { "&Clear", MENU_CLEAR, 69, ctrl }, { "Cu&t", MENU_CUT, 88, ctrl }, { "&Copy", MENU_COPY, 67, ctrl },
                { "&Paste", MENU_PASTE, 86, ctrl } });
        build_menu(e.viewmenu, "&View", bar,
            { { "&Editor Plan 1", MENU_EDITORPLAN1, 49, 0 }, { "&Editor Plan 2", MENU_EDITORPLAN2, 50, 0 },
                { "&Editor Plan 3", MENU_EDITORPLAN3, 51, 0 }, { "&Editor Plan 4", MENU_EDITORPLAN4, 52, 0 },
                { "", 0, 0, 0 }, { "&Grid", MENU_GRID, 71, ctrl }, { "&Figures", MENU_FIGURES, 70, ctrl },
                { "&Square", MENU_SQUARE, 81, ctrl }, { "", 0, 0, 0 }, { "&All Planes", MENU_ALLPLANES, 192, 0 },
                { "&Plan 1", MENU_PLAN1, 112, 0 }, { "&Plan 2", MENU_PLAN2, 113, 0 }, { "&Plan 3", MENU_PLAN3, 114, 0 },
                { "&Plan 4", MENU_PLAN4, KEY_F4, 0 }, { "", 0, 0, 0 }, { "&Toolbar", MENU_SHOWTOOLBAR, 0, 0 },
                { "&Textfield", MENU_SHOWTOOLBAR2, 0, 0 }, { "&Statustext", MENU_SHOWTOOLBAR3, 0, 0 } });
        build_menu(e.helpmenu, "&Help", bar, { { "&About", MENU_ABOUT, 0, 0 } });
        UpdateWindowMenu(e.window);
    }
    // The editor cannot show a room without its pictures: say which files are missing and stop.
    void stop_for_missing(std::initializer_list<std::pair<pl::Image, const char*>> pictures)
    {
        std::string names;
        int missing = 0;
        for (const auto& [image, file] : pictures)
            if (image == 0) {
                names += (names.empty() ? "" : ", ") + pl::ShownPath(file);
                ++missing;
            }
        if (missing == 0)
            return;
        const std::string text = std::string("plandor cannot start: missing or unreadable file")
            + (missing == 1 ? ": " : "s: ") + names + " (in " + pl::CurrentDir() + ")";
        std::fprintf(stderr, "%s\n", text.c_str());
        pl::Notify(text, true);
        pl::End(1);
    }
} // namespace

void start_up(Editor& e)
{
    EnablePolledInput();
    e.level_editor = 1;

    // Plane 1 keeps its black pixels opaque; the other pictures load masked on black, unless
    // their files have an alpha channel of their own, which then says what is transparent.
    pl::SetMaskKeepsAlpha(true);
    e.tab = pl::LoadAnimImage("sprites\\x_PLAN1.png", 48, 48, 0, 384, pl::DYNAMICIMAGE);
    e.tab3 = pl::LoadAnimImage("sprites\\x_PLAN2.png", 48, 48, 0, 384);
    e.tab4 = pl::LoadAnimImage("sprites\\x_PLAN3.png", 48, 48, 0, 384);
    e.tab5 = pl::LoadAnimImage("sprites\\x_PLAN4_EDITOR.png", 48, 48, 0, 64);
    e.r = pl::LoadImage("sprites\\x_reshotka1.png");
    e.r2 = pl::LoadImage("sprites\\x_reshotka2.png");
    stop_for_missing({ { e.tab, "sprites\\x_PLAN1.png" }, { e.tab3, "sprites\\x_PLAN2.png" },
        { e.tab4, "sprites\\x_PLAN3.png" }, { e.tab5, "sprites\\x_PLAN4_EDITOR.png" },
        { e.r, "sprites\\x_reshotka1.png" }, { e.r2, "sprites\\x_reshotka2.png" } });

    e.window = CreateWindow("Quorvin remake editor", 10, 10, 660, 500, WINDOW_DEFAULT);
    ActivateWindow(e.window);
    e.toolbar = CreateToolbar("sprites\\x_toolbar.png", e.window);
    SetToolbarTips(e.toolbar,
        { "Previous level", "Next level", "Up", "Down", "Left", "Right", "Show/Hide Grid", "Show/Hide Figures",
            "Show/Hide Square", "Go To Editor", "Next Plane", "XZ" });
    e.Canvas1 = CreateCanvas(10, 20, 624, 384, e.window, 0);
    ActivateGadget(e.Canvas1);
    // Each info field is as wide as the longest text it shows ("Level 100", "X-100", "Teleport
    // -48", "speed -100", "All Planes") in the window's font, in the same order along the top.
    static constexpr int field_x[9] = { 0, 0, 74, 120, 296, 392, 488, 566, 196 };
    static constexpr int field_width[9] = { 0, 72, 44, 44, 94, 94, 76, 70, 84 };
    for (int f = 1; f <= 8; ++f)
        e.textfield[f] = CreateTextField(field_x[f], 0, field_width[f], 18, e.window, 0);

    CanvasGraphics(e.Canvas1);
    pl::SetMaskColor(255, 0, 255);
    pl::SetScale(e.zoom, e.zoom2);
    build_menus(e);
}

} // namespace editor
