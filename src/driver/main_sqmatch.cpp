// sqmatch: one scale for both axes, three candidates.
#include "driver/run.h"
#include "state/variant.h"

int main(int argc, char** argv) {
    return match::run_program<match::SingleScale>(argc, argv);
}
