// Runs for the cluster tests: the same command line given to a serial
// program and to its MPI program under mpirun with a few processes on this
// machine, in one folder, so the reports can be compared byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/process_runner.h"

namespace match::testing {

// mpirun from PATH; empty when there is none.
inline std::string mpirun_path() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (size_t from = 0; from <= dirs.size();) {
        const size_t to = std::min(dirs.find(':', from), dirs.size());
        const std::string candidate = dirs.substr(from, to - from) + "/mpirun";
        if (to > from && file_exists(candidate)) return candidate;
        from = to + 1;
    }
    return {};
}

// Why the cluster runs cannot be tested here; empty when they can.
inline std::string cluster_unavailable() {
    if (mpirun_path().empty()) return "mpirun is not installed (openmpi-bin)";
    if (!file_exists(program_path("sqmatch-mpi")) || !file_exists(program_path("axmatch-mpi")))
        return "the MPI programs were not built (libopenmpi-dev missing)";
    return {};
}

#define SKIP_WITHOUT_CLUSTER()                                                                \
    do {                                                                                      \
        if (const std::string why = cluster_unavailable(); !why.empty()) GTEST_SKIP() << why; \
    } while (0)

// mpirun's arguments for `processes` processes on this machine, whoever runs
// the tests (CI runs them as root). Each test process gives Open MPI a
// session folder of its own: launchers started at once race to create the
// shared one under /tmp, and the loser's run fails before ours begins.
inline std::vector<std::string> mpirun_prefix(int processes) {
    ::setenv("OMPI_ALLOW_RUN_AS_ROOT", "1", 1);
    ::setenv("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1", 1);
    static const std::string session_base = make_temp_dir();
    return {mpirun_path(), "--oversubscribe", "--mca", "orte_tmpdir_base", session_base,
            "-n", std::to_string(processes)};
}

inline ProcessResult run_serial(const std::string& program, const std::vector<std::string>& args,
                                const std::string& cwd) {
    std::vector<std::string> argv = {program_path(program)};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_process(argv, "", cwd);
}

inline ProcessResult run_cluster(int processes, const std::string& program,
                                 const std::vector<std::string>& args, const std::string& cwd) {
    std::vector<std::string> argv = mpirun_prefix(processes);
    argv.push_back(program_path(program + "-mpi"));
    argv.insert(argv.end(), args.begin(), args.end());
    return run_process(argv, "", cwd);
}

// The usage text names the program as invoked: the serial program's path
// becomes the MPI program's.
inline std::string as_cluster_output(std::string out, const std::string& program) {
    const std::string from = program_path(program), to = program_path(program + "-mpi");
    for (size_t at = 0; (at = out.find(from, at)) != std::string::npos; at += to.size())
        out.replace(at, from.size(), to);
    return out;
}

}  // namespace match::testing
