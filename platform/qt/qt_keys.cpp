// The editor window's keys and buttons: Qt's keys as the virtual-key codes the program knows,
// the menus' hot keys as Qt key sequences, and the modifier bits of events.
#include "platform/qt/qt_parts.h"

#include <QKeyEvent>

namespace pl::gui::detail::qt {

namespace {

    // Qt keys and the virtual-key codes they stand for, both ways (for hot keys and the canvas).
    struct KeyPair {
        int qt;
        int vk;
    };
    constexpr KeyPair keyTable[] = {
        { Qt::Key_Backspace, 8 },
        { Qt::Key_Tab, 9 },
        { Qt::Key_Clear, 12 },
        { Qt::Key_Return, 13 },
        { Qt::Key_Enter, 13 },
        { Qt::Key_Pause, 19 },
        { Qt::Key_CapsLock, 20 },
        { Qt::Key_Escape, 27 },
        { Qt::Key_Space, 32 },
        { Qt::Key_PageUp, 33 },
        { Qt::Key_PageDown, 34 },
        { Qt::Key_End, 35 },
        { Qt::Key_Home, 36 },
        { Qt::Key_Left, 37 },
        { Qt::Key_Up, 38 },
        { Qt::Key_Right, 39 },
        { Qt::Key_Down, 40 },
        { Qt::Key_Print, 44 },
        { Qt::Key_Insert, 45 },
        { Qt::Key_Delete, 46 },
        { Qt::Key_Meta, 91 },
        { Qt::Key_Menu, 93 },
        { Qt::Key_NumLock, 144 },
        { Qt::Key_ScrollLock, 145 },
        { Qt::Key_AltGr, 165 },
        { Qt::Key_Semicolon, 186 },
        { Qt::Key_Colon, 186 },
        { Qt::Key_Equal, 187 },
        { Qt::Key_Plus, 187 },
        { Qt::Key_Comma, 188 },
        { Qt::Key_Less, 188 },
        { Qt::Key_Minus, 189 },
        { Qt::Key_Underscore, 189 },
        { Qt::Key_Period, 190 },
        { Qt::Key_Greater, 190 },
        { Qt::Key_Slash, 191 },
        { Qt::Key_Question, 191 },
        { Qt::Key_QuoteLeft, 192 },
        { Qt::Key_AsciiTilde, 192 },
        { Qt::Key_BracketLeft, 219 },
        { Qt::Key_BraceLeft, 219 },
        { Qt::Key_Backslash, 220 },
        { Qt::Key_Bar, 220 },
        { Qt::Key_BracketRight, 221 },
        { Qt::Key_BraceRight, 221 },
        { Qt::Key_Apostrophe, 222 },
        { Qt::Key_QuoteDbl, 222 },
        // Shifted digits on the usual layout are still their digit keys.
        { Qt::Key_Exclam, 49 },
        { Qt::Key_At, 50 },
        { Qt::Key_NumberSign, 51 },
        { Qt::Key_Dollar, 52 },
        { Qt::Key_Percent, 53 },
        { Qt::Key_AsciiCircum, 54 },
        { Qt::Key_Ampersand, 55 },
        { Qt::Key_Asterisk, 56 },
        { Qt::Key_ParenLeft, 57 },
        { Qt::Key_ParenRight, 48 },
    };

    // The Qt key of a hot key's virtual-key code (0 for codes without one).
    int qtKeyOf(int vk)
    {
        if (vk >= 65 && vk <= 90)
            return Qt::Key_A + (vk - 65);
        if (vk >= 48 && vk <= 57)
            return Qt::Key_0 + (vk - 48);
        if (vk >= 112 && vk <= 123)
            return Qt::Key_F1 + (vk - 112);
        for (const KeyPair& p : keyTable)
            if (p.vk == vk)
                return p.qt;
        return 0;
    }

} // namespace

// Modifier bits of events and hot keys: 1 shift, 2 control, 4 alt, 8 system key.
int modifierBits(Qt::KeyboardModifiers m)
{
    int bits = 0;
    if (m & Qt::ShiftModifier)
        bits |= 1;
    if (m & Qt::ControlModifier)
        bits |= MODIFIER_CONTROL;
    if (m & Qt::AltModifier)
        bits |= 4;
    if (m & Qt::MetaModifier)
        bits |= 8;
    return bits;
}

QKeySequence hotKeySequence(int vk, int modifier)
{
    int key = qtKeyOf(vk);
    if (!key)
        return {};
    int mods = 0;
    if (modifier & 1)
        mods |= Qt::SHIFT;
    if (modifier & MODIFIER_CONTROL)
        mods |= Qt::CTRL;
    if (modifier & 4)
        mods |= Qt::ALT;
    if (modifier & 8)
        mods |= Qt::META;
    return QKeySequence(key | mods);
}

// Virtual-key code of a key pressed on the canvas, 0 for keys the program does not know.
int virtualKey(const QKeyEvent* e)
{
    int k = e->key();
    if (e->modifiers() & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return 96 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return 48 + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return 112 + (k - Qt::Key_F1);
    // The sided modifier keys, told apart by their X11 key codes where there are any.
    quint32 scan = e->nativeScanCode();
    switch (k) {
    case Qt::Key_Shift: return scan == 62 ? 161 : 160;
    case Qt::Key_Control: return scan == 105 ? 163 : 162;
    case Qt::Key_Alt: return scan == 108 ? 165 : 164;
    default: break;
    }
    for (const KeyPair& p : keyTable)
        if (p.qt == k)
            return p.vk;
    return 0;
}

int mouseButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 3;
    default: return 0;
    }
}

// Keys and buttons held when the window stops hearing them would never see their release.
void releaseAll()
{
    core::InputState& in = core::input();
    for (int k = 0; k < core::KEYS; ++k)
        if (in.keyDown[static_cast<size_t>(k)])
            core::keyEvent(k, false);
    in.mouseDown.fill(false);
}

} // namespace pl::gui::detail::qt
