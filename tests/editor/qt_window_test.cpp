// The editor on its real Qt window, drawn offscreen: the menus' hot keys pressed through Qt act
// wherever the keyboard focus is, and every way the program ends (Escape, Exit by key or menu,
// the window's close) ends it with status 0, checked in a child process that ends the way the
// program does after main.
#include "editor_fixture.h"

#include "common/room_file.h"
#include "editor/shell/shell_steps.h"
#include "platform/gui.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace editor_test {
namespace {

    using namespace editor;

    QMainWindow* main_window()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMainWindow*>(w))
                return m;
        return nullptr;
    }

    QWidget* canvas() { return main_window()->findChild<QWidget*>("canvas"); }

    class QtEditor : public EditorTest {
    protected:
        void SetUp() override
        {
            EditorTest::SetUp();
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }

        // Start-up on the Qt back end and the first pass.
        void start()
        {
            pl::Init(pl::Backend::Headless);
            pl::gui::Init(pl::Backend::Sdl);
            started_ = true;
            testing::internal::CaptureStdout(); // the console lines of the passes
            start_up(e());
            until_marker();
        }

        void TearDown() override
        {
            if (started_) {
                testing::internal::GetCapturedStdout();
                pl::gui::Init(pl::Backend::Headless);
                pl::Init(pl::Backend::Headless);
            }
            EditorTest::TearDown();
        }

        // Event passes until the one whose wait receives a marker posted after what is queued: a
        // command is carried out by the pass after the one that received it, so by then every
        // command queued before the marker has been.
        void until_marker()
        {
            pl::gui::test::PostEvent(8194, 4242);
            do
                event_pass(e());
            while (!(pl::gui::EventID() == 8194 && pl::gui::EventData() == 4242));
        }

    private:
        bool started_ = false;
    };

    TEST_F(QtEditor, HotKeysActWhereverTheFocusIsAndAFieldNeverMovesTheLevel)
    {
        const char* const room = "level0/x0y0.txt";
        rooms::CellRecord blank {};
        rooms::read_room_file("clear.txt", blank);
        const rooms::CellRecord shown = numbered_room(1), clip = numbered_room(7);
        write(room, rooms::room_text(shown));
        start();

        enum Cells { Shown, Blank, Clip };
        struct Case {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            int ed_mode, ed_mode2, setka, cifri, kwadrat;
            Cells cells, clipboard;
        } cases[] = {
            { "1", Qt::Key_1, Qt::NoModifier, 1, 3, 0, 0, 0, Shown, Clip },
            { "2", Qt::Key_2, Qt::NoModifier, 2, 3, 0, 0, 0, Shown, Clip },
            { "3", Qt::Key_3, Qt::NoModifier, 3, 3, 0, 0, 0, Shown, Clip },
            { "4", Qt::Key_4, Qt::NoModifier, 4, 3, 0, 0, 0, Shown, Clip },
            { "tilde key", Qt::Key_QuoteLeft, Qt::NoModifier, 0, 0, 0, 0, 0, Shown, Clip },
            { "F1", Qt::Key_F1, Qt::NoModifier, 0, 1, 0, 0, 0, Shown, Clip },
            { "F2", Qt::Key_F2, Qt::NoModifier, 0, 2, 0, 0, 0, Shown, Clip },
            { "F3", Qt::Key_F3, Qt::NoModifier, 0, 3, 0, 0, 0, Shown, Clip },
            { "F4", Qt::Key_F4, Qt::NoModifier, 0, 4, 0, 0, 0, Shown, Clip },
            { "Ctrl+G", Qt::Key_G, Qt::ControlModifier, 2, 3, 1, 0, 0, Shown, Clip },
            { "Ctrl+F", Qt::Key_F, Qt::ControlModifier, 2, 3, 0, 1, 0, Shown, Clip },
            { "Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, 2, 3, 0, 0, 1, Shown, Clip },
            { "Ctrl+E", Qt::Key_E, Qt::ControlModifier, 2, 3, 0, 0, 0, Blank, Clip },
            { "Ctrl+C", Qt::Key_C, Qt::ControlModifier, 2, 3, 0, 0, 0, Shown, Shown },
            { "Ctrl+X", Qt::Key_X, Qt::ControlModifier, 2, 3, 0, 0, 0, Blank, Shown },
            { "Ctrl+V", Qt::Key_V, Qt::ControlModifier, 2, 3, 0, 0, 0, Clip, Clip },
            { "W, no hot key", Qt::Key_W, Qt::NoModifier, 2, 3, 0, 0, 0, Shown, Clip },
        };
        const rooms::CellRecord* rooms_of[] = { &shown, &blank, &clip };
        QList<QLineEdit*> fields = main_window()->findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 8);
        for (const bool on_field : { true, false })
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (on_field ? " on a field" : " on the canvas"));
                write(room, rooms::room_text(shown));
                write("copy.txt", rooms::room_text(clip));
                e().cells = shown;
                e().ed_mode = 2;
                e().ed_mode2 = 3;
                e().setka = e().teleport_cifri = e().kwadrat = 0;
                QWidget* target = on_field ? fields[1] : canvas();
                target->setFocus();
                QTest::keyClick(target, c.key, c.mods);
                until_marker();
                EXPECT_EQ(e().ed_mode, c.ed_mode);
                EXPECT_EQ(e().ed_mode2, c.ed_mode2);
                EXPECT_EQ(e().setka, c.setka);
                EXPECT_EQ(e().teleport_cifri, c.cifri);
                EXPECT_EQ(e().kwadrat, c.kwadrat);
                // W on the canvas moves to room (0, -1), which has no file: the template shows.
                const bool moved = !on_field && c.key == Qt::Key_W;
                EXPECT_TRUE(same_room(e().cells, moved ? blank : *rooms_of[c.cells]));
                EXPECT_EQ(read("copy.txt"), rooms::room_text(*rooms_of[c.clipboard]));
                // W moves rooms only from the canvas; nothing moves the level.
                EXPECT_EQ(e().level_y, moved ? -1 : 0);
                e().level_y = 0;
                EXPECT_EQ(e().l, 0);
                EXPECT_FALSE(exists("level-1"));
                EXPECT_EQ(fields[1]->text(), "X0");
            }
    }

    // A dialog closes (About, New's question, Open's folder chooser): the main window is the
    // active one again, so its hot keys act at once, with no window manager to hand it back.
    TEST_F(QtEditor, TheMainWindowTakesTheKeyboardBackWhenADialogCloses)
    {
        start();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_window()));
        for (const int tag : { MENU_ABOUT, MENU_NEW, MENU_OPEN }) {
            SCOPED_TRACE(tag);
            bool closed = false;
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (QWidget* dialog = QApplication::activeModalWidget()) {
                    dialog->close();
                    closed = true;
                }
            });
            closer.start(10);
            pl::gui::test::PostEvent(pl::gui::EVENT_MENUACTION, tag);
            until_marker();
            closer.stop();
            EXPECT_TRUE(closed);
            QTest::qWait(20);
            EXPECT_EQ(QApplication::activeWindow(), main_window());
        }
    }

    // File > New asks before it deletes the level's rooms: Enter alone answers no and keeps
    // them; Y (the Yes button's key) deletes them.
    TEST_F(QtEditor, FileNewDeletesTheLevelOnlyOnAYesNeverOnEnter)
    {
        const char* const room = "level0/x1y0.txt";
        write(room, rooms::room_text(numbered_room(3)));
        start();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_window()));
        const struct {
            Qt::Key key;
            bool kept;
        } cases[] = { { Qt::Key_Return, true }, { Qt::Key_Enter, true }, { Qt::Key_Y, false } };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            bool answered = false;
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [&] {
                if (QWidget* dialog = QApplication::activeModalWidget(); dialog && !answered) {
                    QTest::keyClick(dialog, c.key);
                    answered = true;
                }
            });
            answer.start(10);
            QTest::keyClick(canvas(), Qt::Key_N, Qt::ControlModifier);
            until_marker();
            answer.stop();
            EXPECT_TRUE(answered);
            EXPECT_EQ(exists(room), c.kept);
        }
    }

    // Each info field holds the longest text it shows whole, in the window's own font.
    TEST_F(QtEditor, InfoFieldsHoldTheLongestTextsTheyShow)
    {
        start();
        QList<QLineEdit*> fields = main_window()->findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 8);
        auto room_for_text = [](const QLineEdit* f) {
            const int frame = f->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, f);
            const QMargins m = f->textMargins();
            return f->width() - 2 * frame - 2 * 2 - m.left() - m.right(); // 2: the field's own margin
        };
        struct Case {
            int l, x, y, y2, y1, speed, time, ed_mode, ed_mode2;
        } cases[] = {
            { 100, -100, -100, -48, -100, -100, 1000, 0, 0 },
            { 18, 100, 100, 384, 100, 100, -100, 0, 3 },
            { -10, 0, 0, 0, 0, 0, 0, 4, 0 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("level " + std::to_string(c.l));
            e().l = c.l;
            e().level_x = c.x;
            e().level_y = c.y;
            e().i4d_0 = c.y2;
            e().i4c_0 = c.y1;
            e().i6b_0 = c.speed;
            e().i7b_0 = c.time;
            e().ed_mode = c.ed_mode;
            e().ed_mode2 = c.ed_mode2;
            until_marker();
            EXPECT_EQ(fields[0]->text().toStdString(), "Level " + std::to_string(c.l));
            for (QLineEdit* f : fields) {
                SCOPED_TRACE(f->text().toStdString());
                EXPECT_LE(f->fontMetrics().horizontalAdvance(f->text()), room_for_text(f));
            }
        }
        // Side by side along the top, none over another.
        std::vector<QRect> boxes;
        for (QLineEdit* f : fields)
            boxes.push_back(f->geometry());
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " and " << j;
    }

    // The whole program, ended by `ending` once it waits for events; it leaves through exit(),
    // as after main returns, so whatever outlives main is destroyed as it would be.
    [[noreturn]] void run_and_end(void (*ending)())
    {
        alarm(60); // a program that does not end is killed, and so fails
        std::freopen("/dev/null", "w", stdout);
        const int code = run_program(0, nullptr, [ending](Editor&) {
            QTimer::singleShot(0, [ending] {
                // Hot keys reach only the active window.
                if (!QTest::qWaitForWindowActive(main_window()))
                    std::_Exit(3);
                ending();
            });
        });
        std::exit(code);
    }

    TEST_F(QtEditor, EveryEndOfTheProgramGivesStatusZero)
    {
        struct Case {
            const char* name;
            void (*ending)();
        } cases[] = {
            { "Escape held", [] { QTest::keyPress(canvas(), Qt::Key_Escape); } },
            { "Ctrl+F4", [] { QTest::keyClick(canvas(), Qt::Key_F4, Qt::ControlModifier); } },
            { "File > Exit",
                [] {
                    for (QAction* menu : main_window()->menuBar()->actions())
                        if (menu->text() == "&File")
                            for (QAction* item : menu->menu()->actions())
                                if (item->text() == "E&xit")
                                    item->trigger();
                } },
            { "window close", [] { main_window()->close(); } },
        };
        // Each end in a fresh child process of its own.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EXIT(run_and_end(c.ending), testing::ExitedWithCode(0), "");
        }
    }

} // namespace
} // namespace editor_test
