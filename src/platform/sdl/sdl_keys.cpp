// Key presses of the window as the key codes a terminal would give.
#include "platform/sdl/sdl_keys.h"

#include <cstring>

#include "platform/keyboard.h"

namespace match {

// The code a terminal would give for the key, -1 for keys that give none
// (modifiers and locks on their own).
int sdl_key_code(const SDL_Keysym& ks) {
    const SDL_Keycode sym = ks.sym;
    const bool shift = (ks.mod & KMOD_SHIFT) != 0;
    const bool ctrl = (ks.mod & KMOD_CTRL) != 0;
    const bool caps = (ks.mod & KMOD_CAPS) != 0;
    const bool num = (ks.mod & KMOD_NUM) != 0;
    switch (sym) {
        case SDLK_ESCAPE:
            return kEscape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return '\r';
        case SDLK_BACKSPACE:
            return 127;
        case SDLK_TAB:
            return '\t';
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_SCROLLLOCK:
        case SDLK_MODE:
        case SDLK_APPLICATION:
            return -1;
        case SDLK_KP_DIVIDE:
            return '/';
        case SDLK_KP_MULTIPLY:
            return '*';
        case SDLK_KP_MINUS:
            return '-';
        case SDLK_KP_PLUS:
            return '+';
        default:
            break;
    }
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_0) {
        if (!num) return kSequenceKey;  // the keypad's arrows and editing keys
        return sym == SDLK_KP_0 ? '0' : '1' + (sym - SDLK_KP_1);
    }
    if (sym == SDLK_KP_PERIOD) return num ? '.' : kSequenceKey;
    if (sym < 0x20 || sym >= 0x7F) return kSequenceKey;  // arrows, function and editing keys
    int c = static_cast<int>(sym);
    if (c >= 'a' && c <= 'z') {
        if (ctrl) return c & 0x1F;
        return shift != caps ? c - 'a' + 'A' : c;
    }
    if (shift) {
        static constexpr char kPlain[] = "`1234567890-=[]\\;',./";
        static constexpr char kShifted[] = "~!@#$%^&*()_+{}|:\"<>?";
        if (const char* p = std::strchr(kPlain, c); p != nullptr && *p != '\0') {
            c = static_cast<unsigned char>(kShifted[p - kPlain]);
        }
    }
    return c;
}

}  // namespace match
