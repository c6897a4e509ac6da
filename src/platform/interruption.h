// SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE turned into a request to
// stop: the handlers put the terminal back and raise a process-wide flag that
// the keyboard reports; a second such signal (but SIGPIPE) ends the process
// at once, but for one within a second of the first (two senders, or one
// that sends twice): that one ends the process a second later, unless the
// abort under way, whose writes it leaves alone, has ended it by then.
// SIGABRT puts the terminal back and then takes its usual course. SIGXFSZ
// is ignored, so that a write past the file size limit fails (EFBIG).
// Ctrl-Z (SIGTSTP) puts the terminal back and stops; SIGCONT makes it raw
// again when the process is back in the foreground. Also owns
// the one wait for input that such a signal always ends, with no window for
// a lost wake-up.
#pragma once

#include <signal.h>

#include <utility>

namespace match {

// Installs the handlers; signals the process was started ignoring stay
// ignored. Nested calls are counted; the last remove_signal_handlers() puts
// the previous handlers back.
void install_signal_handlers();
void remove_signal_handlers();

// A stop signal has arrived since the process started. Never cleared.
bool stop_requested();

// While one lives, the calling thread blocks the stop and job signals, and
// so do the threads it starts (they inherit its mask). Worker threads started
// under one never take those signals: the thread that waits for keys does,
// so a signal always ends its wait instead of landing on a worker.
class StopSignalsHeldBack {
  public:
    StopSignalsHeldBack();
    ~StopSignalsHeldBack();
    StopSignalsHeldBack(const StopSignalsHeldBack&) = delete;
    StopSignalsHeldBack& operator=(const StopSignalsHeldBack&) = delete;

  private:
    sigset_t previous_{};
};

// A thread (std::thread, std::jthread) that never takes the stop signals.
template <class Thread, class... Args>
Thread thread_without_stop_signals(Args&&... args) {
    const StopSignalsHeldBack held;
    return Thread(std::forward<Args>(args)...);
}

enum class WaitResult { ready, timed_out, stopped };

// Waits until fd can be read (or has hung up or failed, which a read then
// tells), at most timeout_ms (negative: without limit). Returns stopped at
// once when a stop was requested before or during the wait.
WaitResult wait_readable(int fd, int timeout_ms);

}  // namespace match
