// Key presses of the window as the key codes a terminal would give: ASCII
// for printable keys (US layout for shifted digits and punctuation, Ctrl+letter
// as its control code), Escape 27, Return and keypad Enter 13, Backspace 127,
// Tab 9, kSequenceKey for arrows, function and editing keys, and -1 (no key)
// for modifiers and locks pressed on their own. SDL2 builds only.
#pragma once

#ifndef SDL_MAIN_HANDLED
#define SDL_MAIN_HANDLED
#endif
#include <SDL.h>

namespace match {

int sdl_key_code(const SDL_Keysym& ks);

}  // namespace match
