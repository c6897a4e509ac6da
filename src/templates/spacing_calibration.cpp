/*
 * Scores a spacing by placing support points on each skeleton and comparing the point counts with
 * the frames' sample counts, then searches a fixed grid of spacings for the best score.
 * calibrate_spacing calls score_spacing once per grid step, and calibrate_each calls
 * calibrate_spacing once per skeleton that has frames. No state is kept between calls, so every
 * step places the points anew.
 */
#include "templates/spacing_calibration.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "templates/density_check.h"

namespace match {

SpacingScore score_spacing(std::span<const SkeletonLayout> skeletons,
                           std::span<const LabelledSamples> frames, double spacing) {
    std::vector<int32_t> points;
    for (const SkeletonLayout& s : skeletons)
        points.push_back(static_cast<int32_t>(place_within_limit(s, spacing).points.size()));
    SpacingScore score{spacing, 0, 0.0};
    std::vector<double> ratios;
    for (const LabelledSamples& f : frames) {
        // points has one entry per skeleton in the same order, so template_index must be below
        // skeletons.size(); the lookup is unchecked.
        const float rate = points_per_sample(points[f.template_index], f.samples);
        // A frame adds one for each bound it falls outside, so rejected can exceed the number of
        // frames.
        for (const DensityBounds& b : density_bounds()) score.rejected += within(b, rate) ? 0 : 1;
        ratios.push_back(rate);
    }
    if (ratios.empty()) return score;
    std::sort(ratios.begin(), ratios.end());
    const size_t mid = ratios.size() / 2;
    // Ratios 1.5, 2.0, 2.5 and 4.0 give mid 2 and a median of (2.0 + 2.5) / 2 = 2.25.
    score.median = ratios.size() % 2 == 1 ? ratios[mid] : (ratios[mid - 1] + ratios[mid]) / 2.0;
    return score;
}

SpacingScore calibrate_spacing(std::span<const SkeletonLayout> skeletons,
                               std::span<const LabelledSamples> frames, double target) {
    // (18 - 4) / 0.05 is 280, so 281 spacings are tried; rounding keeps the last one should the
    // quotient come out just below 280.
    const auto steps = static_cast<int>(std::lround((kMaxSpacing - kMinSpacing) / kSpacingStep));
    SpacingScore best;
    for (int k = 0; k <= steps; ++k) {
        const SpacingScore s = score_spacing(skeletons, frames, kMinSpacing + k * kSpacingStep);
        // Logarithms compare by factor: for a target of 2, medians 1 and 4 are equally far. The
        // strict comparisons leave a tie with the narrower spacing, and without frames the first
        // spacing stands.
        const bool better =
            k == 0 || s.rejected < best.rejected ||
            (s.rejected == best.rejected &&
             std::abs(std::log(s.median / target)) < std::abs(std::log(best.median / target)));
        if (better) best = s;
    }
    return best;
}

std::vector<SpacingScore> calibrate_each(std::span<const SkeletonLayout> skeletons,
                                         std::span<const LabelledSamples> frames, double target,
                                         double fallback) {
    std::vector<SpacingScore> out;
    for (size_t i = 0; i < skeletons.size(); ++i) {
        std::vector<LabelledSamples> own;
        // The frames are renumbered to 0 because calibrate_spacing gets a span holding this one
        // skeleton.
        for (const LabelledSamples& f : frames)
            if (f.template_index == i) own.push_back({0, f.samples});
        out.push_back(own.empty() ? SpacingScore{fallback, 0, 0.0}
                                  : calibrate_spacing(skeletons.subspan(i, 1), own, target));
    }
    return out;
}

}  // namespace match
