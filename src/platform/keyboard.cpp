// Interim keyboard: pipe behaviour only. Replaced by the terminal-aware layer.
#include "platform/keyboard.h"

#include <cstdio>

namespace match {

Keyboard::Keyboard() = default;
Keyboard::~Keyboard() { restore(); }
bool Keyboard::kbhit() { return false; }
int Keyboard::getch() {
    int c = std::getchar();
    return c == EOF ? kEndOfInput : c;
}
bool Keyboard::interrupted() { return false; }
void Keyboard::restore() {}

}  // namespace match
