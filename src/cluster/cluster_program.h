// The cluster programs' entry: MPI started, the command line read as the
// serial programs read it, and the first process running the run while
// every other one works for it. The cluster run is a batch run drawn
// off-screen: no window and no key waits.
#pragma once

#include <cstdio>

#include "cluster/farm_master.h"
#include "cluster/farm_worker.h"
#include "cluster/mpi_channel.h"
#include "driver/options.h"
#include "driver/usage_text.h"
#include "state/messages.h"

namespace match {

// The serial refusals, and a window, which a cluster run cannot show.
inline int command_line_status(const ParsedCommandLine& cl) {
    if (!cl.refusal && cl.options.display == DisplayBackend::window) {
        return command_line_status(cl, failure(msg::refused_command_line(
                                           cl.positional[0], msg::cluster_shows_no_window())));
    }
    return command_line_status(cl, cl.refusal);
}

template <class Variant>
int run_cluster_program(int argc, char** argv) {
    MpiSession mpi(argc, argv);
    ParsedCommandLine cl = parse_command_line(argc, argv);
    if (mpi.rank() != 0) return run_worker<Variant>(cl.options, mpi);
    if (const int status = command_line_status(cl); status >= 0) {
        std::fflush(stdout);
        RunSetup none;
        none.status = status;
        send_to_others(mpi, Tag::setup, encode_setup(none));
        return status;
    }
    cl.options.batch = true;
    cl.options.display = DisplayBackend::none;
    return FarmMaster<Variant>(cl.options, cl.positional, mpi).execute();
}

}  // namespace match
