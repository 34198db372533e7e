// The editor program's window on Qt widgets: a main window with its menu bar, toolbar, status
// bar and a client area where the text fields and the canvas sit at the places the program
// gives. The canvas shows the layer's back buffer at every Flip and is where the polled keys and
// mouse come from; what the user does is posted into the window layer's event queue. While the
// window exists, the layer's message boxes are Qt's too.
#include "platform/core.h"
#include "platform/gui/gui_model.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QWheelEvent>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace pl::gui::detail {

namespace {

    QString qs(const std::string& s) { return QString::fromStdString(s); }

    const char* programName()
    {
        return ::program_invocation_short_name ? ::program_invocation_short_name : "plandor";
    }

    // Modifier bits of events and hot keys: 1 shift, 2 control, 4 alt, 8 system key.
    int modifierBits(Qt::KeyboardModifiers m)
    {
        int bits = 0;
        if (m & Qt::ShiftModifier)
            bits |= 1;
        if (m & Qt::ControlModifier)
            bits |= MODIFIER_CONTROL;
        if (m & Qt::AltModifier)
            bits |= 4;
        if (m & Qt::MetaModifier)
            bits |= 8;
        return bits;
    }

    // Qt keys and the virtual-key codes they stand for, both ways (for hot keys and the canvas).
    struct KeyPair {
        int qt;
        int vk;
    };
    constexpr KeyPair keyTable[] = {
        { Qt::Key_Backspace, 8 },
        { Qt::Key_Tab, 9 },
        { Qt::Key_Clear, 12 },
        { Qt::Key_Return, 13 },
        { Qt::Key_Enter, 13 },
        { Qt::Key_Pause, 19 },
        { Qt::Key_CapsLock, 20 },
        { Qt::Key_Escape, 27 },
        { Qt::Key_Space, 32 },
        { Qt::Key_PageUp, 33 },
        { Qt::Key_PageDown, 34 },
        { Qt::Key_End, 35 },
        { Qt::Key_Home, 36 },
        { Qt::Key_Left, 37 },
        { Qt::Key_Up, 38 },
        { Qt::Key_Right, 39 },
        { Qt::Key_Down, 40 },
        { Qt::Key_Print, 44 },
        { Qt::Key_Insert, 45 },
        { Qt::Key_Delete, 46 },
        { Qt::Key_Meta, 91 },
        { Qt::Key_Menu, 93 },
        { Qt::Key_NumLock, 144 },
        { Qt::Key_ScrollLock, 145 },
        { Qt::Key_AltGr, 165 },
        { Qt::Key_Semicolon, 186 },
        { Qt::Key_Colon, 186 },
        { Qt::Key_Equal, 187 },
        { Qt::Key_Plus, 187 },
        { Qt::Key_Comma, 188 },
        { Qt::Key_Less, 188 },
        { Qt::Key_Minus, 189 },
        { Qt::Key_Underscore, 189 },
        { Qt::Key_Period, 190 },
        { Qt::Key_Greater, 190 },
        { Qt::Key_Slash, 191 },
        { Qt::Key_Question, 191 },
        { Qt::Key_QuoteLeft, 192 },
        { Qt::Key_AsciiTilde, 192 },
        { Qt::Key_BracketLeft, 219 },
        { Qt::Key_BraceLeft, 219 },
        { Qt::Key_Backslash, 220 },
        { Qt::Key_Bar, 220 },
        { Qt::Key_BracketRight, 221 },
        { Qt::Key_BraceRight, 221 },
        { Qt::Key_Apostrophe, 222 },
        { Qt::Key_QuoteDbl, 222 },
        // Shifted digits on the usual layout are still their digit keys.
        { Qt::Key_Exclam, 49 },
        { Qt::Key_At, 50 },
        { Qt::Key_NumberSign, 51 },
        { Qt::Key_Dollar, 52 },
        { Qt::Key_Percent, 53 },
        { Qt::Key_AsciiCircum, 54 },
        { Qt::Key_Ampersand, 55 },
        { Qt::Key_Asterisk, 56 },
        { Qt::Key_ParenLeft, 57 },
        { Qt::Key_ParenRight, 48 },
    };

