/*
 * Blocks the stop signals in the calling thread, then starts a detached thread that inherits the
 * mask and collects them with sigwait, so on_stop runs as ordinary code, free of a signal
 * handler's limits.
 */
#include "page/run/run_stop.h"

#include <pthread.h>
#include <signal.h>

#include <thread>
#include <utility>

namespace match {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

void watch_stop_signals(std::function<void(int)> on_stop) {
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    sigset_t stops;
    sigemptyset(&stops);
    for (const int s : kStopSignals) sigaddset(&stops, s);
    // Must come before the thread starts: sigwait needs its signals blocked, or their default
    // action could end the process.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::thread([stops, on_stop = std::move(on_stop)] {
        int signal = 0;
        while (sigwait(&stops, &signal) != 0) {
        }
        on_stop(signal);
        // The run had finished: later signals wait, held back, as the
        // process ends.
        for (;;) sigwait(&stops, &signal);
    }).detach();
}

const char* signal_name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        case SIGQUIT:
            return "SIGQUIT";
        default:
            return "a signal";
    }
}

}  // namespace match
