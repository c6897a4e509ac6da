#include "platform/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/interruption.h"
#include "platform/terminal_mode.h"

namespace match {
namespace {

constexpr int kInput = STDIN_FILENO;
constexpr int kSliceMs = 10;  // how long each side is watched while waiting on both

bool key_on_terminal_now() {
    pollfd watched{kInput, POLLIN, 0};
    return poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN) != 0;
}

// One byte from standard input once it is readable: the byte, or -1 at its
// end, on a failure that will not pass (a hung-up terminal, a closed fd) or
// when a stop is requested.
int read_byte() {
    for (;;) {
        unsigned char b = 0;
        const ssize_t n = read(kInput, &b, 1);
        if (n == 1) return b;
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) return -1;
        if (stop_requested() || wait_readable(kInput, -1) == WaitResult::stopped) return -1;
    }
}

int byte_within(int timeout_ms) {
    return wait_readable(kInput, timeout_ms) == WaitResult::ready ? read_byte() : -1;
}

}  // namespace

// Handlers first: a Ctrl-C from the moment the terminal is raw finds them.
// A terminal on standard input that is not the controlling one is no source
// of keys: read in its line-by-line mode it would hold every key until a
// line end, so the run goes on as with no keys (a batch run's waits).
Keyboard::Keyboard(bool keys)
    : terminal_(keys && controlling_terminal(kInput)),
      input_ended_(!keys || (isatty(kInput) == 1 && !terminal_)) {
    install_signal_handlers();
    if (terminal_) raw_ = enter_raw_mode(kInput);
}

Keyboard::~Keyboard() {
    restore();
    remove_signal_handlers();
}

void Keyboard::restore() {
    if (!raw_) return;
    restore_terminal_mode();
    raw_ = false;
}

bool Keyboard::interrupted() {
    return stop_requested();
}

bool Keyboard::kbhit() {
    if (interrupted() || unread_ >= 0) return true;
    if (terminal_ && !input_ended_ && key_on_terminal_now()) return true;
    return source_ != nullptr && source_->key_waiting();
}

int Keyboard::getch() {
    if (interrupted()) return kInterrupted;
    if (source_ != nullptr) return wait_with_source();
    if (input_ended_) return kEndOfInput;
    if (unread_ < 0 && wait_readable(kInput, -1) == WaitResult::stopped) return kInterrupted;
    const int key = read_key();
    return interrupted() ? kInterrupted : key;
}

// Standard input is watched only until it ends: a pipe at its end is always
// readable and would turn the wait into a busy loop.
int Keyboard::wait_with_source() {
    while (!interrupted()) {
        if (unread_ >= 0 ||
            (!input_ended_ && wait_readable(kInput, kSliceMs) == WaitResult::ready)) {
            const int key = read_key();
            if (key != kEndOfInput) return key;
        }
        const int key = source_->take_key(kSliceMs);
        if (key != -1) return key;
    }
    return kInterrupted;
}

int Keyboard::read_key() {
    int first = unread_;
    unread_ = -1;
    if (first < 0) first = read_byte();
    if (first < 0) {
        if (interrupted()) return kInterrupted;
        input_ended_ = true;
        return kEndOfInput;
    }
    if (!terminal_) return first;
    const DecodedKey decoded = decode_key(first, byte_within);
    unread_ = decoded.unread;
    return decoded.key;
}

}  // namespace match
