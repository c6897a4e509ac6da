// The learned ranking of a run: the model checked against the run's program
// and template set, the templates' shapes and characters, and the step that
// reorders a frame's candidates by the model after the place-sum ranking.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/support_file.h"
#include "recognition/frame_outcome.h"
#include "recognition/ranking_features.h"
#include "recognition/ranking_model.h"
#include "state/frame_record.h"

namespace match {

struct FrameRanker {
    RankingModel model;
    std::vector<TemplateShape> shapes;  // of each template read
    std::vector<int32_t> character_of;  // number of each template's character
    InkExtent set;  // the largest ink extents of the run's frames (0: the frame size)
};

// The frame size every model that reads a frame-bound feature
// (kFrameBoundFeatures) was trained on: training/train-ranker's frames.
inline constexpr int32_t kTrainedFrameCols = 64, kTrainedFrameRows = 64;

// Whether the model reads a feature that depends on the frame size.
bool reads_frame_bound_features(const RankingModel& model);

// Throws std::runtime_error with one line when the model cannot be read or
// was trained for another program or template set, or when the support
// file's character list is malformed or names fewer templates than are
// read. Without a list every template is a character of its own.
FrameRanker load_frame_ranker(const std::string& model_path, std::string_view program,
                              const std::string& support_path,
                              std::span<const TemplateRecord> records);

// Numbers templates by character: equal characters share the number of the
// first of them.
std::vector<int32_t> characters_of(std::span<const char32_t> list, size_t templates);

// Replaces out's candidates by the model's first `count`, and gives each
// its probability.
void rank_by_ranker(const FrameRanker& ranker, const FrameSamples& f, const FrameGeometry& geo,
                    int count, FrameOutcome& out);

}  // namespace match
