// Inside the editor's Qt window layer: what its parts share. The keys (qt_keys.cpp), the widgets
// (qt_widgets.h), the view that mirrors the gadget model into them (qt_view.cpp), and the back
// end and the application's lifetime (qt_driver.cpp).
#pragma once

#include "platform/core.h"
#include "platform/gui/gui_model.h"

#include <QKeySequence>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QKeyEvent;

namespace pl::gui::detail::qt {

inline QString qs(const std::string& s) { return QString::fromStdString(s); }
// The running program's name, for dialog titles and messages.
const char* programName();

// Modifier bits of events and hot keys: 1 shift, 2 control, 4 alt, 8 system key.
int modifierBits(Qt::KeyboardModifiers m);
// The Qt key sequence of a menu's hot key (empty for codes without one).
QKeySequence hotKeySequence(int vk, int modifier);
// Virtual-key code of a key pressed on the canvas, 0 for keys the program does not know.
int virtualKey(const QKeyEvent* e);
int mouseButton(Qt::MouseButton b);
// Keys and buttons held when the window stops hearing them would never see their release.
void releaseAll();

// The view of the gadget model on Qt widgets, and what the back end asks of it (each does
// nothing, or gives nothing, while there is no view).
std::unique_ptr<View> makeView();
void viewPresent(const uint32_t* pixels, int w, int h);
void viewShowMouse(bool show);
QWidget* viewTopWindow();
// A dialog has closed: the held keys are let go and the main window takes the keyboard back.
void viewAfterDialog();

} // namespace pl::gui::detail::qt
