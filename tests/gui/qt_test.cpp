// The editor's window on real Qt widgets, drawn offscreen: the window is built with its toolbar,
// fields, menus and canvas, input made through Qt's own event queue reaches the event queue and
// the polled state, hot keys become menu actions, and a Flip shows the back buffer's pixels.
#include "platform/gui.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace pl::gui;

class QtWindow : public ::testing::Test {
protected:
    QtWindow()
    {
        // Drawn offscreen: the test needs no display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        pl::Init(pl::Backend::Sdl);
        pl::gui::Init(pl::Backend::Sdl);
    }
    ~QtWindow() override
    {
        pl::gui::Init(pl::Backend::Headless);
        pl::Init(pl::Backend::Headless);
    }

    QMainWindow* mainWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMainWindow*>(w))
                return m;
        return nullptr;
    }

    // Qt delivers what was posted; the next event of the queue becomes current.
    int next() { return WaitEvent(); }
    // The same, past the key presses and releases the canvas also hears (modifier keys, the
    // release of a hot key).
    int nextPastKeys()
    {
        int id = WaitEvent();
        while (id == EVENT_KEYDOWN || id == EVENT_KEYUP)
            id = WaitEvent();
        return id;
    }

    testing_support::TempDir dir;
};

TEST_F(QtWindow, BuildsTheWindowDeliversInputAndShowsFlippedPixels)
{
    pl::CreateDir("sprites");
    pl::Pixmap strip = pl::CreatePixmap(3 * 16, 16);
    ASSERT_TRUE(pl::SavePixmapPNG(strip, "sprites/x_toolbar.png"));

    EnablePolledInput();
    Gadget window = CreateWindow("Quorvin remake editor", 10, 10, 660, 500);
    ActivateWindow(window);
    Gadget toolbar = CreateToolbar("sprites\\x_toolbar.png", window);
    SetToolbarTips(toolbar, { "Previous level", "Next level", "Up" });
    Gadget canvas = CreateCanvas(10, 20, 624, 384, window);
    ActivateGadget(canvas);
    Gadget field = CreateTextField(0, 0, 50, 18, window);
    CanvasGraphics(canvas);
    Menu bar = WindowMenu(window);
    Menu file = CreateMenu("&File", 0, bar);
    CreateMenu("&New", 101, file, 78, MODIFIER_CONTROL);
    CreateMenu("E&xit", 105, file, 115, MODIFIER_CONTROL);
    Menu view = CreateMenu("&View", 0, bar);
    CreateMenu("&Plan 4", 121, view, 115);
    UpdateWindowMenu(window);
    SetStatusText(window, " status");

    QMainWindow* main = mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowTitle(), "Quorvin remake editor");
    auto* qtCanvas = main->findChild<QWidget*>("canvas");
    ASSERT_NE(qtCanvas, nullptr);
    EXPECT_EQ(qtCanvas->size(), QSize(624, 384));
    auto bars = main->findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 1);
    ASSERT_EQ(bars[0]->actions().size(), 3);
    EXPECT_EQ(bars[0]->actions()[1]->toolTip(), "Next level");
    EXPECT_EQ(main->menuBar()->actions().size(), 2);

    // A Flip shows the back buffer on the canvas.
    pl::Pixmap block = pl::CreatePixmap(4, 4);
    for (int i = 0; i < 16; ++i)
        pl::WritePixel(block, i % 4, i / 4, 0xFF336699u);
    pl::DrawPixmap(block, 100, 200);
    pl::Flip(-1);
    QImage shown = qtCanvas->grab().toImage();
    EXPECT_EQ(shown.pixel(101, 201) & 0xFFFFFFu, 0x336699u);
    EXPECT_EQ(shown.pixel(10, 10) & 0xFFFFFFu, 0u);

    // Input through Qt's queue: a key, the mouse, the wheel.
    QCoreApplication::postEvent(qtCanvas, new QKeyEvent(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier));
    EXPECT_EQ(next(), EVENT_KEYDOWN);
    EXPECT_EQ(EventData(), 87);
    EXPECT_EQ(pl::KeyDown(87), 1);
    QCoreApplication::postEvent(qtCanvas, new QKeyEvent(QEvent::KeyRelease, Qt::Key_W, Qt::NoModifier));
    // A polled query takes in the release without waiting for an event (the window's queue is
    // looked at once a millisecond at most, so a burst of queries costs one look).
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(pl::KeyDown(87), 0);
    EXPECT_EQ(next(), EVENT_KEYUP);
    QPointF at(30, 40);
    QCoreApplication::postEvent(qtCanvas,
        new QMouseEvent(QEvent::MouseMove, at, qtCanvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    EXPECT_EQ(next(), EVENT_MOUSEMOVE);
    EXPECT_EQ(pl::MouseX(), 30);
    EXPECT_EQ(pl::MouseY(), 40);
    QCoreApplication::postEvent(qtCanvas,
        new QWheelEvent(at, qtCanvas->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false));
    EXPECT_EQ(next(), EVENT_MOUSEWHEEL);
    EXPECT_EQ(EventData(), -2);

    // Hot keys: F4 alone and Ctrl+F4 are two items.
    QTest::keyClick(qtCanvas, Qt::Key_F4);
    EXPECT_EQ(next(), EVENT_MENUACTION);
    EXPECT_EQ(EventData(), 121);
    EXPECT_EQ(pl::KeyHit(115), 0); // the hot key took the press
    QTest::keyClick(qtCanvas, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(nextPastKeys(), EVENT_MENUACTION);
    EXPECT_EQ(EventData(), 105);

    // A field takes no typing and posts nothing; with the focus on it the hot keys still work.
    auto* qtField = main->findChild<QLineEdit*>();
    ASSERT_NE(qtField, nullptr);
    SetGadgetText(field, "Level 0");
    EXPECT_EQ(qtField->focusPolicy(), Qt::NoFocus);
    qtField->setFocus();
    QTest::keyClick(qtField, Qt::Key_A);
    QTest::keyClick(qtField, Qt::Key_F4);
    EXPECT_EQ(nextPastKeys(), EVENT_MENUACTION);
    EXPECT_EQ(EventData(), 121);
    EXPECT_EQ(GadgetText(field), "Level 0");
    EXPECT_EQ(qtField->text(), "Level 0");
    EXPECT_EQ(pl::KeyHit(65), 0);
    ActivateGadget(canvas);

    HideGadget(toolbar);
    EXPECT_FALSE(bars[0]->isVisible());
    ShowGadget(toolbar);
    EXPECT_TRUE(bars[0]->isVisible());

    // The close button asks; the program decides.
    QCoreApplication::postEvent(main, new QCloseEvent);
    EXPECT_EQ(next(), EVENT_WINDOWCLOSE);
    EXPECT_EQ(EventSource(), window);
    EXPECT_TRUE(main->isVisible());
}

} // namespace
