// The terminal's raw mode: keys arrive one by one, unechoed, while Ctrl-C
// still raises SIGINT. Owns the one saved copy of the terminal's previous
// mode and puts it back on demand, from a signal handler, or at exit().
// Only a process in the terminal's foreground group changes its modes: a
// background job leaves them alone (and is never stopped for trying).
#pragma once

namespace match {

// fd is a terminal, and the process's controlling terminal. A terminal that
// is not (a run started with setsid, whose standard input is still the
// terminal) sends the process no stop keys, and its line-by-line mode is
// not the process's to change: it serves as no terminal at all.
bool controlling_terminal(int fd);

// Asks for raw mode on the terminal fd. While the process is in the
// terminal's foreground group the mode is saved (first time only) and made
// raw now; otherwise on the first resume_terminal_mode() that finds it there.
// Also arranges for the saved mode to be put back when the process calls
// exit(). False when fd is no terminal.
bool enter_raw_mode(int fd);

// Puts the saved mode back and drops unread input, so keys meant for this
// program do not reach the shell, and forgets the request for raw mode.
// Does nothing while the terminal is not raw by our doing, or when the
// process is no longer in the foreground. Async-signal-safe; safe to call
// any number of times.
void restore_terminal_mode();

// For a job stop (Ctrl-Z): the saved mode back, typed input kept, the request
// for raw mode kept. Async-signal-safe.
void suspend_terminal_mode();

// For a job continued: raw again when raw mode is asked for and the process
// is now in the foreground. Async-signal-safe.
void resume_terminal_mode();

}  // namespace match
