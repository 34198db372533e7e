// Key codes the shell reads (Windows virtual-key numbers) and the two forms of a key test:
// most keys act only when exactly one press is pending since the key was last read (two quick
// presses between two reads act as none, and are consumed); a few act on any number.
#pragma once

#include "platform/platform.h"

namespace game::keys {

constexpr int Enter = 13, Escape = 27, Space = 32;
// The hero's keys: the arrows walk, jump up and take exits; Home and Page Up jump left and right.
constexpr int PageUp = 33, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int Digit0 = 48; // Digit0 + n is the key n
constexpr int B = 66, I = 73, M = 77, N = 78, V = 86, Y = 89;
constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120, F10 = 121,
              F11 = 122, F12 = 123;
constexpr int LeftShift = 160, RightShift = 161, LeftCtrl = 162, LeftAlt = 164, RightAlt = 165;
constexpr int Plus = 187, Minus = 189;

// Exactly one press since this key was last read.
inline bool once(int key) { return pl::KeyHit(key) == 1; }
// Any number of presses since this key was last read.
inline bool any(int key) { return pl::KeyHit(key) > 0; }
inline bool held(int key) { return pl::KeyDown(key) != 0; }

} // namespace game::keys
