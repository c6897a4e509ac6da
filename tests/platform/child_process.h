// Runs part of a test in a child process with a standard input of the test's
// choosing (a pipe, a pseudo-terminal, nothing), since the keyboard works on
// the process's own standard input, terminal mode and signal handlers. The
// child tells the parent what it saw as text lines over a report pipe.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace match::test {

// A file descriptor closed when it goes out of scope.
struct OwnedFd {
    int fd = -1;
    OwnedFd() = default;
    explicit OwnedFd(int f) : fd(f) {}
    OwnedFd(OwnedFd&& other) noexcept : fd(other.fd) { other.fd = -1; }
    OwnedFd& operator=(OwnedFd&& other) noexcept;
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd() { close(); }
    void close();
};

// A pseudo-terminal: the master end the test types into, and the test's own
// handle on the terminal end for reading its mode.
struct PseudoTerminal {
    OwnedFd master;
    OwnedFd terminal;
    std::string path;
};
PseudoTerminal open_pseudo_terminal();

struct ChildStdin {
    enum class Kind { fd, controlling_terminal, closed } kind = Kind::closed;
    int fd = -1;       // Kind::fd: becomes the child's standard input
    std::string path;  // Kind::controlling_terminal: the terminal to open
};

struct Child {
    pid_t pid = -1;
    OwnedFd report;
    std::string buffered;
};

// Forks; the child gets default signal dispositions, no core files, the given
// standard input, and runs body(report_fd), then _exit(0) unless body ends
// the process itself.
Child start_child(const ChildStdin& input, const std::function<void(int)>& body);

// In the child: one report line.
void tell(int report_fd, const std::string& line);

// In the parent: the next report line, "<closed>" when the child closed the
// pipe, "<timeout>" after timeout_ms.
std::string next_line(Child& child, int timeout_ms = 5000);

// Waits for the child to end and describes how: "exit N" or "signal N";
// "<hung>" (after killing it) when it has not ended within timeout_ms.
std::string wait_end(Child& child, int timeout_ms = 5000);

// ---- definitions ----

inline OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
    if (this != &other) {
        close();
        fd = other.fd;
        other.fd = -1;
    }
    return *this;
}

inline void OwnedFd::close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

inline PseudoTerminal open_pseudo_terminal() {
    PseudoTerminal pty;
    pty.master = OwnedFd(posix_openpt(O_RDWR | O_NOCTTY));
    if (pty.master.fd < 0 || grantpt(pty.master.fd) != 0 || unlockpt(pty.master.fd) != 0)
        throw std::runtime_error("no pseudo-terminal");
    pty.path = ptsname(pty.master.fd);
    pty.terminal = OwnedFd(open(pty.path.c_str(), O_RDWR | O_NOCTTY));
    if (pty.terminal.fd < 0) throw std::runtime_error("cannot open " + pty.path);
    return pty;
}

namespace detail {

inline void reset_signals() {
    for (int s : {SIGINT, SIGTERM, SIGQUIT, SIGHUP}) signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
}

inline void set_stdin(const ChildStdin& input) {
    using Kind = ChildStdin::Kind;
    if (input.kind == Kind::fd) {
        dup2(input.fd, STDIN_FILENO);
    } else if (input.kind == Kind::controlling_terminal) {
        setsid();
        const int fd = open(input.path.c_str(), O_RDWR);
        if (fd < 0 || ioctl(fd, TIOCSCTTY, 0) != 0) _exit(120);
        dup2(fd, STDIN_FILENO);
        ::close(fd);
    } else {
        ::close(STDIN_FILENO);
    }
}

}  // namespace detail

inline Child start_child(const ChildStdin& input, const std::function<void(int)>& body) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("no pipe");
    Child child;
    child.pid = fork();
    if (child.pid < 0) throw std::runtime_error("no fork");
    if (child.pid == 0) {
        ::close(ends[0]);
        detail::reset_signals();
        detail::set_stdin(input);
        body(ends[1]);
        _exit(0);
    }
    ::close(ends[1]);
    child.report = OwnedFd(ends[0]);
    return child;
}

inline void tell(int report_fd, const std::string& line) {
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t n = write(report_fd, text.data(), text.size());
}

inline std::string next_line(Child& child, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const auto end = child.buffered.find('\n');
        if (end != std::string::npos) {
            std::string line = child.buffered.substr(0, end);
            child.buffered.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd watched{child.report.fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0)
            return "<timeout>";
        char chunk[256];
        const ssize_t n = read(child.report.fd, chunk, sizeof chunk);
        if (n <= 0) return "<closed>";
        child.buffered.append(chunk, static_cast<std::size_t>(n));
    }
}

inline std::string wait_end(Child& child, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int status = 0;
    while (waitpid(child.pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
            return "<hung>";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    return "signal " + std::to_string(WTERMSIG(status));
}

}  // namespace match::test
