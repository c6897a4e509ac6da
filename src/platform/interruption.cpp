#include "platform/interruption.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/terminal_mode.h"

namespace match {
namespace {

// SIGHUP: the terminal has gone; SIGPIPE: the reader of our output has gone.
constexpr std::array kStopSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
// SIGABRT: std::terminate.
constexpr std::array kFatalSignals = {SIGABRT};
// Ctrl-Z and the continue after it (fg, bg).
constexpr std::array kJobSignals = {SIGTSTP, SIGCONT};
// SIGXFSZ: a write past the file size limit (ulimit -f) then fails with
// EFBIG instead of ending the process mid-line, and the line is taken back
// as on a full disk.
constexpr std::array kIgnoredSignals = {SIGXFSZ};

volatile std::sig_atomic_t stop_flag = 0;
// When the first stop came (CLOCK_MONOTONIC, whole milliseconds), and the
// stop that ends the process once the abort has had its grace.
volatile std::sig_atomic_t first_stop_ms = 0;
volatile std::sig_atomic_t deferred_signal = 0;
// A second stop this soon after the first (as `timeout` and supervisors
// send them, a few milliseconds apart) is the same request: the abort under
// way finishes its writes, and the second stop ends the process only if the
// abort has not ended it this long after it came.
constexpr int kStopGraceMs = 1000;
constexpr unsigned kDeferredEndSeconds = 1;

// The handlers in place before ours, put back by the last remove call.
struct PreviousHandlers {
    int installs = 0;
    std::array<struct sigaction, kStopSignals.size()> stop{};
    std::array<struct sigaction, kFatalSignals.size()> fatal{};
    std::array<struct sigaction, kJobSignals.size()> job{};
    std::array<struct sigaction, kIgnoredSignals.size()> ignored{};
};
PreviousHandlers previous;

void take_default_action(int signal_number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
    raise(signal_number);  // delivered as soon as the handler returns
}

// Milliseconds of the monotonic clock, wrapped to what a sig_atomic_t holds.
std::sig_atomic_t now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::sig_atomic_t>((t.tv_sec % 1000000) * 1000 + t.tv_nsec / 1000000);
}

// The deferred second stop, when the abort is still not done.
extern "C" void on_deferred_end(int) {
    take_default_action(deferred_signal);
}

// A second stop ends the process at once, or, when it comes within the
// grace of the first, a moment later unless the abort has ended by then; a
// broken pipe never does, as the closing steps may meet it again while
// printing.
extern "C" void on_stop_signal(int signal_number) {
    const int saved_errno = errno;
    restore_terminal_mode();
    if (stop_flag && signal_number != SIGPIPE) {
        if (now_ms() - first_stop_ms >= kStopGraceMs) take_default_action(signal_number);
        if (deferred_signal == 0) {
            deferred_signal = signal_number;
            struct sigaction action {};
            action.sa_handler = on_deferred_end;
            sigemptyset(&action.sa_mask);
            sigaction(SIGALRM, &action, nullptr);
            alarm(kDeferredEndSeconds);
        }
    }
    if (!stop_flag) first_stop_ms = now_ms();
    stop_flag = 1;
    errno = saved_errno;
}

extern "C" void on_fatal_signal(int signal_number) {
    const int saved_errno = errno;
    restore_terminal_mode();
    take_default_action(signal_number);
    errno = saved_errno;
}

// The terminal as the shell expects it while the job is stopped, raw again
// once it is continued in the foreground. SIGSTOP, unlike SIGTSTP, also stops
// a process whose group has no parent in its session.
extern "C" void on_job_signal(int signal_number) {
    const int saved_errno = errno;
    if (signal_number == SIGTSTP) {
        suspend_terminal_mode();
        kill(getpid(), SIGSTOP);
    } else {
        resume_terminal_mode();
    }
    errno = saved_errno;
}

// No SA_RESTART: a blocking call that a stop signal hits returns at once.
void install(int signal_number, void (*handler)(int), struct sigaction& old) {
    sigaction(signal_number, nullptr, &old);
    if (old.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int s : kStopSignals) sigaddset(&action.sa_mask, s);
    sigaction(signal_number, &action, nullptr);
}

sigset_t stop_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kStopSignals) sigaddset(&set, s);
    return set;
}

timespec as_timespec(int timeout_ms) {
    return {timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L};
}

}  // namespace

StopSignalsHeldBack::StopSignalsHeldBack() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : kStopSignals) sigaddset(&held, s);
    for (int s : kJobSignals) sigaddset(&held, s);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

StopSignalsHeldBack::~StopSignalsHeldBack() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void install_signal_handlers() {
    if (previous.installs++ > 0) return;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        install(kStopSignals[i], on_stop_signal, previous.stop[i]);
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
        install(kFatalSignals[i], on_fatal_signal, previous.fatal[i]);
    for (std::size_t i = 0; i < kJobSignals.size(); ++i)
        install(kJobSignals[i], on_job_signal, previous.job[i]);
    for (std::size_t i = 0; i < kIgnoredSignals.size(); ++i)
        install(kIgnoredSignals[i], SIG_IGN, previous.ignored[i]);
}

void remove_signal_handlers() {
    if (previous.installs == 0 || --previous.installs > 0) return;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        sigaction(kStopSignals[i], &previous.stop[i], nullptr);
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
        sigaction(kFatalSignals[i], &previous.fatal[i], nullptr);
    for (std::size_t i = 0; i < kJobSignals.size(); ++i)
        sigaction(kJobSignals[i], &previous.job[i], nullptr);
    for (std::size_t i = 0; i < kIgnoredSignals.size(); ++i)
        sigaction(kIgnoredSignals[i], &previous.ignored[i], nullptr);
}

bool stop_requested() {
    return stop_flag != 0;
}

// The stop signals stay blocked from the flag test until ppoll, which lets
// them in atomically; so a signal arriving in between still ends the wait.
WaitResult wait_readable(int fd, int timeout_ms) {
    const sigset_t stops = stop_signal_set();
    sigset_t outside;
    pthread_sigmask(SIG_BLOCK, &stops, &outside);
    sigset_t during = outside;
    for (int s : kStopSignals) sigdelset(&during, s);

    int ready = 0;
    int error = 0;
    if (!stop_requested()) {
        pollfd watched{fd, POLLIN, 0};
        const timespec limit = as_timespec(timeout_ms);
        ready = ppoll(&watched, 1, timeout_ms < 0 ? nullptr : &limit, &during);
        error = errno;
    }
    pthread_sigmask(SIG_SETMASK, &outside, nullptr);

    if (stop_requested()) return WaitResult::stopped;
    if (ready > 0) return WaitResult::ready;
    if (ready < 0 && error != EINTR) return WaitResult::ready;  // let the read report it
    return WaitResult::timed_out;
}

}  // namespace match
