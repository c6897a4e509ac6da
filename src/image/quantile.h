// Order statistics of the tools' measures: the value a given fraction of
// the way through a list of sizes, as the segmenters use them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace match {

// The value at fraction q (0 to 1) of the way through v in ascending order;
// v must not be empty.
template <class T>
T quantile_of(std::vector<T> v, double q) {
    const auto at = std::ptrdiff_t(q * double(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + at, v.end());
    return v[size_t(at)];
}

}  // namespace match
