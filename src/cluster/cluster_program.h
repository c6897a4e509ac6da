// The cluster programs' entry: MPI started, the command line read as the
// serial programs read it, and the first process running the run while
// every other one works for it. The cluster run is a batch run drawn
// off-screen: no window and no key waits. The entry is in
// cluster_program.cpp, instantiated there for both variants.
#pragma once

#include "state/variant.h"

namespace match {

// The whole run of one process of the cluster program: the first process's
// or a worker's, as MPI ranks it. Returns the exit status.
template <class Variant>
int run_cluster_program(int argc, char** argv);

extern template int run_cluster_program<SingleScale>(int, char**);
extern template int run_cluster_program<PerAxis>(int, char**);

}  // namespace match
