// The editor's window layer under the headless back end: the event queue and the input that
// arrives with it, menus and their hot keys, text fields, show and hide, the toolbar, the canvas
// as the drawing surface, and the folder chooser's answers.
#include "platform/gui.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace pl::gui;

// Key codes as the tests post them; LCTRL held down is what gives the following keys the Control
// modifier in the hot-key tests.
constexpr int KEY_ESCAPE = 27, KEY_W = 87, KEY_N = 78, KEY_F4 = 115, KEY_1 = 49, KEY_TILDE = 192, LCTRL = 162;

// Each test starts on a headless platform and window layer with one 660 by 500 window; the
// destructor calls both Inits again, in the reverse order of the constructor. dir is declared
// before window, so it is built before the constructor body runs.
class Gui : public ::testing::Test {
protected:
    Gui()
    {
        pl::Init(pl::Backend::Headless);
        pl::gui::Init(pl::Backend::Headless);
        window = CreateWindow("Test window", 10, 10, 660, 500);
    }
    ~Gui() override
    {
        pl::gui::Init(pl::Backend::Headless);
        pl::Init(pl::Backend::Headless);
    }

    // The editor's menus in small: File with New and Exit, View with plane keys.
    void buildMenus()
    {
        Menu bar = WindowMenu(window);
        Menu file = CreateMenu("&File", 0, bar);
        CreateMenu("&New", 101, file, KEY_N, MODIFIER_CONTROL);
        CreateMenu("", 0, file);
        CreateMenu("E&xit", 105, file, KEY_F4, MODIFIER_CONTROL);
        Menu view = CreateMenu("&View", 0, bar);
        CreateMenu("&Editor Plan 1", 110, view, KEY_1);
        CreateMenu("&All Planes", 117, view, KEY_TILDE);
        CreateMenu("&Plan 4", 121, view, KEY_F4);
        UpdateWindowMenu(window);
    }

    // Waits once and gives (id, data).
    std::pair<int, int> next()
    {
        // Checking the returned id against EventID also checks that every wait makes the event it
        // returns the current one.
        int id = WaitEvent();
        EXPECT_EQ(id, EventID());
        return { id, EventData() };
    }

    testing_support::TempDir dir;
    Gadget window = 0;
};

TEST_F(Gui, EventsComeInPostedOrderAfterTheNullEventAndAnEmptyQueueEndsTheRun)
{
    EXPECT_EQ(EventID(), 0);
    EXPECT_EQ(EventData(), 0);
    EXPECT_EQ(EventSource(), 0);
    // The third argument of PostEvent is what EventSource reports once that event is current.
    test::PostEvent(EVENT_GADGETACTION, 3, 42);
    test::PostEvent(EVENT_MENUACTION, 110);
    test::PostEvent(EVENT_WINDOWCLOSE, 0, window);
    EXPECT_EQ(next(), std::make_pair(EVENT_GADGETACTION, 3));
    EXPECT_EQ(EventSource(), 42);
    EXPECT_EQ(EventText(), "GadgetAction: data=3, mods=0, x=0, y=0, extra=\"\"");
    EXPECT_EQ(next(), std::make_pair(EVENT_MENUACTION, 110));
    EXPECT_EQ(next(), std::make_pair(EVENT_WINDOWCLOSE, 0));
    EXPECT_EQ(EventSource(), window);
    // A try block rather than EXPECT_THROW, so the exit code carried by ProgramEnd can be checked
    // as well.
    try {
        WaitEvent();
        FAIL() << "an empty queue must end the run";
    } catch (const pl::ProgramEnd& e) {
        EXPECT_EQ(e.code, -1);
    }
    // The last event received stays current.
    EXPECT_EQ(EventID(), EVENT_WINDOWCLOSE);
}

