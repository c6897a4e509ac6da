// Running the readpage program in the tests of its runs: through the shell
// (so that a test can redirect its standard input and output), in a
// scratch folder, its standard error kept apart.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/process_runner.h"

namespace match::test {

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// a quoted for the shell.
inline std::string shell_word(const std::string& a) {
    std::string q = "'";
    for (const char c : a) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// text with every "{D}" made dir.
inline std::string with_dir(std::string text, const std::string& dir) {
    for (size_t at; (at = text.find("{D}")) != std::string::npos;) text.replace(at, 3, dir);
    return text;
}

// The program and its arguments, each quoted.
inline std::string command_line(const std::string& program, const std::vector<std::string>& args) {
    std::string cmd = shell_word(testing::program_path(program));
    for (const std::string& a : args) cmd.append(" ").append(shell_word(a));
    return cmd;
}

// readpage with args, then the shell's redirections `tail` ("> /dev/full",
// "< FILE"), run in dir; every "{D}" of them is dir.
inline ProgramRun run_readpage(const std::string& dir, const std::vector<std::string>& args,
                               const std::string& tail = {}) {
    const std::string err = dir + "/.err";
    std::vector<std::string> given;
    for (const std::string& a : args) given.push_back(with_dir(a, dir));
    std::string cmd = command_line("readpage", given);
    cmd.append(" ").append(with_dir(tail, dir)).append(" 2>").append(shell_word(err));
    const auto r = testing::run_process({"/bin/sh", "-c", cmd}, {}, dir);
    ProgramRun out{r.status, r.out, testing::read_file(err)};
    std::filesystem::remove(err);
    return out;
}

// How often `what` is in text.
inline size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace match::test
