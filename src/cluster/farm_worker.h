// Every process but the first: it takes the setup, opens the frames file
// where it runs and checks that it is the one the first process reads,
// answers with its threads or the reason it cannot take part, then scores
// the chunks it is dealt until it is told the run's status. The worker is
// in farm_worker.cpp, instantiated there for both variants.
#pragma once

#include "cluster/mpi_channel.h"
#include "driver/options.h"
#include "state/variant.h"

namespace match {

// This process's whole part in the run; returns its exit status.
template <class Variant>
int run_worker(const Options& options, const MpiSession& mpi);

extern template int run_worker<SingleScale>(const Options&, const MpiSession&);
extern template int run_worker<PerAxis>(const Options&, const MpiSession&);

}  // namespace match