// Each case posts data -5, so a negative value must print unchanged; 77 matches no known id and
// takes the fallback text, which names its id.
TEST_F(Gui, EventTextsNameEveryKnownEventAndTheRest)
{
    struct Case {
        int id;
        const char* start;
    } cases[] = {
        { 513, "KeyDown: " },
        { 1027, "MouseMove: " },
        { 1028, "MouseWheel: " },
        { 16387, "WindowClose: " },
        { 32769, "MenuAction: " },
        { 131073, "ProcessExit: " },
        { 77, "Unknown Event, id=77: " },
    };
    // All cases are queued before the first wait, so the second loop also checks that the order
    // holds across seven events.
    for (const Case& c : cases)
        test::PostEvent(c.id, -5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        WaitEvent();
        EXPECT_EQ(EventText(), std::string(c.start) + "data=-5, mods=0, x=0, y=0, extra=\"\"");
    }
}

// Input posted between events is held back and applied only when the wait reaches the event that
// follows it, so each wait shows the input as it stood at that point.
TEST_F(Gui, InputArrivesWithTheEventPostedAfterIt)
{
    Gadget canvas = CreateCanvas(10, 20, 624, 384, window);
    ActivateGadget(canvas);
    EnablePolledInput();
    test::PostMouse(100, 50);
    test::PostButton(1, true);
    test::PostKey(KEY_W, true);
    test::PostEvent(EVENT_MOUSEMOVE, 0, canvas);
    test::PostButton(1, false);
    test::PostKey(KEY_W, false);
    test::PostWheel(-2);

    // Nothing arrives before its wait.
    EXPECT_EQ(pl::MouseX(), 0);
    EXPECT_EQ(pl::KeyDown(KEY_W), 0);
    EXPECT_EQ(WaitEvent(), EVENT_MOUSEMOVE);
    EXPECT_EQ(pl::MouseX(), 100);
    EXPECT_EQ(pl::MouseY(), 50);
    EXPECT_EQ(pl::MouseDown(1), 1);
    EXPECT_EQ(pl::KeyDown(KEY_W), 1);
    // KeyHit counts a press once: reading it clears it, so the second read gives 0.
    EXPECT_EQ(pl::KeyHit(KEY_W), 1);
    EXPECT_EQ(pl::KeyHit(KEY_W), 0);

    // The release of button 1 and of W and the wheel, all posted after the mouse move, arrive
    // together with the wheel event.
    EXPECT_EQ(next(), std::make_pair(EVENT_MOUSEWHEEL, -2));
    EXPECT_EQ(pl::MouseDown(1), 0);
    EXPECT_EQ(pl::MouseHit(1), 1); // the press is still counted until asked for
    EXPECT_EQ(pl::KeyDown(KEY_W), 0);
}

// A key pressed while LCTRL is down must match a hot key's modifier exactly. F4 alone gives 121
// and Ctrl+F4 gives 105. Ctrl+1 matches nothing, because 110 was registered for 1 with no
// modifier, so it falls through as an ordinary key. Tilde, pressed after LCTRL is released, gives
// 117.
TEST_F(Gui, HotKeysBecomeMenuActionsWithTheirExactModifiers)
{
    buildMenus();
    Gadget canvas = CreateCanvas(10, 20, 624, 384, window);
    ActivateGadget(canvas);
    test::PostKey(KEY_F4, true); // F4 alone: Plan 4
    test::PostKey(KEY_F4, false);
    test::PostKey(LCTRL, true);
    test::PostKey(KEY_F4, true); // Ctrl+F4: Exit
    test::PostKey(KEY_N, true);  // Ctrl+N: New
    test::PostKey(KEY_1, true);  // Ctrl+1 is no hot key: an ordinary key
    test::PostKey(LCTRL, false);
    test::PostKey(KEY_TILDE, true);
    // This trailing mouse move shows that no other event was queued between the four menu actions.
    test::PostEvent(EVENT_MOUSEMOVE, 0);

    EXPECT_EQ(next(), std::make_pair(EVENT_MENUACTION, 121));
    EXPECT_EQ(next(), std::make_pair(EVENT_MENUACTION, 105));
    EXPECT_EQ(next(), std::make_pair(EVENT_MENUACTION, 101));
    EXPECT_EQ(next(), std::make_pair(EVENT_MENUACTION, 117));
    EXPECT_EQ(next(), std::make_pair(EVENT_MOUSEMOVE, 0));
    // A hot key does not reach the polled keys; the other key does.
    EXPECT_EQ(pl::KeyHit(KEY_F4), 0);
    EXPECT_EQ(pl::KeyHit(KEY_N), 0);
    EXPECT_EQ(pl::KeyHit(KEY_TILDE), 0);
    EXPECT_EQ(pl::KeyHit(KEY_1), 1);
}

