// The command step: the toolbar and menu commands of the current event, the show and hide of the
// toolbar and info fields, New's deletion and Open's level, the info fields, the toolbar's room
// moves, the canvas focus and the right click that cycles the edited parameter. A command that
// goes on into the load or save step leaves out the rest of the step and the cell pass.
#include "editor/shell/shell_steps.h"

#include "common/value_text.h"

namespace editor {

using namespace pl::gui;

namespace {
    // A switch that counts up and wraps at `limit`.
    void cycle(int32_t& v, int32_t limit)
    {
        ++v;
        if (v == limit)
            v = 0;
    }

    void toggle_grid(Editor& e)
    {
        ++e.setka;
        ActivateGadget(e.Canvas1);
        if (e.setka == 2)
            e.setka = 0;
    }

    // Toolbar buttons 0 to 11; the room moves and the plane filter act only in the room view.
    void toolbar_button(Editor& e, int button)
    {
        const bool room_view = e.ed_mode == 0;
        switch (button) {
        case 0:
            if (room_view)
                previous_level(e);
            break;
        case 1:
            if (room_view)
                next_level(e);
            break;
        case 2:
        case 3:
        case 4:
        case 5:
            if (room_view) {
                if (button == 2)
                    --e.level_y;
                else if (button == 3)
                    ++e.level_y;
                else if (button == 4)
                    --e.level_x;
                else
                    ++e.level_x;
                e.gotoload = 1;
            }
            break;
        case 6:
            toggle_grid(e);
            break;
        case 7:
            cycle(e.teleport_cifri, 2);
            break;
        case 8:
            cycle(e.kwadrat, 2);
            break;
        case 9:
            cycle(e.ed_mode, 5);
            break;
        case 10:
            if (room_view)
                cycle(e.ed_mode2, 5);
            break;
        default: // 11 "XZ" does nothing
            break;
        }
    }

    // Menu commands; returns where an edit chain hands the pass on, Go otherwise.
    Next menu_command(Editor& e, int tag)
    {
        switch (tag) {
        case MENU_NEW:
            e.result
                = pl::Confirm("Delete all files in " + pl::CurrentDir() + "/level" + vtext::to_text(e.l) + "?") ? 1 : 0;
            break;
        case MENU_OPEN:
            e.path = RequestDir("Select a Level Folder", pl::CurrentDir() + "/level" + vtext::to_text(e.l));
            break;
        case MENU_CLEAR:
            e.clear1 = 1;
            return Next::Load;
        case MENU_CUT:
            e.cut1 = 1;
            return Next::Save;
        case MENU_COPY:
            e.copy1 = 1;
            return Next::Save;
        case MENU_PASTE:
            e.paste1 = 1;
            return Next::Load;
        case MENU_EDITORPLAN1:
        case MENU_EDITORPLAN2:
        case MENU_EDITORPLAN3:
        case MENU_EDITORPLAN4:
            e.ed_mode = tag - MENU_EDITORPLAN1 + 1;
            break;
        case MENU_GRID:
            toggle_grid(e);
            break;
        case MENU_FIGURES:
            cycle(e.teleport_cifri, 2);
            break;
        case MENU_SQUARE:
            cycle(e.kwadrat, 2);
            break;
        case MENU_ALLPLANES:
            e.ed_mode = 0;
            e.ed_mode2 = 0;
            break;
        case MENU_PLAN1:
        case MENU_PLAN2:
        case MENU_PLAN3:
        case MENU_PLAN4:
            e.ed_mode = 0;
            e.ed_mode2 = tag - MENU_PLAN1 + 1;
            break;
        case MENU_SHOWTOOLBAR:
            cycle(e.hidetool, 2);
            break;
        case MENU_SHOWTOOLBAR2:
            cycle(e.hidetool2, 2);
            break;
        case MENU_SHOWTOOLBAR3:
            cycle(e.hidetool3, 2);
            break;
        default: // Exit and About act right after the wait
            break;
        }
        return Next::Go;
    }

    void show(Gadget gadget, bool shown)
    {
        if (shown)
            ShowGadget(gadget);
        else
            HideGadget(gadget);
    }
} // namespace

void write_info_fields(Editor& e)
{
    SetGadgetText(e.textfield[1], "Level " + vtext::to_text(e.l));
    SetGadgetText(e.textfield[2], "X" + vtext::to_text(e.level_x));
    SetGadgetText(e.textfield[3], "Y" + vtext::to_text(e.level_y));
    SetGadgetText(e.textfield[4], "Teleport " + vtext::to_text(e.i4d_0));
    SetGadgetText(e.textfield[5], "Teleport " + vtext::to_text(e.i4c_0));
    SetGadgetText(e.textfield[6], "speed " + vtext::to_text(e.i6b_0));
    SetGadgetText(e.textfield[7], "time " + vtext::to_text(e.i7b_0));
    static const char* const planes[] = { "All Planes", "Plane 1", "Plane 2", "Plane 3", "Plane 4" };
    static const char* const palettes[] = { "", "Editor 1", "Editor 2", "Editor 3", "Editor 4" };
    std::string view = e.ed_mode2 >= 0 && e.ed_mode2 <= 4 ? planes[e.ed_mode2] : "";
    if (e.ed_mode >= 1 && e.ed_mode <= 4)
        view = palettes[e.ed_mode];
    SetGadgetText(e.textfield[8], view);
}

Next command_step(Editor& e)
{
    const int id = EventID();
    const int data = EventData();
    // Only the toolbar's own buttons: an action from any other gadget is no navigation.
    if (id == EVENT_GADGETACTION && EventSource() == e.toolbar)
        toolbar_button(e, data);
    else if (id == EVENT_MENUACTION) {
        const Next next = menu_command(e, data);
        if (next != Next::Go)
            return next;
    }

    show(e.toolbar, e.hidetool == 0);
    for (int f = 1; f <= 8; ++f)
        show(e.textfield[f], e.hidetool2 == 0);

    if (e.result == 1) {
        delete_level_rooms(e);
        return Next::Load;
    }
    if (!e.path.empty()) {
        open_level(e);
        return Next::Load;
    }

    write_info_fields(e);

    if (e.gotoload == 1) {
        e.gotoload = 0;
        return Next::Load;
    }
    if (id == EVENT_MOUSEMOVE)
        ActivateGadget(e.Canvas1);
    if (pl::MouseHit(MOUSE_RIGHT) == 1)
        cycle(e.tx_mode, 4);
    return Next::Go;
}

} // namespace editor
