// Features of each template of a frame for a learned ranking, computed from
// what the recognition of the frame already has: the nine energies, each
// template's place under each criterion, the energies standardised over the
// frame's fitted templates, the density verdict, support points per sample,
// and the geometry of the frame's ink box beside the template's own extents.
// Owns the feature list (names and order) that model files refer to.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "input/ink_extent.h"
#include "input/support_file.h"
#include "recognition/frame_outcome.h"
#include "recognition/shape_distance.h"
#include "state/capacities.h"
#include "state/frame_record.h"

namespace match {

inline constexpr int kFeatureCount = 70;
using FeatureRow = std::array<float, kFeatureCount>;

// The names in feature order: e0..e8 energies, place0..place8 places (0 is
// the best), z0..z8 standardised energies, the single features, then
// zgap0..zgap8 (z less the frame's least z of a fitted template), the place
// sum with weights 3,3,3,0,0,0,1,1,1, its place among the frame's, and the
// sum of z over criteria 0-2 and 6-8, then the unfitted shape distances
// (ink_miss: the frame's samples from the template's points; template_miss:
// back; shape_miss: their sum; ink_far, template_far: the shares farther
// than an eighth of the box) and each of them less the frame's least; last
// the ink box against the frames file's largest (ink_rows_set,
// ink_cols_set: the frame's ink rows over the most rows any frame's ink
// spans, and its columns over the most columns) with the template's
// extents beside them (rows_set_gap, cols_set_gap, rows_set_log_gap), which
// do not depend on the frame size or the margins. The features that do
// (kFrameBoundFeatures) bind a model to the frame size it was trained on.
extern const std::array<std::string_view, kFeatureCount> kFeatureNames;

// The features that measure the ink in pixels or against the frame's size:
// a model that reads any of them serves only frames of the size it was
// trained on.
inline constexpr std::array<std::string_view, 8> kFrameBoundFeatures = {
    "ink_rows",       "ink_cols",       "rows_gap",     "cols_gap",
    "ink_rows_share", "ink_cols_share", "rows_log_gap", "samples"};

// Extents of a template's support points in glyph-grid units (point count
// 0 gives 0 x 0) and their shape map.
struct TemplateShape {
    float rows = 0.0f, cols = 0.0f;
    ShapeMap map;  // of the support points
};

TemplateShape template_shape(const TemplateRecord& record);

// What a frame contributes: its samples, its size in pixels, the extents of
// its ink and the largest extents of the ink in its frames file.
struct FrameFacts {
    int32_t samples = 0;
    int32_t frame_rows = 0, frame_cols = 0;
    int32_t ink_rows = 0, ink_cols = 0;
    ShapeMap map;  // of the samples
    int32_t set_rows = 0, set_cols = 0;
};

// The facts of a frame from its samples (whose x runs down the rows). set:
// the largest ink extents of the frames file (input/ink_extent.h); where
// they are not known (0), the frame's own size stands for them.
FrameFacts frame_facts(const FrameSamples& f, const FrameGeometry& geo, InkExtent set = {});

// One row per template, in template order. templates and shapes are of the
// same length.
std::vector<FeatureRow> ranking_features(std::span<const TemplateOutcome> templates,
                                         std::span<const TemplateShape> shapes,
                                         const FrameFacts& frame);

}  // namespace match
