/*
 * Reads a threshold setting and cuts a grey image with it: binarise takes the fixed level or asks
 * otsu_level for one from the image's histogram, then marks pixels at or above that cut as ink.
 */
#include "image/binarisation.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <string>

namespace match {

Threshold parse_threshold(std::string_view text) {
    if (text == "otsu") return Threshold{};
    int level = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), level);
    // The parse must use up the whole text: 12x stops at x and is refused, although from_chars
    // reads 12 from it.
    if (err != std::errc{} || end != text.data() + text.size() || level < 1 || level > 255) {
        throw std::invalid_argument("threshold '" + std::string(text) +
                                    "' is neither otsu nor a level from 1 to 255");
    }
    return Threshold{false, level};
}

int otsu_level(const GrayImage& image) {
    std::array<double, 256> hist{};
    for (uint8_t v : image.level) hist[v] += 1.0;
    const double total = static_cast<double>(image.level.size());
    double sum_all = 0.0;
    for (int v = 0; v < 256; ++v) sum_all += v * hist[v];

    // Cut t: paper is level < t, ink is level >= t.
    double below = 0.0, sum_below = 0.0, best = -1.0;
    int first_best = 128, last_best = 128;
    for (int t = 1; t < 256; ++t) {
        below += hist[t - 1];
        sum_below += (t - 1) * hist[t - 1];
        const double above = total - below;
        if (below == 0.0 || above == 0.0) continue;
        const double diff = sum_below / below - (sum_all - sum_below) / above;
        const double between = below * above * diff * diff;
        // Cuts across an empty stretch of the histogram tie but for rounding, hence the tolerance.
        // With pixels at levels 10 and 200 alone, cuts 11 to 200 tie and the result is 105.
        if (between > best * (1.0 + 1e-12)) {
            best = between;
            first_best = last_best = t;
        } else if (between >= best * (1.0 - 1e-12)) {
            last_best = t;
        }
    }
    return (first_best + last_best) / 2;
}

Bitmap binarise(const GrayImage& image, const Threshold& t) {
    const int cut = t.otsu ? otsu_level(image) : t.level;
    Bitmap out(image.rows, image.cols);
    for (size_t i = 0; i < image.level.size(); ++i) out.ink[i] = image.level[i] >= cut ? 1 : 0;
    return out;
}

}  // namespace match
