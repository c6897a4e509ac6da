// What a run says on standard error when it waits for a key that nothing
// else shows: one prompt line while it waits (redrawn in place and cleared
// after the key when standard error is a terminal), and a notice when a key
// pressed during fitting stops the run. Only when standard input is a
// terminal and no window is open: a window shows its own wait, and a pipe
// brings no keys to wait for. Standard output never sees any of it.
#pragma once

#include <cstddef>
#include <string>

namespace match {

class KeyPrompt {
  public:
    // wanted: the run waits for keys at all (not --batch) and has no window.
    void start(bool wanted);
    bool active() const { return active_; }
    // Before a wait: "sqmatch: press a key to end", and the like.
    void show(const std::string& text);
    // After the wait: the prompt is taken off a terminal.
    void clear();
    // A key pressed during fitting ended the run.
    void stopped_by_key(const std::string& program);

  private:
    bool active_ = false;
    bool in_place_ = false;  // standard error is a terminal: redraw, then clear
    size_t width_ = 0;       // of the prompt on the terminal
};

}  // namespace match
