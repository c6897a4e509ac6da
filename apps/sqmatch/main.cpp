// sqmatch: one scale for both axes, three candidates.
#include "driver/run.h"
#include "platform/standard_descriptors.h"
#include "state/variant.h"

int main(int argc, char** argv) {
    match::open_standard_descriptors();
    return match::run_program<match::SingleScale>(argc, argv);
}
