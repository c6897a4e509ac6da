// The stop signals of a run of the page reader. SIGINT, SIGTERM, SIGHUP and
// SIGQUIT are held back from every thread of the run and taken by one
// thread of their own, which hands the first to the run's stop (it writes
// what the run finished and ends the process); a second signal, even a few
// milliseconds after the first, waits behind it and cannot cut its writes
// short. SIGPIPE and SIGXFSZ are ignored: a write to a reader that has gone
// or past the file size limit then fails, and the run says so. A signal the
// process was started ignoring stays ignored.
#pragma once

#include <functional>

namespace match {

// Call before any other thread is started: the threads started after it
// inherit the held-back signals. on_stop(signal) is called at most once, on
// the signals' thread.
void watch_stop_signals(std::function<void(int)> on_stop);

// "SIGINT" and the like.
const char* signal_name(int signal);

}  // namespace match
