// plandor: the room editor. Runs in the current working folder, which holds its pictures under
// sprites\, the blank-room template clear.txt and the level folders it edits.
#include "editor/shell/shell_steps.h"

#include <memory>

int main(int argc, char** argv)
{
    pl::Init(pl::Backend::Sdl);
    pl::gui::Init(pl::Backend::Sdl, argc, argv);
    auto e = std::make_unique<editor::Editor>();
    try {
        editor::start_up(*e);
        editor::run_editor(*e);
    } catch (const pl::ProgramEnd& end) {
        return end.code;
    }
    return 0;
}
