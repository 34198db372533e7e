// The SDL back end's keyboard: the Windows virtual-key code the game knows each key by.
#include "platform/sdl/sdl_parts.h"

namespace pl::core::sdl {

// Windows virtual-key code of a key, 0 for keys the game does not know.
int virtualKey(const SDL_Keysym& k)
{
    // Letters and digits follow the keyboard layout, like the codes they stand in for.
    if (k.sym >= SDLK_a && k.sym <= SDLK_z)
        return 65 + (k.sym - SDLK_a);
    // Digits count up from 48 just as letters count up from 65, so SDLK_7 gives 48 + 7 = 55. Both
    // tests use the key symbol, so these keys move with the layout.
    if (k.sym >= SDLK_0 && k.sym <= SDLK_9)
        return 48 + (k.sym - SDLK_0);
    // From here on the physical key decides, so function keys, the keypad and punctuation keep
    // their codes whatever the layout.
    SDL_Scancode s = k.scancode;
    // F1 to F12 have consecutive scancodes, so F5 gives 112 + 4 = 116. F13 and above fall through
    // to 0.
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return 112 + (s - SDL_SCANCODE_F1);
    // Keypad 1 to 9 are consecutive scancodes; keypad 0 comes after them in SDL's order and is
    // matched on its own below. KP_3 gives 97 + 2 = 99. Going by scancode, Num Lock makes no
    // difference.
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return 97 + (s - SDL_SCANCODE_KP_1);
    switch (s) {
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_CLEAR: return 12;
    // Main Enter and keypad Enter share 13, so the game cannot tell them apart.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_PAUSE: return 19;
    case SDL_SCANCODE_CAPSLOCK: return 20;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_SPACE: return 32;
    case SDL_SCANCODE_PAGEUP: return 33;
    case SDL_SCANCODE_PAGEDOWN: return 34;
    case SDL_SCANCODE_END: return 35;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_LEFT: return 37;
    case SDL_SCANCODE_UP: return 38;
    case SDL_SCANCODE_RIGHT: return 39;
    case SDL_SCANCODE_DOWN: return 40;
    case SDL_SCANCODE_PRINTSCREEN: return 44;
    case SDL_SCANCODE_INSERT: return 45;
    case SDL_SCANCODE_DELETE: return 46;
    case SDL_SCANCODE_LGUI: return 91;
    case SDL_SCANCODE_RGUI: return 92;
    case SDL_SCANCODE_APPLICATION: return 93;
    case SDL_SCANCODE_KP_0: return 96;
    case SDL_SCANCODE_KP_MULTIPLY: return 106;
    case SDL_SCANCODE_KP_PLUS: return 107;
    case SDL_SCANCODE_KP_MINUS: return 109;
    case SDL_SCANCODE_KP_PERIOD: return 110;
    case SDL_SCANCODE_KP_DIVIDE: return 111;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 144;
    case SDL_SCANCODE_SCROLLLOCK: return 145;
    // Shift, Ctrl and Alt have separate left and right codes here; no case returns a side-less
    // code for either key.
    case SDL_SCANCODE_LSHIFT: return 160;
    case SDL_SCANCODE_RSHIFT: return 161;
    case SDL_SCANCODE_LCTRL: return 162;
    case SDL_SCANCODE_RCTRL: return 163;
    case SDL_SCANCODE_LALT: return 164;
    case SDL_SCANCODE_RALT: return 165;
    case SDL_SCANCODE_SEMICOLON: return 186;
    case SDL_SCANCODE_EQUALS: return 187;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_LEFTBRACKET: return 219;
    case SDL_SCANCODE_BACKSLASH: return 220;
    case SDL_SCANCODE_RIGHTBRACKET: return 221;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    // Keys without a case, such as media keys, give 0.
    default: return 0;
    }
}

} // namespace pl::core::sdl
