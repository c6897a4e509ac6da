// Running a data tool as a process for the tests: its exit status and what
// it printed, with a time limit; and a scratch directory removed at the end
// of the test, with small helpers to write and read files in it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace match::test {

struct ToolResult {
    int status = -1;     // exit status; -1 when killed or hung
    std::string output;  // standard output and standard error together
};

inline std::string tool_path(const std::string& name) {
    return std::string(MATCH_BINARY_DIR) + "/tools/" + name;
}

// True only when the file exists and this user may execute it, so a test can ask before calling
// run_tool.
inline bool tool_built(const std::string& name) {
    return access(tool_path(name).c_str(), X_OK) == 0;
}

// Forks the tool, gathers its output through one pipe until end of file or the deadline, then
// reaps it. A tool that can't be executed shows up as status 127, not as an exception.
inline ToolResult run_tool(const std::string& name, const std::vector<std::string>& args,
                           int timeout_ms = 120000) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    const std::string exe = tool_path(name);
    std::vector<std::string> argv_text{exe};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    // These pointers refer into argv_text, which must stay alive and unchanged until execv; execv
    // needs the closing null.
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("no fork");
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        // With /dev/null as input, a tool that reads standard input gets end of file at once
        // instead of waiting on the test's own.
        const int null_in = open("/dev/null", O_RDONLY);
        dup2(null_in, STDIN_FILENO);
        execv(exe.c_str(), argv.data());
        // _exit keeps the forked copy from running the test process's exit handlers or flushing
        // its buffered output a second time.
        _exit(127);
    }
    // While the parent held this write end, read would never report end of file.
    close(out[1]);
    ToolResult result;
    // The limit covers the whole run: with 120000 ms and output arriving after 50 s, the next poll
    // waits at most 70 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        char chunk[4096];
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n <= 0) break;
        result.output.append(chunk, size_t(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The SIGKILL sent at the deadline is no normal exit, so a timeout gives -1 too; output read
    // before it is kept.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class ScratchDir {
  public:
    ScratchDir() {
        // mkdtemp overwrites the six X's in place, so path_ is taken from tmpl only afterwards.
        std::string tmpl = (std::filesystem::temp_directory_path() / "tools-test-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("no scratch directory");
        path_ = tmpl;
    }
    ~ScratchDir() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same directory when it ended, while the other still used it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Names come in no particular order, and subfolders are not entered.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        return names;
    }

  private:
    std::filesystem::path path_;
};

// Replaces existing content; the temporary stream closes at the end of the statement, so a tool
// started next sees the bytes.
inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that can't be opened reads as an empty string.
inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace match::test