    // The Qt key of a hot key's virtual-key code (0 for codes without one).
    int qtKeyOf(int vk)
    {
        if (vk >= 65 && vk <= 90)
            return Qt::Key_A + (vk - 65);
        if (vk >= 48 && vk <= 57)
            return Qt::Key_0 + (vk - 48);
        if (vk >= 112 && vk <= 123)
            return Qt::Key_F1 + (vk - 112);
        for (const KeyPair& p : keyTable)
            if (p.vk == vk)
                return p.qt;
        return 0;
    }

    QKeySequence hotKeySequence(int vk, int modifier)
    {
        int key = qtKeyOf(vk);
        if (!key)
            return {};
        int mods = 0;
        if (modifier & 1)
            mods |= Qt::SHIFT;
        if (modifier & MODIFIER_CONTROL)
            mods |= Qt::CTRL;
        if (modifier & 4)
            mods |= Qt::ALT;
        if (modifier & 8)
            mods |= Qt::META;
        return QKeySequence(key | mods);
    }

    // Virtual-key code of a key pressed on the canvas, 0 for keys the program does not know.
    int virtualKey(const QKeyEvent* e)
    {
        int k = e->key();
        if (e->modifiers() & Qt::KeypadModifier) {
            if (k >= Qt::Key_0 && k <= Qt::Key_9)
                return 96 + (k - Qt::Key_0);
            switch (k) {
            case Qt::Key_Asterisk: return 106;
            case Qt::Key_Plus: return 107;
            case Qt::Key_Minus: return 109;
            case Qt::Key_Period: return 110;
            case Qt::Key_Slash: return 111;
            default: break;
            }
        }
        if (k >= Qt::Key_A && k <= Qt::Key_Z)
            return 65 + (k - Qt::Key_A);
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return 48 + (k - Qt::Key_0);
        if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
            return 112 + (k - Qt::Key_F1);
        // The sided modifier keys, told apart by their X11 key codes where there are any.
        quint32 scan = e->nativeScanCode();
        switch (k) {
        case Qt::Key_Shift: return scan == 62 ? 161 : 160;
        case Qt::Key_Control: return scan == 105 ? 163 : 162;
        case Qt::Key_Alt: return scan == 108 ? 165 : 164;
        default: break;
        }
        for (const KeyPair& p : keyTable)
            if (p.qt == k)
                return p.vk;
        return 0;
    }

