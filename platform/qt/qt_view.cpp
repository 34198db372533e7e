// The editor program's window on Qt widgets: a main window with its menu bar, toolbar, status
// bar and a client area where the text fields and the canvas sit at the places the program
// gives. Each change of the gadget model is mirrored into the widgets here; what the user does
// is posted into the window layer's event queue by the widgets (qt_widgets.h).
#include "platform/qt/qt_parts.h"
#include "platform/qt/qt_widgets.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <map>
#include <vector>
#include <xcb/xcb.h>

namespace pl::gui::detail::qt {

namespace {

    // Declared ahead so that theView can point at the class before it is defined.
    class QtView;
    // The constructor sets this and the destructor clears it. The free functions at the end of the
    // file test it, so each of them does nothing while no view exists.
    QtView* theView = nullptr;

    // Mirrors gadget records, read through find, into Qt widgets kept in maps keyed by the
    // gadget's handle. As a native event filter it also sees the X events of those windows.
    class QtView final : public View, public QAbstractNativeEventFilter {
    public:
        QtView()
        {
            theView = this;
            // This needs the QCoreApplication to exist already, so makeView can only be called
            // after the application object is made.
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
        ~QtView() override
        {
            // The filter is removed first, so no native event reaches the view while it is being
            // torn down.
            QCoreApplication::instance()->removeNativeEventFilter(this);
            theView = nullptr;
            // Toolbars, canvases, fields and status labels are children of their window and go
            // with it. A QPointer whose window Qt already deleted gives null here, and deleting
            // null does nothing.
            for (auto& [h, w] : windows_)
                delete w.data();
        }

        // A window destroyed from outside (by another X client) is gone for good: the program
        // hears it as a close, as from the close button.
        bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
        {
            // Only XCB events are looked at; under any other platform plugin the type differs and
            // the filter never acts.
            if (type != "xcb_generic_event_t")
                return false;
            const auto* ev = static_cast<const xcb_generic_event_t*>(message);
            // The mask strips the bit X sets on events sent with SendEvent, so a synthetic destroy
            // notice counts too.
            if ((ev->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
                return false;
            const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
            for (const auto& [h, w] : windows_)
                if (w && w->internalWinId() == destroyed->window)
                    post(Event { EVENT_WINDOWCLOSE, 0, 0, 0, 0, {}, h });
            // Returning false leaves the event to Qt's own handling as well.
            return false;
        }

        void createWindow(Gadget handle) override
        {
            // The record must exist, since it is read without a check.
            const Record* r = find(handle);
            auto* w = new Window(handle);
            windows_[handle] = w;
            widgets_[handle] = w;
            w->setWindowTitle(qs(r->text));
            // The record's height includes the title bar, which resize does not count. For
            // example, h 480 with a 24-pixel title bar gives 456.
            int titleBar = w->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            w->move(r->x, r->y);
            // The max with 1 keeps a zero or negative size out of resize.
            w->resize(std::max(1, r->w), std::max(1, r->h - titleBar));
            if (!(r->style & WINDOW_RESIZABLE))
                w->setFixedSize(w->size());
            if (r->style & WINDOW_STATUS) {
                auto* label = new QLabel(w);
                w->statusBar()->addWidget(label, 1);
                w->statusBar()->setSizeGripEnabled(r->style & WINDOW_RESIZABLE);
                status_[handle] = label;
            }
            // menuBar() creates the bar on its first call, so it takes its space before
            // rebuildMenus fills it.
            if (r->style & WINDOW_MENU)
                w->menuBar();
            w->show();
        }

        void activateWindow(Gadget window) override
        {
            if (Window* w = windowFor(window)) {
                // The window is shown first, because a hidden window cannot be raised or
                // activated.
                w->show();
                w->raise();
                w->activateWindow();
            }
        }

        void createToolbar(Gadget handle, int size, const std::vector<std::vector<uint32_t>>& icons) override
        {
            Window* w = windowFor(find(handle)->parent);
            // Without a window no toolbar is made and no actions are stored, so a later setTips
            // finds an empty list.
            if (!w)
                return;
            auto* bar = new QToolBar(w);
            bar->setMovable(false);
            bar->setFloatable(false);
            bar->setIconSize(QSize(size, size));
            w->addToolBar(Qt::TopToolBarArea, bar);
            std::vector<QAction*> actions;
            for (size_t i = 0; i < icons.size(); ++i) {
                // Each icon must hold at least size*size pixels, with rows size*4 bytes apart. The
                // QImage only borrows that memory, so copy() is taken before the pixmap is made.
                QImage img(
                    reinterpret_cast<const uchar*>(icons[i].data()), size, size, size * 4, QImage::Format_ARGB32);
                QAction* a = bar->addAction(QIcon(QPixmap::fromImage(img.copy())), QString());
                int index = static_cast<int>(i);
                // The button's index is captured by value. The event carries it as data, with the
                // toolbar as the gadget.
                QObject::connect(a, &QAction::triggered, [handle, index] {
                    post(Event { EVENT_GADGETACTION, index, 0, 0, 0, {}, handle });
                });
                actions.push_back(a);
            }
            widgets_[handle] = bar;
            toolbarActions_[handle] = actions;
        }

        void setTips(Gadget toolbar) override
        {
            const Record* r = find(toolbar);
            // operator[] creates an empty list for an unknown toolbar. Tips are then paired with
            // buttons up to the shorter of the two lists.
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
            // place also grows the client area's minimum size to cover the canvas.
            w->place(c, r->x, r->y, r->w, r->h);
            c->show();
            widgets_[handle] = c;
            // Canvases are kept apart from other widgets so that canvasGraphics and showMouse find
            // only canvases.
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
            // This also matches InfoField. The comparison keeps an unchanged text from moving the
            // cursor back to the start.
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
            // Top-level windows are activated and child widgets take the focus.
            if (w->isWindow())
                w->activateWindow();
            else
                w->setFocus(Qt::OtherFocusReason);
        }

        void setStatus(Gadget window) override
        {
            auto it = status_.find(window);
            // A label exists only for windows made with WINDOW_STATUS; the QPointer check also
            // skips a label Qt has deleted.
            if (it != status_.end() && it->second)
                it->second->setText(qs(find(window)->status));
        }

        void canvasGraphics(Gadget canvas) override
        {
            auto it = canvases_.find(canvas);
            // An unknown canvas leaves drawing_ null, so present then shows nothing.
            drawing_ = it == canvases_.end() ? nullptr : it->second.data();
        }

        void rebuildMenus(Gadget window) override
        {
            Window* w = windowFor(window);
            const Record* r = find(window);
            if (!w || !r || !r->menuBar)
                return;
            QMenuBar* bar = w->menuBar();
            // clear() removes the bar's actions, but the menus stay children of the bar. They are
            // deleted here so that repeated rebuilds do not pile them up.
            bar->clear();
            for (QMenu* m : menus_[window])
                delete m;
            menus_[window].clear();
            // Each child of the menu bar's record becomes one top-level menu, filled recursively.
            for (Menu top : find(r->menuBar)->children) {
                const Record* item = find(top);
                auto* menu = new QMenu(qs(item->text), bar);
                menus_[window].push_back(menu);
                bar->addMenu(menu);
                fill(menu, *item);
            }
        }

        // Blocks until at least one event arrives, then handles the pending events.
        void waitForEvents() override { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

        std::string requestDir(const std::string& title, const std::string& startFolder) override
        {
            // A cancelled dialog gives an empty string.
            QString dir = QFileDialog::getExistingDirectory(topWindow(), qs(title), qs(startFolder));
            afterDialog();
            return dir.toStdString();
        }

        // ---- for the layer's back end ----
        void present(const uint32_t* pixels, int w, int h)
        {
            // A frame is shown only when its size matches the canvas exactly. For example, a
            // 640x480 buffer on a 640x400 canvas is dropped.
            if (drawing_ && drawing_->width() == w && drawing_->height() == h)
                drawing_->showPixels(pixels, w, h);
        }

        // A dialog has closed: the keys held when it opened were never released here, and the
        // main window takes the keyboard back, which no window manager may be there to give it
        // (its hot keys act only while it is the active window).
        void afterDialog()
        {
            // Key releases that happened while the dialog had the keyboard never reached the
            // canvas.
            releaseAll();
            if (QWidget* w = topWindow()) {
                w->raise();
                w->activateWindow();
            }
        }

        QWidget* topWindow() const
        {
            // std::map iterates in handle order, so this is the live window with the lowest
            // handle.
            for (const auto& [h, w] : windows_)
                if (w)
                    return w.data();
            return nullptr;
        }

        void showMouse(bool show)
        {
            // The cursor is set per canvas, so it is hidden only over canvases.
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

        // Items with children become submenus and are filled recursively. A childless item with
        // empty text becomes a separator, and any other item becomes an action. The children test
        // comes first, so an empty-titled item with children is still a submenu.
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
                    // The item's tag is posted as the event's data and the item itself as the
                    // gadget.
                    QObject::connect(a, &QAction::triggered, [child, tag] {
                        post(Event { EVENT_MENUACTION, tag, 0, 0, 0, {}, child });
                    });
                }
            }
        }

        // QPointer turns null once Qt deletes the widget, so the lookups below never hand out a
        // dangling pointer.
        std::map<Gadget, QPointer<Window>> windows_;
        std::map<Gadget, QPointer<QWidget>> widgets_;
        std::map<Gadget, QPointer<Canvas>> canvases_;
        std::map<Gadget, QPointer<QLabel>> status_;
        // These raw pointers are owned by their toolbar.
        std::map<Gadget, std::vector<QAction*>> toolbarActions_;
        std::map<Gadget, std::vector<QMenu*>> menus_;
        // The canvas that present draws into, chosen by canvasGraphics.
        QPointer<Canvas> drawing_;
    };

} // namespace

std::unique_ptr<View> makeView() { return std::make_unique<QtView>(); }

void viewPresent(const uint32_t* pixels, int w, int h)
{
    if (theView)
        theView->present(pixels, w, h);
}

void viewShowMouse(bool show)
{
    if (theView)
        theView->showMouse(show);
}

QWidget* viewTopWindow() { return theView ? theView->topWindow() : nullptr; }

void viewAfterDialog()
{
    // Without a view, the held keys are still released.
    if (theView)
        theView->afterDialog();
    else
        releaseAll();
}

} // namespace pl::gui::detail::qt
