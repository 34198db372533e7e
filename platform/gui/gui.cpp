// The window layer's calls over the gadget model: handles, texts, show state, menus and hot
// keys, the event queue and the current event. The headless back end is this file alone (its
// events come from the test script); with the Qt back end each change is mirrored into widgets.
#include "platform/core.h"
#include "platform/gui/gui_model.h"

#include <algorithm>

namespace pl::gui {

namespace detail {

    namespace {
        // The single model of all gadgets, the event queue and the current event; model() hands it
        // out.
        Model theModel;
    } // namespace

    Model& model() { return theModel; }

    Record* find(Gadget handle)
    {
        auto it = theModel.gadgets.find(handle);
        return it == theModel.gadgets.end() ? nullptr : &it->second;
    }

    // Walks parent links up to a window; 0 when a link leads to no record or after 64 steps.
    Gadget windowOf(Gadget gadget)
    {
        // Menus hang from their menu bar, the menu bar and the gadgets from their window.
        for (int guard = 0; guard < 64 && gadget; ++guard) {
            Record* r = find(gadget);
            if (!r)
                return 0;
            if (r->kind == Kind::Window)
                return gadget;
            gadget = r->parent;
        }
        return 0;
    }

    // Queued behind any input already waiting, so WaitEvent takes that input in first.
    void post(const Event& event) { theModel.queue.push_back(Model::Item { true, event, {} }); }

} // namespace detail

using namespace detail;

namespace {

    View* view() { return model().view.get(); }

    // Handles count up from 1 and are not reused until Init or Quit resets the model, so 0 never
    // names a gadget.
    Gadget add(Record r)
    {
        Model& m = model();
        Gadget h = m.nextHandle++;
        m.gadgets.emplace(h, std::move(r));
        return h;
    }

    Record* findKind(Gadget handle, Kind kind)
    {
        Record* r = find(handle);
        return r && r->kind == kind ? r : nullptr;
    }

    // Names for EventText; null for any other identifier.
    const char* describe(int id)
    {
        switch (id) {
        case 257: return "AppSuspend";
        case 258: return "AppResume";
        case 259: return "AppTerminate";
        case 260: return "AppOpenFile";
        case 261: return "AppIdle";
        case 513: return "KeyDown";
        case 514: return "KeyUp";
        case 515: return "KeyChar";
        case 516: return "KeyRepeat";
        case 1025: return "MouseDown";
        case 1026: return "MouseUp";
        case 1027: return "MouseMove";
        case 1028: return "MouseWheel";
        case 1029: return "MouseEnter";
        case 1030: return "MouseLeave";
        case 2049: return "TimerTick";
        case 4097: return "HotkeyHit";
        case 8193: return "GadgetAction";
        case 8194: return "GadgetPaint";
        case 8195: return "GadgetSelect";
        case 8196: return "GadgetMenu";
        case 8197: return "GadgetOpen";
        case 8198: return "GadgetClose";
        case 8199: return "GadgetDone";
        case 8200: return "GadgetLostFocus";
        case 8201: return "GadgetShape";
        case 16385: return "WindowMove";
        case 16386: return "WindowSize";
        case 16387: return "WindowClose";
        case 16388: return "WindowActivate";
        case 16389: return "WindowAccept";
        case 32769: return "MenuAction";
        case 65537: return "StreamEof";
        case 65538: return "StreamAvail";
        case 131073: return "ProcessExit";
        default: return nullptr;
        }
    }

    // Modifier bits of the hot keys from the keys held so far in the script.
    int scriptModifiers()
    {
        // Bit 1 is set by 160, 161 or 16 held, MODIFIER_CONTROL by 162, 163 or 17, bit 4 by 164,
        // 165 or 18. Example: with only PostKey(162, true) so far, this returns 2.
        const auto& k = model().scriptKeys;
        int mods = 0;
        if (k[160] || k[161] || k[16])
            mods |= 1;
        if (k[162] || k[163] || k[17])
            mods |= MODIFIER_CONTROL;
        if (k[164] || k[165] || k[18])
            mods |= 4;
        return mods;
    }

    // The input runs when WaitEvent reaches it, not when queued.
    void queueInput(std::function<void()> input)
    {
        model().queue.push_back(Model::Item { false, {}, std::move(input) });
    }

