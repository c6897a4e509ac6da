// sqmatch-mpi: sqmatch's recognition spread over the processes of an MPI run.
#include "cluster/cluster_program.h"
#include "platform/standard_descriptors.h"
#include "state/variant.h"

int main(int argc, char** argv) {
    match::open_standard_descriptors();
    return match::run_cluster_program<match::SingleScale>(argc, argv);
}
