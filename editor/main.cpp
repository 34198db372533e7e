// plandor: the room editor. Runs in the current working folder, which holds its pictures under
// sprites\, the blank-room template clear.txt and the level folders it edits.
#include "editor/shell/shell_steps.h"

int main(int argc, char** argv) { return editor::run_program(argc, argv); }
