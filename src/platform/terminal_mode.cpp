#include "platform/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace match {
namespace {

// The mode to put back. A process has one controlling terminal, and the
// signal handlers and the exit hook must reach it without an object, so this
// record is process-wide. `held` is set only once `mode` is complete; `raw`
// while the terminal is raw by our doing; `wanted` while raw mode is asked for.
struct SavedMode {
    termios mode{};
    int fd = -1;
    volatile std::sig_atomic_t held = 0;
    volatile std::sig_atomic_t raw = 0;
    volatile std::sig_atomic_t wanted = 0;
    bool exit_hook = false;
};
SavedMode saved;

termios raw_from(termios mode) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    mode.c_lflag |= ISIG;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

// Keeps every signal away while the record and the terminal change together,
// so a handler never sees a raw terminal with no mode held to restore.
struct SignalsBlocked {
    sigset_t previous{};
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;
};

// A background process that sets the terminal's modes is stopped by it
// (SIGTTOU); one that is not in the foreground leaves them alone.
bool in_foreground(int fd) {
    const pid_t group = tcgetpgrp(fd);
    return group != -1 && group == getpgrp();
}

// Saves the mode (first time) and makes the terminal raw, when in the foreground.
void make_raw(int fd) {
    if (saved.raw || !in_foreground(fd)) return;
    termios current{};
    if (tcgetattr(fd, &current) != 0) return;
    if (!saved.held) {
        saved.mode = current;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        saved.held = 1;
    }
    const termios raw = raw_from(current);
    if (tcsetattr(fd, TCSANOW, &raw) == 0) saved.raw = 1;
}

// The saved mode back; false when the terminal was not raw by our doing.
bool put_back() {
    if (!saved.held || !saved.raw || !in_foreground(saved.fd)) return false;
    saved.raw = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    tcsetattr(saved.fd, TCSANOW, &saved.mode);
    return true;
}

}  // namespace

bool controlling_terminal(int fd) {
    // On a terminal that is not the caller's controlling one this fails (ENOTTY).
    return isatty(fd) == 1 && tcgetpgrp(fd) != -1;
}

bool enter_raw_mode(int fd) {
    SignalsBlocked blocked;
    termios current{};
    if (tcgetattr(fd, &current) != 0) return false;
    saved.fd = fd;
    saved.wanted = 1;
    if (!saved.exit_hook) saved.exit_hook = std::atexit(restore_terminal_mode) == 0;
    make_raw(fd);
    return true;
}

void restore_terminal_mode() {
    saved.wanted = 0;
    if (put_back()) tcflush(saved.fd, TCIFLUSH);
}

void suspend_terminal_mode() {
    put_back();
}

void resume_terminal_mode() {
    if (saved.wanted) make_raw(saved.fd);
}

}  // namespace match
