// SIGINT and SIGTERM turned into a request to stop: the handlers put the
// terminal back and raise a process-wide flag that the keyboard reports; a
// second such signal ends the process at once. SIGQUIT, SIGHUP, SIGPIPE and
// SIGABRT put the terminal back and then take their usual course. Also owns
// the one wait for input that such a signal always ends, with no window for
// a lost wake-up.
#pragma once

namespace match {

// Installs the handlers; signals the process was started ignoring stay
// ignored. Nested calls are counted; the last remove_signal_handlers() puts
// the previous handlers back.
void install_signal_handlers();
void remove_signal_handlers();

// SIGINT or SIGTERM has arrived since the process started. Never cleared.
bool stop_requested();

enum class WaitResult { ready, timed_out, stopped };

// Waits until fd can be read (or has hung up or failed, which a read then
// tells), at most timeout_ms (negative: without limit). Returns stopped at
// once when a stop was requested before or during the wait.
WaitResult wait_readable(int fd, int timeout_ms);

}  // namespace match