    // Everything but the view back to its start (field by field: a whole new Model assigned
    // here makes GCC's optimiser warn about its own temporary).
    void resetModel(Model& m)
    {
        m.gadgets.clear();
        m.nextHandle = 1;
        m.focus = 0;
        m.canvas = 0;
        m.queue.clear();
        m.current.id = m.current.data = m.current.mods = m.current.x = m.current.y = 0;
        m.current.extra.clear();
        m.current.source = 0;
        m.dirAnswers.clear();
        m.scriptKeys.fill(false);
    }

    // While this holds, queued keys are not passed to the polled state.
    bool fieldHasFocus()
    {
        const Record* r = find(model().focus);
        return r && r->kind == Kind::TextField;
    }

} // namespace

void Init(pl::Backend backend, int argc, char** argv)
{
    Model& m = model();
    m.view.reset(); // the old widgets go before the new ones come
    resetModel(m);
    // Any other back end leaves the view null: the headless model, fed by the test calls.
    if (backend == pl::Backend::Sdl)
        m.view = makeQtView(argc, argv);
}

void Quit()
{
    Model& m = model();
    const bool qt = m.view != nullptr;
    m.view.reset(); // the widgets first, while Qt is still there
    resetModel(m);
    // endQt runs only when a Qt view was made, and only after its widgets are gone.
    if (qt)
        endQt();
}

void EnablePolledInput() { core::input().pumpOnQuery = true; }

Gadget CreateWindow(const std::string& title, int x, int y, int width, int height, int style)
{
    Record r;
    r.kind = Kind::Window;
    r.text = title;
    r.x = x;
    r.y = y;
    r.w = width;
    r.h = height;
    r.style = style;
    // The record exists in both back ends; the view, when present, builds the widget for the same
    // handle.
    Gadget h = add(std::move(r));
    if (View* v = view())
        v->createWindow(h);
    return h;
}

void ActivateWindow(Gadget window)
{
    if (!findKind(window, Kind::Window))
        return;
    if (View* v = view())
        v->activateWindow(window);
}

Gadget CreateToolbar(const std::string& iconStrip, Gadget window)
{
    if (!findKind(window, Kind::Window))
        return 0;
    // A missing or unreadable strip gives a toolbar without buttons.
    core::PixelBuf strip;
    std::vector<std::vector<uint32_t>> icons;
    int size = 0;
    // The strip's height is the icon size, and as many square frames as fit across become icons.
    // Example: a 100×16 strip gives six 16×16 icons; the last four columns are ignored.
    if (core::loadPng(ResolvePath(iconStrip), strip) && strip.h > 0) {
        size = strip.h;
        int n = strip.w / size;
        for (int i = 0; i < n; ++i) {
            std::vector<uint32_t> icon(static_cast<size_t>(size) * static_cast<size_t>(size));
            // Row y of frame i starts at y * strip.w + i * size in the strip's pixels.
            for (int y = 0; y < size; ++y)
                std::copy_n(strip.px.begin() + static_cast<std::ptrdiff_t>(y) * strip.w + i * size, size,
                    icon.begin() + static_cast<std::ptrdiff_t>(y) * size);
            icons.push_back(std::move(icon));
        }
    }
    Record r;
    r.kind = Kind::Toolbar;
    r.parent = window;
    r.buttons = static_cast<int>(icons.size());
    Gadget h = add(std::move(r));
    if (View* v = view())
        v->createToolbar(h, size, icons);
    return h;
}

void SetToolbarTips(Gadget toolbar, const std::vector<std::string>& tips)
{
    Record* r = findKind(toolbar, Kind::Toolbar);
    if (!r)
        return;
    r->tips = tips;
    if (View* v = view())
        v->setTips(toolbar);
}

namespace {
    // A child under a window, or 0 when `window` is not one; sizes below 1 become 1.
    Gadget createChild(Kind kind, int x, int y, int width, int height, Gadget window, int style)
    {
        if (!findKind(window, Kind::Window))
            return 0;
        Record r;
        r.kind = kind;
        r.parent = window;
        r.x = x;
        r.y = y;
        r.w = std::max(1, width);
        r.h = std::max(1, height);
        r.style = style;
        return add(std::move(r));
    }
} // namespace

Gadget CreateCanvas(int x, int y, int width, int height, Gadget window, int style)
{
    Gadget h = createChild(Kind::Canvas, x, y, width, height, window, style);
    if (View* v = view(); v && h)
        v->createCanvas(h);
    return h;
}

Gadget CreateTextField(int x, int y, int width, int height, Gadget window, int style)
{
    Gadget h = createChild(Kind::TextField, x, y, width, height, window, style);
    if (View* v = view(); v && h)
        v->createTextField(h);
    return h;
}

// Works for any kind of gadget; GadgetText reads the stored text back.
void SetGadgetText(Gadget gadget, const std::string& text)
{
    Record* r = find(gadget);
    if (!r)
        return;
    r->text = text;
    if (View* v = view())
        v->setText(gadget);
}

std::string GadgetText(Gadget gadget)
{
    const Record* r = find(gadget);
    return r ? r->text : std::string();
}

void ShowGadget(Gadget gadget)
{
    Record* r = find(gadget);
    // Acting only on a change keeps the view from being told of a state it already has.
    if (!r || r->visible)
        return;
    r->visible = true;
    if (View* v = view())
        v->setVisible(gadget);
}

void HideGadget(Gadget gadget)
{
    Record* r = find(gadget);
    if (!r || !r->visible)
        return;
    r->visible = false;
    if (View* v = view())
        v->setVisible(gadget);
}

void ActivateGadget(Gadget gadget)
{
    if (!find(gadget))
        return;
    // Any gadget may take the focus; fieldHasFocus reads it to keep keys from the polled state.
    model().focus = gadget;
    if (View* v = view())
        v->activate(gadget);
}

void SetStatusText(Gadget window, const std::string& text)
{
    Record* r = findKind(window, Kind::Window);
    if (!r)
        return;
    r->status = text;
    if (View* v = view())
        v->setStatus(window);
}

std::string StatusText(Gadget window)
{
    const Record* r = findKind(window, Kind::Window);
    return r ? r->status : std::string();
}

void CanvasGraphics(Gadget canvas)
{
    const Record* r = findKind(canvas, Kind::Canvas);
    if (!r)
        return;
    model().canvas = canvas;
    // pl::Graphics gets the canvas's size, so the drawing calls of platform.h work on a surface
    // that size.
    pl::Graphics(r->w, r->h);
    if (View* v = view())
        v->canvasGraphics(canvas);
}

Menu WindowMenu(Gadget window)
{
    Record* w = findKind(window, Kind::Window);
    if (!w)
        return 0;
    // The menu bar is made on the first call; later calls return the same one.
    if (w->menuBar)
        return w->menuBar;
    Record r;
    r.kind = Kind::MenuBar;
    r.parent = window;
    Menu bar = add(std::move(r));
    findKind(window, Kind::Window)->menuBar = bar; // the map node is stable, but look again
    return bar;
}

Menu CreateMenu(const std::string& text, int tag, Menu parent, int hotKey, int modifier)
{
    Record* p = find(parent);
    // Only a menu bar or a menu item may be a parent; anything else gives 0.
    if (!p || (p->kind != Kind::MenuBar && p->kind != Kind::MenuItem))
        return 0;
    Record r;
    r.kind = Kind::MenuItem;
    r.parent = parent;
    r.text = text;
    // An empty text makes a separator, which keeps no tag and no hot key.
    r.tag = text.empty() ? 0 : tag;
    r.hotKey = text.empty() ? 0 : hotKey;
    r.modifier = modifier;
    Menu h = add(std::move(r));
    // The child list keeps creation order, which MenuTexts reports.
    find(parent)->children.push_back(h);
    if (View* v = view())
        v->rebuildMenus(windowOf(parent));
    return h;
}

void UpdateWindowMenu(Gadget window)
{
    if (!findKind(window, Kind::Window))
        return;
    if (View* v = view())
        v->rebuildMenus(window);
}

// Input items at the front run first, in order, then the first event becomes current. Example:
// ClickToolbar's input pushes its event to the front, so that event is returned right after the
// input runs.
int WaitEvent()
{
    Model& m = model();
    for (;;) {
        while (!m.queue.empty() && !m.queue.front().isEvent) {
            auto input = std::move(m.queue.front().input);
            m.queue.pop_front();
            if (input)
                input();
        }
        if (!m.queue.empty()) {
            m.current = std::move(m.queue.front().event);
            m.queue.pop_front();
            return m.current.id;
        }
        // The headless script is used up: nothing could ever wake the wait.
        if (!m.view)
            throw ProgramEnd { -1 };
        // The loop looks again once the view's wait returns.
        m.view->waitForEvents();
    }
}

int EventID() { return model().current.id; }
int EventData() { return model().current.data; }
Gadget EventSource() { return model().current.source; }

std::string EventText()
{
    const Event& e = model().current;
    const char* d = describe(e.id);
    // An unknown identifier reads as "Unknown Event, id=" and the number.
    std::string text = d ? std::string(d) : "Unknown Event, id=" + std::to_string(e.id);
    text += ": data=" + std::to_string(e.data) + ", mods=" + std::to_string(e.mods) + ", x=" + std::to_string(e.x)
        + ", y=" + std::to_string(e.y) + ", extra=\"" + e.extra + "\"";
    return text;
}

std::string RequestDir(const std::string& title, const std::string& startFolder)
{
    Model& m = model();
    if (m.view) {
        std::string path = m.view->requestDir(title, startFolder);
        // A cancelled chooser's "" stays "".
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }
    // Headless answers come from AnswerRequestDir in order; none left reads as a cancel.
    if (m.dirAnswers.empty())
        return {};
    std::string answer = m.dirAnswers.front();
    m.dirAnswers.pop_front();
    return answer;
}

namespace test {

