/*
 * Drives a program through a pseudo-terminal: the test types and reads at the master end, and
 * holds a second handle on the terminal end to inspect its modes and unread input. The waiting
 * methods poll for their condition and drain output between polls, so the program does not stall
 * on a full terminal. status_ stays negative until the program has been reaped; after that it
 * holds the final status, which wait and the destructor rely on.
 */
#include "common/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "common/process_runner.h"

namespace match::testing {

PtyProcess::PtyProcess(const std::vector<std::string>& argv, const std::string& cwd) {
    // In the child, forkpty makes the new terminal its controlling terminal and its standard
    // input, output and error.
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ < 0) throw std::runtime_error("forkpty");
    if (pid_ == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    // O_NOCTTY keeps this terminal from becoming the test process's own controlling terminal. The
    // open handle also lets the modes be read after the program has ended.
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (terminal_ < 0) throw std::runtime_error("cannot open the terminal end");
}

PtyProcess::~PtyProcess() {
    // A negative status means that the process has not been reaped, so the pid still belongs to
    // it. Once reaped, the number could be reused and must not be signalled.
    if (status_ < 0 && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (terminal_ >= 0) close(terminal_);
}

void PtyProcess::type(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("cannot type on the terminal");
    }
}

tcflag_t PtyProcess::local_modes() const {
    termios mode{};
    if (tcgetattr(terminal_, &mode) != 0) throw std::runtime_error("tcgetattr");
    return mode.c_lflag;
}

// Our own handle keeps the terminal open, so the master never reports its
// end: read what is there, up to timeout_ms for the first byte.
void PtyProcess::drain(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    char buf[4096];
    while (poll(&p, 1, timeout_ms) > 0 && (p.revents & POLLIN) != 0) {
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) break;
        out_.append(buf, static_cast<size_t>(n));
        // Only the first byte is waited for; after that, the loop takes what is already there and
        // returns.
        timeout_ms = 0;
    }
}

int PtyProcess::wait(int limit_s) {
    // The process can be reaped just once, so later calls answer from the stored status.
    if (status_ >= 0) return status_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit_s);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        // Doubles as the pause between polls: up to 20 ms when the program prints nothing.
        drain(20);
    }
    // Picks up what was printed between the last drain and the end.
    drain(0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
}

bool PtyProcess::wait_stopped(int limit_s) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit_s);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WUNTRACED makes waitpid report a stop as well as an end.
        const pid_t got = waitpid(pid_, &status, WNOHANG | WUNTRACED);
        if (got == pid_ && WIFSTOPPED(status)) return true;
        if (got == pid_) {
            // The program ended instead of stopping. This call has reaped it, so the status is
            // kept for wait and the destructor.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return false;
        }
        drain(10);
    }
    return false;
}

// Reads from the terminal end, as the program would, and without waiting: the zero timeout ends
// the loop once nothing is ready.
std::string PtyProcess::unread_input() {
    std::string in;
    pollfd p{terminal_, POLLIN, 0};
    char buf[256];
    while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0) {
        const ssize_t n = read(terminal_, buf, sizeof buf);
        if (n <= 0) break;
        in.append(buf, static_cast<size_t>(n));
    }
    return in;
}

bool PtyProcess::wait_for_lines(const std::string& path, size_t lines, int limit_s) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit_s);
    while (std::chrono::steady_clock::now() < deadline) {
        // A file that does not exist yet reads as empty and counts as zero lines, so polling may
        // start before the program creates it.
        const std::string text = read_file(path);
        if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return true;
        drain(10);
    }
    return false;
}

}  // namespace match::testing
