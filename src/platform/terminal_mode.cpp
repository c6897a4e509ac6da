#include "platform/terminal_mode.h"

#include <signal.h>
#include <termios.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace match {
namespace {

// The mode to put back. A process has one controlling terminal, and the
// signal handlers and the exit hook must reach it without an object, so this
// record is process-wide. `held` is set only once `mode` is complete.
struct SavedMode {
    termios mode{};
    int fd = -1;
    volatile std::sig_atomic_t held = 0;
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

}  // namespace

bool enter_raw_mode(int fd) {
    SignalsBlocked blocked;
    termios current{};
    if (tcgetattr(fd, &current) != 0) return false;
    if (!saved.held) {
        saved.mode = current;
        saved.fd = fd;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        saved.held = 1;
    }
    if (!saved.exit_hook) saved.exit_hook = std::atexit(restore_terminal_mode) == 0;
    const termios raw = raw_from(current);
    return tcsetattr(fd, TCSANOW, &raw) == 0;
}

void restore_terminal_mode() {
    if (!saved.held) return;
    saved.held = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    tcsetattr(saved.fd, TCSANOW, &saved.mode);
    tcflush(saved.fd, TCIFLUSH);
}

}  // namespace match
