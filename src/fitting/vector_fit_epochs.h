// The epochs of one to four vector fits, shared by the kernels: per
// presentation the winner of each fit, then the move of each, so that the
// fits' chains overlap. Kernel supplies the instruction set's build of
// the masks, the search and the move; it is a type of the kernel's own
// translation unit, so this is instantiated apart in each.
#pragma once

#include "fitting/vector_fit_kernels.h"

namespace match {

template <int N, class Kernel>
void run_vector_epochs(const VectorFitView* fits) {
    // Per fit, what build_masks says of its search (the kernel's own type).
    typename Kernel::Search search[N];
    for (int i = 0; i < N; ++i) search[i] = Kernel::build_masks(fits[i]);
    const int samples = fits[0].samples;
    for (int epoch = 0; epoch < fits[0].epochs; ++epoch) {
        for (int t = 0; t < samples; ++t) {
            int s[N], w[N];
            for (int i = 0; i < N; ++i) {
                s[i] = fits[i].order[epoch * samples + t];
                w[i] = Kernel::winner(search[i], fits[i], s[i]);
            }
            for (int i = 0; i < N; ++i) Kernel::update(fits[i], s[i], w[i], epoch);
        }
    }
}

// count is 1 to 4.
template <class Kernel>
void run_kernel_fits(const VectorFitView* fits, int count) {
    switch (count) {
        case 4:
            return run_vector_epochs<4, Kernel>(fits);
        case 3:
            return run_vector_epochs<3, Kernel>(fits);
        case 2:
            return run_vector_epochs<2, Kernel>(fits);
        default:
            return run_vector_epochs<1, Kernel>(fits);
    }
}

}  // namespace match
