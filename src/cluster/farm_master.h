// The first process of a cluster run: the serial start-up with its checks
// and messages, the setup handed to every process, then the task farm. It
// deals chunks of frames in file order to every process, itself included,
// each process holding at most two at a time so that a fast one is never
// idle and a slow one never holds many; it puts the results back in file
// order and writes them as they complete. At most a window of chunks is out
// or waiting to be written, whatever the file's length. Start-up and the
// run's end are the serial run's own (RunSession). The first process is in
// farm_master.cpp, instantiated there for both variants.
#pragma once

#include <vector>

#include "cluster/mpi_channel.h"
#include "driver/options.h"
#include "state/variant.h"

namespace match {

// The first process's whole run, the command line's options (a batch run
// drawn off-screen) and arguments given; returns the run's exit status,
// which every other process ends with too.
template <class Variant>
int run_master(const Options& options, std::vector<const char*> args, const MpiSession& mpi);

extern template int run_master<SingleScale>(const Options&, std::vector<const char*>,
                                            const MpiSession&);
extern template int run_master<PerAxis>(const Options&, std::vector<const char*>,
                                        const MpiSession&);

}  // namespace match
