// The editor window's own widgets: the canvas that shows the back buffer and gives the polled
// keys and mouse, the read-only information fields, and the main window whose client area holds
// the gadgets at the places the program gives.
#pragma once

#include "platform/qt/qt_parts.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include <cstring>

namespace pl::gui::detail::qt {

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

} // namespace pl::gui::detail::qt
