// The Open MPI settings the cluster programs choose for themselves before MPI
// starts, each only where the user has not chosen it: in the environment
// (which is also how `mpirun --mca` and `-x` reach a process), in an MCA
// parameter file Open MPI reads, or through tuning files given to mpirun.
// The one choice: the ob1 messaging layer. Left to choose, Open MPI also
// tries the matching layer of network libraries built in (PSM, PSM2), which
// on a machine without their hardware costs each process about 0.2 s of
// probing in MPI_Init; the run's few small messages need no such network.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace match {

struct McaSetting {
    std::string name;   // as in a parameter file: "pml"
    std::string value;  // "ob1"
};

// Where a choice may already have been made.
struct McaSources {
    // An environment variable's value; none when unset.
    std::function<std::optional<std::string>(const std::string&)> env;
    // A file's text; none when it cannot be read.
    std::function<std::optional<std::string>(const std::string&)> file;
    // Open MPI's configuration folder, as the library was built.
    std::string sysconfdir;
};

// Our settings that nothing has chosen otherwise. A choice already made (in
// the environment, or else in the first parameter file that names it) is
// kept unless it is a list of exclusions ("^a,b") that leaves ours allowed.
std::vector<McaSetting> mca_defaults_to_set(const McaSources& sources);

// Sets them in this process's environment, from its own environment and
// files; before MPI_Init.
void set_mca_defaults();

}  // namespace match
