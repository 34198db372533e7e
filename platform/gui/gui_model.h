// Inside the window layer: the gadgets as both back ends know them (texts, show state, menus,
// focus), the queue of window events, and the interface the Qt widgets fill. The headless back
// end is this model alone; the Qt one mirrors every change into real widgets and posts what the
// user does into the same queue.
#pragma once

#include "platform/gui.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pl::gui::detail {

struct Event {
    int id = 0;
    int data = 0;
    int mods = 0;
    int x = 0, y = 0;
    std::string extra;
    Gadget source = 0;
};

enum class Kind { Window, Toolbar, Canvas, TextField, MenuBar, MenuItem };

struct Record {
    Kind kind = Kind::Window;
    Gadget parent = 0;
    std::string text; // title, field text or menu text
    int x = 0, y = 0, w = 0, h = 0, style = 0;
    bool visible = true;
    std::string status;            // windows
    Menu menuBar = 0;              // windows: their menu bar, once asked for
    int buttons = 0;               // toolbars
    std::vector<std::string> tips; // toolbars
    int tag = 0, hotKey = 0, modifier = 0; // menu items
    std::vector<Menu> children;            // menu bar and menu items
};

// What the Qt widgets do; every call comes after the model has changed.
class View {
public:
    virtual ~View() = default;
    virtual void createWindow(Gadget window) = 0;
    virtual void activateWindow(Gadget window) = 0;
    // Frames of the icon strip, square and as high as the strip (ARGB rows).
    virtual void createToolbar(Gadget toolbar, int frameSize, const std::vector<std::vector<uint32_t>>& icons) = 0;
    virtual void setTips(Gadget toolbar) = 0;
    virtual void createCanvas(Gadget canvas) = 0;
    virtual void createTextField(Gadget field) = 0;
    virtual void setText(Gadget gadget) = 0;
    virtual void setVisible(Gadget gadget) = 0;
    virtual void activate(Gadget gadget) = 0;
    virtual void setStatus(Gadget window) = 0;
    virtual void canvasGraphics(Gadget canvas) = 0;
    virtual void rebuildMenus(Gadget window) = 0;
    // Blocks until the system has delivered something (which may queue events).
    virtual void waitForEvents() = 0;
    virtual std::string requestDir(const std::string& title, const std::string& startFolder) = 0;
};

struct Model {
    std::map<Gadget, Record> gadgets;
    int nextHandle = 1;
    Gadget focus = 0;
    Gadget canvas = 0; // the drawing surface
    // Events and, in the headless script, the input that arrives with them.
    struct Item {
        bool isEvent = true;
        Event event;
        std::function<void()> input;
    };
    std::deque<Item> queue;
    Event current;
    std::deque<std::string> dirAnswers;
    std::array<bool, 256> scriptKeys {}; // keys held so far in the headless script
    std::unique_ptr<View> view;
};

Model& model();
Record* find(Gadget handle);
Gadget windowOf(Gadget gadget);
void post(const Event& event);

std::unique_ptr<View> makeQtView(int argc, char** argv);
// After the Qt view is gone: the Qt back end and the application object go too.
void endQt();

} // namespace pl::gui::detail
