/*
 * Starts MPI, parses the command line in every process, then splits by rank. Ranks above zero go
 * straight into the worker loop, while rank 0 alone decides whether the command line is refused
 * and otherwise runs the farm. Each worker first blocks waiting for a setup message, so rank 0 has
 * to send one even when nothing will run.
 */
#include "cluster/cluster_program.h"

#include <cstdio>

#include "cluster/farm_master.h"
#include "cluster/farm_worker.h"
#include "cluster/mpi_channel.h"
#include "cluster/run_setup.h"
#include "driver/options.h"
#include "driver/usage_text.h"
#include "state/messages.h"

namespace match {
namespace {

// The serial refusals, and a window, which a cluster run cannot show.
int command_line_status(const ParsedCommandLine& cl) {
    // A refusal the parser already found takes precedence over the window one.
    if (!cl.refusal && cl.options.display == DisplayBackend::window) {
        return command_line_status(cl, failure(msg::refused_command_line(
                                           cl.positional[0], msg::cluster_shows_no_window())));
    }
    return command_line_status(cl, cl.refusal);
}

}  // namespace

template <class Variant>
int run_cluster_program(int argc, char** argv) {
    MpiSession mpi(argc, argv);
    ParsedCommandLine cl = parse_command_line(argc, argv);
    if (mpi.rank() != 0) return run_worker<Variant>(cl.options, mpi);
    if (const int status = command_line_status(cl); status >= 0) {
        std::fflush(stdout);
        // With go left unset, run_worker returns this status as its own.
        RunSetup none;
        none.status = status;
        send_to_others(mpi, Tag::setup, encode_setup(none));
        return status;
    }
    cl.options.batch = true;
    cl.options.display = DisplayBackend::none;
    return run_master<Variant>(cl.options, cl.positional, mpi);
}

template int run_cluster_program<SingleScale>(int, char**);
template int run_cluster_program<PerAxis>(int, char**);

}  // namespace match