    // Queued at once, behind any input already queued.
    void PostEvent(int id, int data, Gadget source) { post(Event { id, data, 0, 0, 0, {}, source }); }

    void PostMouse(int x, int y)
    {
        // The position changes only when WaitEvent reaches this item.
        queueInput([x, y] {
            core::input().mouseX = x;
            core::input().mouseY = y;
        });
    }

    void PostButton(int button, bool down)
    {
        queueInput([button, down] { core::mouseButtonEvent(button, down); });
    }

    void PostKey(int key, bool down)
    {
        Model& m = model();
        // Keys outside 1 to the table size minus one are ignored.
        if (key <= 0 || key >= static_cast<int>(m.scriptKeys.size()))
            return;
        if (down) {
            int mods = scriptModifiers();
            // A press matching a menu item in a window, with exactly the held modifiers, posts
            // that item's event instead; the key is then neither recorded nor passed on. When
            // several items match, the lowest handle wins.
            for (const auto& [h, r] : m.gadgets)
                if (r.kind == Kind::MenuItem && r.hotKey == key && r.modifier == mods && windowOf(h)) {
                    post(Event { EVENT_MENUACTION, r.tag, mods, 0, 0, {}, h });
                    return;
                }
        }
        // Held state changes now, in script order, so scriptModifiers sees it for later PostKey
        // calls before any WaitEvent.
        m.scriptKeys[static_cast<size_t>(key)] = down;
        queueInput([key, down] {
            // The focus is checked when the input is taken in, not when it was queued.
            if (!fieldHasFocus())
                core::keyEvent(key, down);
        });
    }

