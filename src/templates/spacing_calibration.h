// Choosing the support point spacing from the frames the templates are
// for. Over a range of spacings, the one that leaves the fewest frames
// whose own template fails a program's density test (sqmatch's bounds and
// axmatch's each count), and among those the one whose median support
// points per sample is nearest a target: one spacing for all templates, or
// one for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "templates/support_points.h"

namespace match {

// A frame whose character has template number template_index.
struct LabelledSamples {
    size_t template_index = 0;
    int32_t samples = 0;  // at least 1
};

inline constexpr double kMinSpacing = 4.0;
// Wider spacings leave points without a neighbour within the topology
// measure's reach once a skeleton curves.
inline constexpr double kMaxSpacing = 18.0;
inline constexpr double kSpacingStep = 0.05;

struct SpacingScore {
    double spacing = 0.0;
    int32_t rejected = 0;  // frames outside sqmatch's bounds plus frames outside axmatch's
    double median = 0.0;   // median points per sample
};

SpacingScore score_spacing(std::span<const SkeletonLayout> skeletons,
                           std::span<const LabelledSamples> frames, double spacing);

// The best spacing from kMinSpacing to kMaxSpacing by steps of kSpacingStep.
SpacingScore calibrate_spacing(std::span<const SkeletonLayout> skeletons,
                               std::span<const LabelledSamples> frames, double target);

// A spacing for each skeleton, the best by the same rule over the frames of
// its own character alone; a skeleton without frames gets fallback (its
// median 0).
std::vector<SpacingScore> calibrate_each(std::span<const SkeletonLayout> skeletons,
                                         std::span<const LabelledSamples> frames, double target,
                                         double fallback);

}  // namespace match
