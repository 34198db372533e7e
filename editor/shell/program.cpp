// The editor program from start to end: the platform and its window layer, start-up, the event
// loop, and the end of the window layer before the exit status goes back to main.
#include "editor/shell/shell_steps.h"

#include <memory>

namespace editor {

int run_program(int argc, char** argv, const std::function<void(Editor&)>& before_loop)
{
    // The drawing layer alone: the window layer brings the display, the event loop and the
    // message boxes, and the editor plays no sound, so no sound device is opened.
    pl::Init(pl::Backend::Headless);
    pl::gui::Init(pl::Backend::Sdl, argc, argv);
    int code = 0;
    {
        auto e = std::make_unique<Editor>();
        try {
            start_up(*e);
            if (before_loop)
                before_loop(*e);
            run_editor(*e);
        } catch (const pl::ProgramEnd& end) {
            code = end.code;
        }
    }
    // Every way the program ends comes through here: the window goes while Qt is still up.
    pl::gui::Quit();
    return code;
}

} // namespace editor
