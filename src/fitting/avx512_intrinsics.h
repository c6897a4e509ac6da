// The AVX-512 intrinsics, for the kernels built with -mavx512f and friends.
// g++ 12 takes the intrinsics' own undefined pass-through vectors for
// uninitialised reads (a false alarm in its header), so those two warnings
// are off in the units that include this.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
