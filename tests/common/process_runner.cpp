#include "common/process_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace match::testing {
namespace {

// Inputs are small: write them whole. A program that never reads its input
// (a batch run) may end before the write, so a broken pipe is no failure of
// the test: SIGPIPE is held back here and a pending one taken away, which
// leaves the signal's disposition (and so the child's) untouched.
void write_input(int fd, const std::string& input) {
    sigset_t pipe_signal, before;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = write(fd, input.data() + written, input.size() - written);
        // A closed reader shows up here as a failed write, since the blocked SIGPIPE cannot end
        // the test.
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // Closing the pipe is what gives the program its end of input.
    close(fd);
    const timespec now{};
    // The zero timeout only polls. The pending signal has to be taken while it is still blocked,
    // because restoring the mask first would deliver it.
    while (sigtimedwait(&pipe_signal, nullptr, &now) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv, const std::string& input,
                          const std::string& cwd) {
    int in_pipe[2], out_pipe[2];
    if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        // If the child kept this write end, its own standard input would never reach the end.
        close(in_pipe[1]);
        close(out_pipe[0]);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process; 127 marks a failed start, 126 a folder that could not be entered.
        _exit(127);
    }
    // The parent drops the child's ends. With its own copy of the output's write end still open,
    // the read loop below would never see the end.
    close(in_pipe[0]);
    close(out_pipe[1]);
    write_input(in_pipe[1], input);
    ProcessResult r;
    char buf[4096];
    ssize_t n;
    while ((n = read(out_pipe[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<size_t>(n));
    close(out_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by SIGKILL (9) is reported as 137.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// The folders a test made, taken away when its process ends (kept when
// MATCH_KEEP_TEST_DIRS is set, to look at what a failing test left); a
// forked child that exits leaves them to the process that made them.
struct TempDirs {
    std::vector<std::string> made;
    pid_t owner = getpid();
    ~TempDirs() {
        if (getpid() != owner || std::getenv("MATCH_KEEP_TEST_DIRS") != nullptr) return;
        std::error_code ec;
        for (const std::string& dir : made) std::filesystem::remove_all(dir, ec);
    }
};

std::string make_temp_dir() {
    static TempDirs dirs;
    std::string tmpl =
        std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/match-test-XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp");
    dirs.made.push_back(tmpl);
    return tmpl;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string program_path(const std::string& name) {
    return std::string(MATCH_BINARY_DIR) + "/" + name;
}

std::string window_process_sanitizer_options() {
    const char* given = std::getenv("ASAN_OPTIONS");
    // Options already given come first, so that detect_leaks=0 is the last word: "a=1" becomes
    // 'a=1:detect_leaks=0'.
    const std::string before = given != nullptr && *given != '\0' ? std::string(given) + ":" : "";
    return "ASAN_OPTIONS='" + before + "detect_leaks=0'";
}

}  // namespace match::testing
