// SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE turned into a request to
// stop: the handlers put the terminal back and raise a process-wide flag that
// the keyboard reports; a second such signal (but SIGPIPE) ends the process
// at once. SIGABRT puts the terminal back and then takes its usual course.
// Ctrl-Z (SIGTSTP) puts the terminal back and stops; SIGCONT makes it raw
// again when the process is back in the foreground. Also owns
// the one wait for input that such a signal always ends, with no window for
// a lost wake-up.
#pragma once

namespace match {

// Installs the handlers; signals the process was started ignoring stay
// ignored. Nested calls are counted; the last remove_signal_handlers() puts
// the previous handlers back.
void install_signal_handlers();
void remove_signal_handlers();

// A stop signal has arrived since the process started. Never cleared.
bool stop_requested();

enum class WaitResult { ready, timed_out, stopped };

// Waits until fd can be read (or has hung up or failed, which a read then
// tells), at most timeout_ms (negative: without limit). Returns stopped at
// once when a stop was requested before or during the wait.
WaitResult wait_readable(int fd, int timeout_ms);

}  // namespace match