    int mouseButton(Qt::MouseButton b)
    {
        switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 3;
        default: return 0;
        }
    }

    // Keys and buttons held when the window stops hearing them would never see their release.
    void releaseAll()
    {
        core::InputState& in = core::input();
        for (int k = 0; k < core::KEYS; ++k)
            if (in.keyDown[static_cast<size_t>(k)])
                core::keyEvent(k, false);
        in.mouseDown.fill(false);
    }

    // The canvas: the back buffer as last presented, and the polled input.
    class Canvas final : public QWidget {
    public:
        Canvas(Gadget handle, QWidget* parent)
            : QWidget(parent)
            , handle_(handle)
        {
            setObjectName("canvas");
            setMouseTracking(true);
            setFocusPolicy(Qt::ClickFocus);
            setAttribute(Qt::WA_OpaquePaintEvent);
        }

        void showPixels(const uint32_t* pixels, int w, int h)
        {
            if (image_.width() != w || image_.height() != h)
                image_ = QImage(w, h, QImage::Format_RGB32);
            for (int y = 0; y < h; ++y)
                std::memcpy(image_.scanLine(y), pixels + static_cast<size_t>(y) * static_cast<size_t>(w),
                    static_cast<size_t>(w) * 4);
            update();
        }

    protected:
        bool event(QEvent* e) override
        {
            // Tab is a key of the canvas, not a move of the focus.
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab) {
                keyPressEvent(static_cast<QKeyEvent*>(e));
                return true;
            }
            return QWidget::event(e);
        }

        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), Qt::black);
            if (!image_.isNull())
                p.drawImage(0, 0, image_);
        }

        void keyPressEvent(QKeyEvent* e) override
        {
            int vk = virtualKey(e);
            if (e->isAutoRepeat()) {
                postInput(EVENT_KEYREPEAT, vk, e->modifiers());
                return;
            }
            core::keyEvent(vk, true);
            postInput(EVENT_KEYDOWN, vk, e->modifiers());
        }

        void keyReleaseEvent(QKeyEvent* e) override
        {
            if (e->isAutoRepeat())
                return;
            int vk = virtualKey(e);
            core::keyEvent(vk, false);
            postInput(EVENT_KEYUP, vk, e->modifiers());
        }

        void mousePressEvent(QMouseEvent* e) override { button(e, true); }
        void mouseReleaseEvent(QMouseEvent* e) override { button(e, false); }

        void mouseMoveEvent(QMouseEvent* e) override
        {
            at(e->position().toPoint());
            postInput(EVENT_MOUSEMOVE, 0, e->modifiers());
        }

        void wheelEvent(QWheelEvent* e) override
        {
            // One notch is 120; finer wheels give 0 until a whole notch is turned in one event.
            int notches = e->angleDelta().y() / 120;
            at(e->position().toPoint());
            postInput(EVENT_MOUSEWHEEL, notches, e->modifiers());
        }

        void focusOutEvent(QFocusEvent* e) override
        {
            core::InputState& in = core::input();
            for (int k = 0; k < core::KEYS; ++k)
                if (in.keyDown[static_cast<size_t>(k)])
                    core::keyEvent(k, false);
            QWidget::focusOutEvent(e);
        }

    private:
        void at(QPoint p)
        {
            x_ = p.x();
            y_ = p.y();
            core::input().mouseX = x_;
            core::input().mouseY = y_;
        }

        void button(QMouseEvent* e, bool down)
        {
            int b = mouseButton(e->button());
            at(e->position().toPoint());
            core::mouseButtonEvent(b, down);
            postInput(down ? EVENT_MOUSEDOWN : EVENT_MOUSEUP, b, e->modifiers());
        }

        void postInput(int id, int data, Qt::KeyboardModifiers mods)
        {
            post(Event { id, data, modifierBits(mods), x_, y_, {}, handle_ });
        }

        Gadget handle_;
        QImage image_;
        int x_ = 0, y_ = 0;
    };

    // A text field the program writes and the user only reads: it takes no keyboard focus and no
    // typing, and a key pressed while it has the focus anyway (given by the program) still
    // reaches the menus' hot keys.
    class InfoField final : public QLineEdit {
    public:
        explicit InfoField(QWidget* parent)
            : QLineEdit(parent)
        {
            setReadOnly(true);
            setFocusPolicy(Qt::NoFocus);
            setContextMenuPolicy(Qt::NoContextMenu);
        }

    protected:
        bool event(QEvent* e) override
        {
            // Declining the override lets the window's hot keys have the key.
            if (e->type() == QEvent::ShortcutOverride) {
                e->ignore();
                return true;
            }
            return QLineEdit::event(e);
        }
        void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
        void keyReleaseEvent(QKeyEvent* e) override { e->ignore(); }
    };

    class Window final : public QMainWindow {
    public:
        explicit Window(Gadget handle)
            : handle_(handle)
        {
            client_ = new QWidget(this);
            setCentralWidget(client_);
            // The toolbar's own menu would let the user hide it behind the program's back.
            setContextMenuPolicy(Qt::PreventContextMenu);
        }

        QWidget* client() const { return client_; }

        // The client area is at least as large as the gadgets placed in it.
        void place(QWidget* w, int x, int y, int width, int height)
        {
            w->setGeometry(x, y, width, height);
            need_ = need_.expandedTo(QSize(x + width, y + height));
            client_->setMinimumSize(need_);
        }

    protected:
        void closeEvent(QCloseEvent* e) override
        {
            // The program decides what a close means.
            e->ignore();
            post(Event { EVENT_WINDOWCLOSE, 0, 0, 0, 0, {}, handle_ });
        }

    private:
        Gadget handle_;
        QWidget* client_ = nullptr;
        QSize need_ { 0, 0 };
    };

    class QtView;
    QtView* theView = nullptr;

    class QtView final : public View, public QAbstractNativeEventFilter {
    public:
        QtView()
        {
            theView = this;
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
        ~QtView() override
        {
            QCoreApplication::instance()->removeNativeEventFilter(this);
            theView = nullptr;
            for (auto& [h, w] : windows_)
                delete w.data();
        }

        // A window destroyed from outside (by another X client) is gone for good: the program
        // hears it as a close, as from the close button.
        bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
        {
            if (type != "xcb_generic_event_t")
                return false;
            const auto* ev = static_cast<const xcb_generic_event_t*>(message);
            if ((ev->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
                return false;
            const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
            for (const auto& [h, w] : windows_)
                if (w && w->internalWinId() == destroyed->window)
                    post(Event { EVENT_WINDOWCLOSE, 0, 0, 0, 0, {}, h });
            return false;
        }

        void createWindow(Gadget handle) override
        {
            const Record* r = find(handle);
            auto* w = new Window(handle);
            windows_[handle] = w;
            widgets_[handle] = w;
            w->setWindowTitle(qs(r->text));
            int titleBar = w->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            w->move(r->x, r->y);
            w->resize(std::max(1, r->w), std::max(1, r->h - titleBar));
            if (!(r->style & WINDOW_RESIZABLE))
                w->setFixedSize(w->size());
            if (r->style & WINDOW_STATUS) {
                auto* label = new QLabel(w);
                w->statusBar()->addWidget(label, 1);
                w->statusBar()->setSizeGripEnabled(r->style & WINDOW_RESIZABLE);
                status_[handle] = label;
            }
            if (r->style & WINDOW_MENU)
                w->menuBar();
            w->show();
        }

        void activateWindow(Gadget window) override
        {
            if (Window* w = windowFor(window)) {
                w->show();
                w->raise();
                w->activateWindow();
            }
        }

        void createToolbar(Gadget handle, int size, const std::vector<std::vector<uint32_t>>& icons) override
        {
            Window* w = windowFor(find(handle)->parent);
            if (!w)
                return;
            auto* bar = new QToolBar(w);
            bar->setMovable(false);
            bar->setFloatable(false);
            bar->setIconSize(QSize(size, size));
            w->addToolBar(Qt::TopToolBarArea, bar);
            std::vector<QAction*> actions;
            for (size_t i = 0; i < icons.size(); ++i) {
                QImage img(reinterpret_cast<const uchar*>(icons[i].data()), size, size, size * 4,
                    QImage::Format_ARGB32);
                QAction* a = bar->addAction(QIcon(QPixmap::fromImage(img.copy())), QString());
                int index = static_cast<int>(i);
                QObject::connect(a, &QAction::triggered,
                    [handle, index] { post(Event { EVENT_GADGETACTION, index, 0, 0, 0, {}, handle }); });
                actions.push_back(a);
            }
            widgets_[handle] = bar;
            toolbarActions_[handle] = actions;
        }

        void setTips(Gadget toolbar) override
        {
            const Record* r = find(toolbar);
            auto& actions = toolbarActions_[toolbar];
            for (size_t i = 0; i < actions.size() && i < r->tips.size(); ++i)
                actions[i]->setToolTip(qs(r->tips[i]));
        }

        void createCanvas(Gadget handle) override
        {
            const Record* r = find(handle);
            Window* w = windowFor(r->parent);
            if (!w)
                return;
            auto* c = new Canvas(handle, w->client());
            w->place(c, r->x, r->y, r->w, r->h);
            c->show();
            widgets_[handle] = c;
            canvases_[handle] = c;
        }

        void createTextField(Gadget handle) override
        {
            const Record* r = find(handle);
            Window* w = windowFor(r->parent);
            if (!w)
                return;
            auto* f = new InfoField(w->client());
            w->place(f, r->x, r->y, r->w, r->h);
            f->show();
            widgets_[handle] = f;
        }

        void setText(Gadget gadget) override
        {
            const Record* r = find(gadget);
            QWidget* w = widgetFor(gadget);
            if (!r || !w)
                return;
            if (auto* f = qobject_cast<QLineEdit*>(w)) {
                if (f->text() != qs(r->text)) {
                    f->setText(qs(r->text));
                    f->setCursorPosition(0); // a text longer than its field shows its start
                }
            } else if (r->kind == Kind::Window) {
                w->setWindowTitle(qs(r->text));
            }
        }

        void setVisible(Gadget gadget) override
        {
            const Record* r = find(gadget);
            if (QWidget* w = widgetFor(gadget); r && w)
                w->setVisible(r->visible);
        }

        void activate(Gadget gadget) override
        {
            QWidget* w = widgetFor(gadget);
            if (!w)
                return;
            if (w->isWindow())
                w->activateWindow();
            else
                w->setFocus(Qt::OtherFocusReason);
        }

        void setStatus(Gadget window) override
        {
            auto it = status_.find(window);
            if (it != status_.end() && it->second)
                it->second->setText(qs(find(window)->status));
        }

        void canvasGraphics(Gadget canvas) override
        {
            auto it = canvases_.find(canvas);
            drawing_ = it == canvases_.end() ? nullptr : it->second.data();
        }

        void rebuildMenus(Gadget window) override
        {
            Window* w = windowFor(window);
            const Record* r = find(window);
            if (!w || !r || !r->menuBar)
                return;
            QMenuBar* bar = w->menuBar();
            bar->clear();
            for (QMenu* m : menus_[window])
                delete m;
            menus_[window].clear();
            for (Menu top : find(r->menuBar)->children) {
                const Record* item = find(top);
                auto* menu = new QMenu(qs(item->text), bar);
                menus_[window].push_back(menu);
                bar->addMenu(menu);
                fill(menu, *item);
            }
        }

        void waitForEvents() override { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

        std::string requestDir(const std::string& title, const std::string& startFolder) override
        {
            QString dir = QFileDialog::getExistingDirectory(topWindow(), qs(title), qs(startFolder));
            afterDialog();
            return dir.toStdString();
        }

        // ---- for the layer's back end ----
        void present(const uint32_t* pixels, int w, int h)
        {
            if (drawing_ && drawing_->width() == w && drawing_->height() == h)
                drawing_->showPixels(pixels, w, h);
        }

        // A dialog has closed: the keys held when it opened were never released here, and the
        // main window takes the keyboard back, which no window manager may be there to give it
        // (its hot keys act only while it is the active window).
        void afterDialog()
        {
            releaseAll();
            if (QWidget* w = topWindow()) {
                w->raise();
                w->activateWindow();
            }
        }

        QWidget* topWindow() const
        {
            for (const auto& [h, w] : windows_)
                if (w)
                    return w.data();
            return nullptr;
        }

        void showMouse(bool show)
        {
            for (auto& [h, c] : canvases_)
                if (c)
                    c->setCursor(show ? Qt::ArrowCursor : Qt::BlankCursor);
        }

    private:
        Window* windowFor(Gadget handle)
        {
            auto it = windows_.find(handle);
            return it == windows_.end() ? nullptr : it->second.data();
        }

        QWidget* widgetFor(Gadget handle)
        {
            auto it = widgets_.find(handle);
            return it == widgets_.end() ? nullptr : it->second.data();
        }

        void fill(QMenu* menu, const Record& parent)
        {
            for (Menu child : parent.children) {
                const Record* item = find(child);
                if (!item->children.empty()) {
                    fill(menu->addMenu(qs(item->text)), *item);
                } else if (item->text.empty()) {
                    menu->addSeparator();
                } else {
                    QAction* a = menu->addAction(qs(item->text));
                    if (item->hotKey)
                        a->setShortcut(hotKeySequence(item->hotKey, item->modifier));
                    int tag = item->tag;
                    QObject::connect(a, &QAction::triggered,
                        [child, tag] { post(Event { EVENT_MENUACTION, tag, 0, 0, 0, {}, child }); });
                }
            }
        }

        std::map<Gadget, QPointer<Window>> windows_;
        std::map<Gadget, QPointer<QWidget>> widgets_;
        std::map<Gadget, QPointer<Canvas>> canvases_;
        std::map<Gadget, QPointer<QLabel>> status_;
        std::map<Gadget, std::vector<QAction*>> toolbarActions_;
        std::map<Gadget, std::vector<QMenu*>> menus_;
        QPointer<Canvas> drawing_;
    };

    // The layer's back end while the editor's window is up: the canvas is the display, Qt's
    // event loop the system's, and its message boxes the program's. The editor plays no sound,
    // so no sound device is opened.
    class QtDriver final : public core::Driver {
    public:
        bool headless() const override { return false; }
        void openDisplay(int, int, int, int) override { }
        void present(const uint32_t* pixels, int width, int height, int, int) override
        {
            // No frame pacing: the editor draws once per event, not at a frame rate.
            if (theView)
                theView->present(pixels, width, height);
        }
        void pumpEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
        bool waitForInput() override
        {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            return true;
        }
        void delay(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, ms))); }
        void showMouse(bool show) override
        {
            if (theView)
                theView->showMouse(show);
        }
        void notify(const std::string& text, bool serious) override
        {
            QWidget* parent = theView ? theView->topWindow() : nullptr;
            if (serious)
                QMessageBox::warning(parent, programName(), qs(text));
            else
                QMessageBox::information(parent, programName(), qs(text));
            if (theView)
                theView->afterDialog();
            else
                releaseAll();
        }
        bool confirm(const std::string& text) override
        {
            QWidget* parent = theView ? theView->topWindow() : nullptr;
            // No is the default: Enter alone never says yes to a question that deletes files.
            auto answer = QMessageBox::question(
                parent, programName(), qs(text), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (theView)
                theView->afterDialog();
            else
                releaseAll();
            return answer == QMessageBox::Yes;
        }
        void play(int, Sound) override { }
        void stop(int) override { }
        bool playing(int) override { return false; }
    };

    // The application object, when the layer made it; it goes last, after every widget.
    QApplication* ownApp = nullptr;

    // Qt ends the program with exit() when its connection to the X server breaks; the clean-up
    // that exit() runs would close the windows through the dead connection (and crashes doing
    // so). This runs first: when the connection is broken it says why and ends the program at
    // once. On any other end of the program it does nothing.
    void endIfDisplayLost()
    {
        if (!ownApp)
            return;
        auto* x11 = ownApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        // The xcb library is the one Qt's platform plugin loaded.
        using HasError = int (*)(xcb_connection_t*);
        auto hasError = reinterpret_cast<HasError>(::dlsym(RTLD_DEFAULT, "xcb_connection_has_error"));
        if (!connection || !hasError || !hasError(connection))
            return;
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "%s: the display %s was lost: ending\n", programName(), display ? display : "");
        std::fflush(stderr);
        ::_exit(1);
    }

} // namespace

std::unique_ptr<View> makeQtView(int argc, char** argv)
{
    // One application until the layer ends; Qt keeps a reference to the argument count.
    static int args = 0;
    static char* argvStore[2] = { const_cast<char*>("plandor"), nullptr };
    if (!QApplication::instance()) {
        args = argc > 0 && argv ? argc : 1;
        ownApp = new QApplication(args, argc > 0 && argv ? argv : argvStore);
        static bool watching = false;
        if (!watching)
            watching = std::atexit(endIfDisplayLost) == 0;
    }
    // A sound back end made before the window may have taken Ctrl+C for itself; the editor ends
    // on it like any program.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    auto view = std::make_unique<QtView>();
    if (!dynamic_cast<QtDriver*>(&core::backend()))
        core::swapBackend(std::make_unique<QtDriver>());
    return view;
}

void endQt()
{
    // Nothing of Qt may outlive the application object, and it must go before Qt's own globals
    // do when the program returns: the widgets are gone already, the back end goes now.
    if (dynamic_cast<QtDriver*>(&core::backend()))
        core::swapBackend(core::makeHeadlessBackend());
    delete ownApp;
    ownApp = nullptr;
}

} // namespace pl::gui::detail
