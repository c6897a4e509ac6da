/*
 * Hands the laid-out fits to one kernel by instruction set; every value other than avx512 selects
 * AVX2.
 */
#include "fitting/vector_fit.h"

namespace match {

void run_vector_fits(InstructionSet isa, std::span<const VectorFitView> fits) {
    if (isa == InstructionSet::avx512)
        vector_fit_avx512(fits.data(), static_cast<int>(fits.size()));
    else
        vector_fit_avx2(fits.data(), static_cast<int>(fits.size()));
}

}  // namespace match
