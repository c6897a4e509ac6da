// axmatch: each axis by its own extent, two candidates, a key after every frame.
#include "driver/run.h"
#include "platform/standard_descriptors.h"
#include "state/variant.h"

int main(int argc, char** argv) {
    match::open_standard_descriptors();
    return match::run_program<match::PerAxis>(argc, argv);
}
