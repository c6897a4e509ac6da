/*
 * Shows and removes a one-line key prompt on standard error. start() decides whether anything is
 * written, and width_ remembers how much of the terminal line must be blanked.
 */
#include "driver/key_prompt.h"

#include <unistd.h>

#include <cstdio>

#include "platform/terminal_mode.h"
#include "state/messages.h"

namespace match {

void KeyPrompt::start(bool wanted) {
    active_ = wanted && controlling_terminal(STDIN_FILENO);
    in_place_ = ::isatty(STDERR_FILENO) == 1;
}

void KeyPrompt::show(const std::string& text) {
    if (!active_) return;
    if (in_place_) {
        clear();
        std::fprintf(stderr, "%s", text.c_str());
        width_ = text.size();
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    std::fflush(stderr);
}

void KeyPrompt::clear() {
    if (!active_ || width_ == 0) return;
    // Returns to the line start, overwrites width_ columns with blanks and returns again. Prompts
    // printed as whole lines leave width_ at 0, so they are never erased.
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(width_), "");
    std::fflush(stderr);
    width_ = 0;
}

void KeyPrompt::stopped_by_key(const std::string& program) {
    if (!active_) return;
    clear();
    std::fputs(msg::stopped_by_key(program).c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace match
