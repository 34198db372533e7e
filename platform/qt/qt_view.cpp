// The editor program's window on Qt widgets (being written: for now the model alone).
#include "platform/gui/gui_model.h"

namespace pl::gui::detail {

std::unique_ptr<View> makeQtView(int, char**) { return nullptr; }

} // namespace pl::gui::detail
