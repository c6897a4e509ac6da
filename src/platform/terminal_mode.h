// The terminal's raw mode: keys arrive one by one, unechoed, while Ctrl-C
// still raises SIGINT. Owns the one saved copy of the terminal's previous
// mode and puts it back on demand, from a signal handler, or at exit().
#pragma once

namespace match {

// Saves the mode of the terminal on fd (first call only) and makes it raw.
// Also arranges for the saved mode to be put back when the process calls
// exit(). False when fd is no terminal or its mode cannot be changed.
bool enter_raw_mode(int fd);

// Puts the saved mode back and drops unread input, so keys meant for this
// program do not reach the shell. Does nothing when no mode is saved.
// Async-signal-safe; safe to call any number of times.
void restore_terminal_mode();

}  // namespace match