TEST_F(Gui, MenusKeepTheirItemsInOrderWithSeparators)
{
    buildMenus();
    Menu bar = WindowMenu(window);
    // WindowMenu gives the same bar handle on every call, so the test can reach the menus made in
    // buildMenus.
    EXPECT_EQ(WindowMenu(window), bar);
    EXPECT_EQ(test::MenuTexts(bar), (std::vector<std::string> { "&File", "&View" }));
    Menu file = 0;
    // The File menu is found by its text over handles 1 to 99, so the test does not depend on how
    // the handles are numbered.
    for (Menu m = 1; m < 100 && !file; ++m)
        if (GadgetText(m) == "&File")
            file = m;
    EXPECT_EQ(test::MenuTexts(file), (std::vector<std::string> { "&New", "", "E&xit" }));
    // A parent handle that names no menu makes CreateMenu give 0.
    EXPECT_EQ(CreateMenu("orphan", 1, 9999), 0);
}

// While the field has focus, the 1 key still fires its hot key (110). Escape and W reach neither
// the polled key state nor the field's text, and they raise no gadget action.
TEST_F(Gui, AFocusedFieldTakesNoTypingButTheHotKeysWork)
{
    buildMenus();
    Gadget canvas = CreateCanvas(10, 20, 624, 384, window);
    Gadget field = CreateTextField(0, 0, 50, 18, window);
    ActivateGadget(canvas);
    SetGadgetText(field, "Level 0");
    ActivateGadget(field);
    test::PostKey(KEY_1, true);
    test::PostKey(KEY_1, false);
    test::PostKey(KEY_ESCAPE, true);
    test::PostKey(KEY_W, true);
    test::PostEvent(EVENT_MOUSEMOVE, 0);

    EXPECT_EQ(next(), std::make_pair(EVENT_MENUACTION, 110));
    // No gadget action: the next event is the mouse move, and the keys never reached the polled
    // state.
    EXPECT_EQ(WaitEvent(), EVENT_MOUSEMOVE);
    EXPECT_EQ(pl::KeyDown(KEY_ESCAPE), 0);
    EXPECT_EQ(pl::KeyDown(KEY_W), 0);
    EXPECT_EQ(GadgetText(field), "Level 0");
    // The queue is empty after the mouse move, so this throw confirms that the typing queued
    // nothing more.
    EXPECT_THROW(WaitEvent(), pl::ProgramEnd);
}

TEST_F(Gui, AToolbarClickComesFromTheToolbar)
{
    Gadget toolbar = CreateToolbar("sprites\\x_toolbar.png", window);
    test::ClickToolbar(3);
    EXPECT_EQ(next(), std::make_pair(EVENT_GADGETACTION, 3));
    EXPECT_EQ(EventSource(), toolbar);
}

// Every gadget starts out visible. Hiding twice leaves the same state as hiding once, and a handle
// that names no gadget reads as hidden.
TEST_F(Gui, ShowAndHideFollowTheLastCall)
{
    Gadget canvas = CreateCanvas(10, 20, 624, 384, window);
    Gadget field = CreateTextField(0, 0, 50, 18, window);
    Gadget toolbar = CreateToolbar("sprites\\missing.png", window);
    for (Gadget g : { window, canvas, field, toolbar })
        EXPECT_TRUE(test::Visible(g)) << g;
    HideGadget(toolbar);
    HideGadget(field);
    HideGadget(field);
    EXPECT_FALSE(test::Visible(toolbar));
    EXPECT_FALSE(test::Visible(field));
    EXPECT_TRUE(test::Visible(canvas));
    ShowGadget(field);
    EXPECT_TRUE(test::Visible(field));
    EXPECT_FALSE(test::Visible(9999));
}

