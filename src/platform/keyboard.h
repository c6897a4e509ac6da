// Keyboard of the programs: a non-blocking test for a waiting key and a
// blocking read of one key, over the terminal or a pipe, and over an optional
// second source (the window). Owns the terminal mode: raw while a Keyboard
// that reads keys lives, restored on destruction, restore(), exit() and the
// stop signals. One that reads no keys (a batch run) leaves the terminal alone.
#pragma once

#include "platform/key_sequence.h"  // kSequenceKey: arrows and function keys

namespace match {

inline constexpr int kEscape = 27;
inline constexpr int kEndOfInput = -1;   // getch at the end of piped input
inline constexpr int kInterrupted = -2;  // getch ended by a stop signal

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
    // Installs the signal handlers; with keys, makes a terminal on standard
    // input raw. Without keys, or when standard input is a terminal that is
    // not the process's controlling one, the terminal keeps its modes and
    // kbhit/getch see only the source and the stop signals.
    explicit Keyboard(bool keys = true);
    ~Keyboard();  // restores the terminal
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    void set_source(KeySource* source) { source_ = source; }

    // A key is waiting on the terminal or in the source (a pipe never counts),
    // or a stop has been requested. Never blocks; takes nothing.
    bool kbhit();
    // Blocks for one key: its code (Escape = 27, kSequenceKey for keys the
    // terminal sends as a sequence), kEndOfInput at the end of piped input
    // (with a source: keeps waiting for the source instead), kInterrupted
    // when a signal ends the wait or has already arrived.
    int getch();
    // A stop signal has arrived.
    static bool interrupted();
    // Restores the terminal now (also safe to call twice).
    void restore();

  private:
    int read_key();          // one key from standard input, or kEndOfInput
    int wait_with_source();  // getch() while a source is set

    KeySource* source_ = nullptr;
    bool raw_ = false;
    bool terminal_ = false;     // standard input is a terminal
    bool input_ended_ = false;  // standard input has ended; it is read no more
    int unread_ = -1;           // a byte read past the last key, handed out next
};

}  // namespace match
