// Random inputs for the fast-path tests, from a seeded generator whose raw
// output the standard fixes: stroke-like templates in the glyph grid (with
// repeated points, and sometimes negative coordinates), sample sets in the
// normalised frame, and loaded templates ready to fit.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "input/support_file.h"
#include "recognition/template_scoring.h"
#include "state/frame_record.h"

namespace match::testing {

struct Random {
    std::mt19937 gen;
    explicit Random(uint32_t seed) : gen(seed) {}
    int below(int n) { return static_cast<int>(gen() % static_cast<uint32_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    float unit() { return static_cast<float>(gen() % 2000001u) / 1000000.0f - 1.0f; }  // [-1, 1]
};

// A random walk of `count` points with steps of up to `step` grid units;
// every fifth point or so repeats the one before.
inline TemplateRecord random_record(Random& r, int count, int step = 12) {
    TemplateRecord rec;
    rec.count = static_cast<int16_t>(count);
    int x = r.between(-20, 300), y = r.between(-20, 300);
    for (int i = 0; i < count; ++i) {
        if (i == 0 || r.below(5) != 0) {
            x = std::clamp(x + r.between(-step, step), -40, 320);
            y = std::clamp(y + r.between(-step, step), -40, 320);
        }
        rec.points.emplace_back(static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
    return rec;
}

inline FrameSamples random_samples(Random& r, int count) {
    FrameSamples f;
    for (int i = 0; i < 2 * count; ++i) f.input_data.push_back(r.unit() * 0.99f);
    f.image_width = static_cast<int16_t>(r.between(5, 60));
    f.image_height = static_cast<int16_t>(r.between(5, 60));
    f.image_dim = std::max(f.image_width, f.image_height);
    f.image_center_x = static_cast<float>(r.between(0, 6400)) / 100.0f;
    f.image_center_y = static_cast<float>(r.between(0, 6400)) / 100.0f;
    return f;
}

// Loads rec for f as the driver does; false when it is not accepted.
template <class Variant>
bool load(const FrameSamples& f, const TemplateRecord& rec, int16_t SearchFactor, TemplateFit& t) {
    return load_for_frame<Variant>(f, rec, 0, SearchFactor, t);
}

inline bool same_bits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace match::testing