TEST_F(Gui, ToolbarHasOneButtonPerSquareFrameOfTheStrip)
{
    pl::CreateDir("sprites");
    // A strip of 12 frames, each 16 by 16, placed side by side. The toolbar counts one button per
    // square frame, so it should have 12.
    pl::Pixmap strip = pl::CreatePixmap(12 * 16, 16);
    EXPECT_TRUE(pl::SavePixmapPNG(strip, "sprites/x_toolbar.png"));
    // The file is written under "sprites/" but loaded as "SPRITES\\", so the loader must accept
    // either case and either separator.
    Gadget toolbar = CreateToolbar("SPRITES\\x_toolbar.png", window);
    EXPECT_EQ(test::ToolbarButtons(toolbar), 12);
    // Only two tips are given for twelve buttons, and ToolbarTips returns them exactly as given.
    SetToolbarTips(toolbar, { "Previous level", "Next level" });
    EXPECT_EQ(test::ToolbarTips(toolbar), (std::vector<std::string> { "Previous level", "Next level" }));
    // A missing strip gives a toolbar without buttons.
    EXPECT_EQ(test::ToolbarButtons(CreateToolbar("sprites\\none.png", window)), 0);
    EXPECT_EQ(CreateToolbar("sprites\\x_toolbar.png", 9999), 0);
}

TEST_F(Gui, TheCanvasIsTheDrawingSurfaceAndFlipPresentsIt)
{
    Gadget canvas = CreateCanvas(10, 20, 624, 384, window);
    pl::SetColor(10, 20, 30);
    // CanvasGraphics starts a new drawing context, so the colour set just above does not carry
    // over.
    CanvasGraphics(canvas);
    EXPECT_EQ(pl::GraphicsWidth(), 624);
    EXPECT_EQ(pl::GraphicsHeight(), 384);
    // A new drawing context: white again.
    int r = 0, g = 0, b = 0;
    pl::GetColor(r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255);
    pl::Pixmap block = pl::CreatePixmap(2, 2);
    for (int i = 0; i < 4; ++i)
        pl::WritePixel(block, i % 2, i / 2, 0xFF336699u);
    // The 2 by 2 block covers x 600 to 601 and y 380 to 381. Index 381 * 624 + 601 is its
    // bottom-right pixel, (601, 381).
    pl::DrawPixmap(block, 600, 380);
    pl::Flip(-1);
    auto shown = pl::test::Presented();
    ASSERT_EQ(shown.size(), 624u * 384u);
    EXPECT_EQ(shown[381 * 624 + 601], 0xFF336699u);
    // The rest of the canvas reads opaque black, the same as pixel 0.
    EXPECT_EQ(shown[0], 0xFF000000u);
}

TEST_F(Gui, StatusTextFocusAndFolderAnswers)
{
    // The status text is returned exactly as set, leading space included.
    SetStatusText(window, " /home/level0/x0y0.txt");
    EXPECT_EQ(StatusText(window), " /home/level0/x0y0.txt");
    Gadget canvas = CreateCanvas(10, 20, 624, 384, window);
    EXPECT_EQ(test::Focus(), 0);
    ActivateGadget(canvas);
    EXPECT_EQ(test::Focus(), canvas);
    // Each queued answer serves one RequestDir. Once none are left, the next call gives "", which
    // reads as a cancel.
    test::AnswerRequestDir("C:\\levels\\level3");
    EXPECT_EQ(RequestDir("Open", ""), "C:\\levels\\level3");
    EXPECT_EQ(RequestDir("Open", ""), ""); // cancel when no answer is left
}

} // namespace
