// The event loop: one pass per window event. A pass acts on the event that the previous pass
// waited for, paints and steps cells, draws, takes the navigation keys, saves, scrolls the open
// palette, presents, waits for the next event and reports it. The load and save steps always
// continue at the drawing step, so drawing, navigation and the autosave may run several times in
// one pass; the canvas shows the last drawing.
#include "editor/shell/shell_steps.h"
#include "editor/view/view_steps.h"

#include "common/value_text.h"

namespace editor {

using namespace pl::gui;

std::string status_text(const Editor& e)
{
    if (e.hidetool3 == 1)
        return " ";
    std::string text = " " + pl::CurrentDir() + "/level" + vtext::to_text(e.l) + "/x" + vtext::to_text(e.level_x) + "y"
        + vtext::to_text(e.level_y) + ".txt";
    // Files that could not be read or written are named, so no edit is thought saved that was not.
    if (!e.unread_room.empty() && e.unread_room == room_file(e))
        text += "  - could not be read: edits are not saved to it";
    else if (!e.failed_read.empty())
        text += "  - could not read " + e.failed_read;
    if (!e.failed_write.empty())
        text += "  - could not write " + e.failed_write;
    return text;
}

std::string console_line() { return EventText() + vtext::to_text(EventID()); }

void event_pass(Editor& e)
{
    Next next = command_step(e);
    if (next == Next::Go) {
        cell_pass(e);
        if (e.editor_load < 2)
            ++e.editor_load;
        // The start room is read once, in the first pass, before its first drawing.
        next = e.editor_load == 1 ? Next::Load : Next::Draw;
    }
    for (;;) {
        while (next == Next::Load || next == Next::Save)
            next = next == Next::Load ? load_step(e) : save_step(e);
        drawing_step(e);
        if (navigation_keys(e)) {
            next = Next::Load;
            continue;
        }
        if (e.save == 1) { // the autosave
            e.save = 0;
            next = Next::Save;
            continue;
        }
        break;
    }
    if (scroll_step(e)) {
        // An edge scroll goes straight on with the same event, so the palette keeps moving while
        // the pointer rests in the band.
        pl::Flip(-1);
        return;
    }
    pl::Flip(-1);
    WaitEvent();
    pl::Print(console_line());
    SetStatusText(e.window, status_text(e));
    const int id = EventID();
    if (id == EVENT_WINDOWCLOSE || (id == EVENT_MENUACTION && EventData() == MENU_EXIT))
        pl::End(0);
    if (id == EVENT_MENUACTION && EventData() == MENU_ABOUT)
        pl::Notify("Quorvin remake editor");
    pl::Flip(-1);
}

void run_editor(Editor& e)
{
    while (!pl::KeyDown(KEY_ESCAPE))
        event_pass(e);
}

} // namespace editor
