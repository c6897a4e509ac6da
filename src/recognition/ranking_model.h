// A learned ranking model: read from its text file, checked against the run
// it is to serve, and evaluated on the features of a frame's templates. A
// template's score is a linear function of its features (a conditional
// logit) or the sum of the leaves it reaches in a set of decision trees;
// the frame's templates get probabilities by a softmax over their scores,
// and a character's probability is the sum (or the largest) of its
// templates' probabilities. The file format is in data/README.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/ranking_features.h"

namespace match {

inline constexpr int kRankingModelVersion = 1;

// The most bytes a model file is read to: the bundled models are about
// 120 KB for 310 templates, and a model grows with its templates and trees.
inline constexpr size_t kMaxModelBytes = size_t{16} << 20;

// A leaf leads to itself both ways, so that a walk of the tree's depth in
// steps ends on the leaf whatever its depth, with no test for leaves.
struct TreeNode {
    int16_t feature = -1;  // index into FeatureRow; -1 for a leaf
    float value = 0.0f;    // the split threshold, or the leaf's value
    // next[0] when the feature is below the threshold, next[1] otherwise
    std::array<int32_t, 2> next{};
};

struct RankingModel {
    enum class Kind { logit, trees };
    enum class Combine { sum, max };
    std::string program;
    int32_t templates = 0;
    std::string support_digest;
    Combine combine = Combine::sum;
    Kind kind = Kind::logit;
    std::vector<std::pair<int16_t, float>> weights;  // logit: (feature, weight)
    std::vector<TreeNode> nodes;                     // trees: all nodes, tree after tree
    std::vector<int32_t> roots;                      // trees: index of each tree's first node
    std::vector<int32_t> depths;                     // trees: steps to each tree's deepest leaf
};

// Throws std::runtime_error with one line naming the path and, for a
// malformed file, the line and the reason; a file of another version is
// refused by its version.
RankingModel read_ranking_model(const std::string& path);

// The digest that names a support file's bytes in a model file.
std::string support_digest(std::span<const uint8_t> bytes);

// Throws std::runtime_error with one line when the model was trained for
// another program or another template set than the run's.
void check_model_fits(const RankingModel& model, const std::string& model_path,
                      std::string_view program, int32_t templates, const std::string& digest);

double model_score(const RankingModel& model, const FeatureRow& row);
// The score of every row.
std::vector<double> model_scores(const RankingModel& model, std::span<const FeatureRow> rows);

struct ModelRanking {
    std::vector<int16_t> candidates;   // best template of each character, best first
    std::vector<float> probabilities;  // of each candidate's character
};

// The first `count` characters by probability (equal ones by their first
// template); character_of[t] numbers template t's character.
ModelRanking rank_by_model(const RankingModel& model, std::span<const FeatureRow> rows,
                           std::span<const int32_t> character_of, int count);

}  // namespace match
