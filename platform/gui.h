// Window gadgets for the room editor program: a main window with menus, a toolbar, text fields,
// a status bar and one canvas that the drawing calls of platform.h draw on, plus the queue of
// window events the editor's loop waits on. Gadgets are integer handles; 0 names nothing.
//
// Back ends: Qt widgets for the real program (pl::gui::Init(Backend::Sdl) picks it: the name of
// the back end is shared with platform.h) and a headless one for tests, where events come from a
// script (pl::gui::test::) and the canvas is the offscreen back buffer.
#pragma once

#include "platform/platform.h"

#include <string>
#include <vector>

namespace pl::gui {

using Gadget = int;
using Menu = int;

constexpr int EVENT_GADGETACTION = 8193;
constexpr int EVENT_MENUACTION = 32769;
constexpr int EVENT_WINDOWCLOSE = 16387;
constexpr int EVENT_MOUSEMOVE = 1027;
constexpr int EVENT_MOUSEWHEEL = 1028;
// Input on the canvas also wakes WaitEvent (data: the key code or the mouse button).
constexpr int EVENT_KEYDOWN = 513, EVENT_KEYUP = 514, EVENT_KEYREPEAT = 516;
constexpr int EVENT_MOUSEDOWN = 1025, EVENT_MOUSEUP = 1026;

constexpr int WINDOW_TITLEBAR = 1, WINDOW_RESIZABLE = 2, WINDOW_MENU = 4, WINDOW_STATUS = 8;
constexpr int WINDOW_DEFAULT = 15;
constexpr int MODIFIER_NONE = 0, MODIFIER_CONTROL = 2;

// Call once after pl::Init and before any other call of this file (argc/argv for Qt). Spell it
// pl::gui::Init: its argument also finds pl::Init, so a bare Init is ambiguous.
void Init(pl::Backend backend, int argc = 0, char** argv = nullptr);
// Ends the layer: the window and its gadgets go, then Qt itself. The program calls it before it
// returns from main, so nothing of the window outlives the system it was made with.
void Quit();

// Keyboard and mouse state for the polled-input calls of platform.h (KeyHit, KeyDown, MouseX,
// MouseY, MouseDown, MouseHit) is taken from the window's input; every such query first takes in
// the pending window input. Keys typed into a text field do not reach it.
void EnablePolledInput();

Gadget CreateWindow(const std::string& title, int x, int y, int width, int height, int style = WINDOW_DEFAULT);
void ActivateWindow(Gadget window);
// One button per frame of the icon strip (square frames as high as the picture); a click posts
// EVENT_GADGETACTION with the button's index as data.
Gadget CreateToolbar(const std::string& iconStrip, Gadget window);
void SetToolbarTips(Gadget toolbar, const std::vector<std::string>& tips);
Gadget CreateCanvas(int x, int y, int width, int height, Gadget window, int style = 0);
// A single-line field that shows what the program writes into it; the user cannot type into it
// and it posts no event. Keys pressed while it has the focus still work as the menus' hot keys.
Gadget CreateTextField(int x, int y, int width, int height, Gadget window, int style = 0);
void SetGadgetText(Gadget gadget, const std::string& text);
std::string GadgetText(Gadget gadget);
void ShowGadget(Gadget gadget);
void HideGadget(Gadget gadget);
void ActivateGadget(Gadget gadget); // keyboard focus
void SetStatusText(Gadget window, const std::string& text);
std::string StatusText(Gadget window);

// Makes the canvas the drawing surface: from then on Cls, DrawImage, DrawText, Flip ... of
// platform.h act on it (its size is the canvas's), and Flip shows it in the window.
void CanvasGraphics(Gadget canvas);

Menu WindowMenu(Gadget window);
// An item with empty text is a separator. A hot key (virtual-key code with a modifier) posts
// EVENT_MENUACTION with the tag as data, like a click.
Menu CreateMenu(const std::string& text, int tag, Menu parent, int hotKey = 0, int modifier = MODIFIER_NONE);
void UpdateWindowMenu(Gadget window);

// Waits for the next window event and makes it the current one; returns its identifier.
// Before the first wait the current event is the null event (0, data 0).
int WaitEvent();
int EventID();
int EventData();
Gadget EventSource();
// The current event's text form, one line (for the console).
std::string EventText();

// Modal folder chooser: the chosen folder's full path with backslashes, "" on cancel.
std::string RequestDir(const std::string& title, const std::string& startFolder);

namespace test {
    // The script is one queue, in the order of the calls. Each WaitEvent first takes in the
    // input queued before its event, then makes that event current. WaitEvent with no event
    // left in the queue throws pl::ProgramEnd{-1} instead of waiting.

    // Queues a window event as if the user made it (headless back end).
    void PostEvent(int id, int data, Gadget source = 0);
    // Input that arrives with the next WaitEvent of the script: mouse position on the canvas,
    // button and key changes. They queue no event of their own (post one to wake a pass).
    // Keys do not reach the polled state while a text field has the keyboard focus.
    void PostMouse(int x, int y);
    void PostButton(int button, bool down);
    // A press that, with the modifier keys held so far in the script (162/163 ctrl, 160/161
    // shift, 164/165 alt), is a menu item's hot key queues that item's EVENT_MENUACTION instead,
    // as the window does.
    void PostKey(int key, bool down);
    void PostWheel(int notches); // an EVENT_MOUSEWHEEL from the canvas
    // A click on button `index` of the window's toolbar: its EVENT_GADGETACTION, sent by the
    // toolbar (found when the click comes).
    void ClickToolbar(int index);
    // Answers of the next RequestDir calls, in order ("" = cancel; none left = cancel).
    void AnswerRequestDir(const std::string& path);
    bool Visible(Gadget gadget);
    // The items' texts under a menu (separators ""); for the window menu, the menus' texts.
    std::vector<std::string> MenuTexts(Menu menu);
    // The gadget with the keyboard focus (0 none).
    Gadget Focus();
    int ToolbarButtons(Gadget toolbar);
    std::vector<std::string> ToolbarTips(Gadget toolbar);
}

} // namespace pl::gui
