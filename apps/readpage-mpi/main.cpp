// readpage-mpi: readpage across the processes of an MPI run. Under
// mpirun, the first process runs readpage's run, with its command line,
// its checks and its outputs, and deals the reading of the pages to every
// process (page/farm/page_farm.h); its outputs are readpage's, byte for
// byte. The other processes write nothing to standard output.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "../readpage/options.h"
#include "cluster/mpi_channel.h"
#include "page/farm/page_farm.h"
#include "page/run/page_run.h"
#include "page/session/bundled_data.h"
#include "platform/tool_main.h"

#ifndef MATCH_DATA_DIR
#define MATCH_DATA_DIR "data"
#endif

namespace {

constexpr const char* kProgram = "readpage-mpi";

int run(int argc, char** argv, const match::MpiSession& mpi) {
    CLI::App app{"readpage-mpi: the text of pages of print, read by the processes of an MPI run"};
    match::readpage::Options options;
    match::readpage::add_options(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return mpi.rank() == 0 ? app.exit(e) : e.get_exit_code();
    }
    const std::string data = match::bundled_data_dir(
        {}, {match::program_folder() + "/../share/readpage", MATCH_DATA_DIR});
    match::RunSettings settings = match::readpage::run_settings(options, data);
    settings.reading.threads = mpi.threads(options.threads);
    if (mpi.rank() != 0)
        return match::run_tool(kProgram, [&] { return match::run_page_worker(mpi, settings); });
    match::PageFarm farm(mpi);
    const int status = match::run_tool(
        kProgram, [&] { return match::read_pages(settings, farm.maker(settings)); });
    farm.release(status);
    return status;
}

int run_process(int argc, char** argv) {
    match::MpiSession mpi(argc, argv);
    // Only the first process writes to standard output.
    if (mpi.rank() != 0 && std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
    const int status = run(argc, argv, mpi);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write standard output: %s\n", kProgram,
                     std::strerror(errno));
        return 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run_process(argc, argv);
    } catch (...) {
        std::fprintf(stderr, "%s: the run failed\n", kProgram);
        return 1;
    }
}