    // The source is the drawing canvas at the time of posting, 0 when none is set.
    void PostWheel(int notches) { post(Event { EVENT_MOUSEWHEEL, notches, 0, 0, 0, {}, model().canvas }); }

    void ClickToolbar(int index)
    {
        // The toolbar is looked up when the click comes, so a script may be queued before the
        // window is built.
        queueInput([index] {
            Model& m = model();
            // The first toolbar by handle gets the click; with none, nothing is posted.
            for (const auto& [h, r] : m.gadgets)
                if (r.kind == Kind::Toolbar) {
                    // Put at the front, so it is the event the running WaitEvent returns next.
                    m.queue.push_front(Model::Item { true, Event { EVENT_GADGETACTION, index, 0, 0, 0, {}, h }, {} });
                    return;
                }
        });
    }

    void AnswerRequestDir(const std::string& path) { model().dirAnswers.push_back(path); }

    bool Visible(Gadget gadget)
    {
        const Record* r = find(gadget);
        return r && r->visible;
    }

    // For a menu bar its children are the menus, so this gives their texts.
    std::vector<std::string> MenuTexts(Menu menu)
    {
        std::vector<std::string> texts;
        const Record* r = find(menu);
        if (!r)
            return texts;
        for (Menu c : r->children)
            if (const Record* item = find(c))
                texts.push_back(item->text);
        return texts;
    }

    Gadget Focus() { return model().focus; }

    int ToolbarButtons(Gadget toolbar)
    {
        const Record* r = findKind(toolbar, Kind::Toolbar);
        return r ? r->buttons : 0;
    }

    std::vector<std::string> ToolbarTips(Gadget toolbar)
    {
        const Record* r = findKind(toolbar, Kind::Toolbar);
        return r ? r->tips : std::vector<std::string> {};
    }

} // namespace test

} // namespace pl::gui
