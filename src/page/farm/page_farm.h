// The page reader across the processes of an MPI run. The first process
// runs the serial run (read_pages) with every check and every output of
// its own; only the reading of its pages is dealt: in chunks sized by
// their cost (page_costs.h), in run order, to every process, itself
// included (a thread of its own reads its share with the run's session),
// each holding at most two chunks at a time. The pages come back one by
// one, as the outputs need them (page_wire.h), and the run takes them in
// its order, so every output is the serial run's byte for byte. Before
// the first page is dealt each process checks that it reads the same
// files (shared_files.h); the first difference ends the run.
#pragma once

#include <memory>

#include "cluster/mpi_channel.h"
#include "page/run/page_readers.h"
#include "page/run/run_settings.h"

namespace match {

class PageFarm {
  public:
    explicit PageFarm(const MpiSession& mpi);
    ~PageFarm();
    PageFarm(const PageFarm&) = delete;
    PageFarm& operator=(const PageFarm&) = delete;

    // For read_pages on the first process. Throws std::invalid_argument
    // for what a cluster run cannot do (standard input, --debug-image).
    PageReaderMaker maker(const RunSettings& settings);

    // Once read_pages has returned: every other process is told to end
    // with the status, once the pages it holds are back.
    void release(int status);

    struct Dealer;

  private:
    const MpiSession& mpi_;
    std::shared_ptr<Dealer> dealer_;
    bool released_ = false;
};

// A process other than the first: its whole part in the run, the run's
// settings as it read its command line; returns its exit status.
int run_page_worker(const MpiSession& mpi, const RunSettings& settings);

}  // namespace match
