// Keyboard of the programs: a non-blocking test for a waiting key and a
// blocking read of one key, over the terminal or a pipe, and over an optional
// second source (the window). Owns the terminal mode: raw while a Keyboard
// lives, restored on destruction and on SIGINT/SIGTERM.
#pragma once

namespace match {

inline constexpr int kEscape = 27;
inline constexpr int kEndOfInput = -1;   // getch at the end of piped input
inline constexpr int kInterrupted = -2;  // getch ended by SIGINT or SIGTERM

// A second place keys can come from, such as the window. Implemented by the
// display backend; the keyboard never owns it.
class KeySource {
public:
    virtual ~KeySource() = default;
    // True when a key is waiting (does not take it). Never blocks.
    virtual bool key_waiting() = 0;
    // Takes a waiting key, waiting at most timeout_ms; returns -1 when none came.
    // A closed window gives kEscape here.
    virtual int take_key(int timeout_ms) = 0;
};

class Keyboard {
public:
    Keyboard();  // raw mode when standard input is a terminal; installs the signal handlers
    ~Keyboard();  // restores the terminal
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    void set_source(KeySource* source) { source_ = source; }

    // A key is waiting on the terminal or in the source; false on a pipe.
    bool kbhit();
    // Blocks for one key: its code (Escape = 27), kEndOfInput at the end of
    // piped input, kInterrupted when a signal ends the wait.
    int getch();
    // SIGINT or SIGTERM has arrived.
    static bool interrupted();
    // Restores the terminal now (also safe to call twice).
    void restore();

private:
    KeySource* source_ = nullptr;
    bool raw_ = false;
};

}  // namespace match
