/*
 * Loads a learned ranking model with what it needs to know about the templates, and applies it to
 * a frame. load_frame_ranker checks the model and the character list against the run before it
 * builds the tables of characters and shapes. rank_by_ranker then turns a scored frame into
 * feature rows and lets the model choose the candidates. The tables are indexed by template, so a
 * frame's outcomes must be in the order of the records loaded.
 */
#include "recognition/frame_ranker.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "input/character_list.h"

namespace match {
namespace {

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read support file " + path);
    // Stream-buffer iterators take the bytes as they are, white space included, which a digest of
    // the file depends on.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<int32_t> characters_of(std::span<const char32_t> list, size_t templates) {
    std::vector<int32_t> out(templates);
    for (size_t t = 0; t < templates; ++t) {
        if (t >= list.size()) {
            out[t] = static_cast<int32_t>(t);
            continue;
        }
        // The search ends before t, so a character not met earlier yields t itself: the list A, B,
        // A with 4 templates gives 0, 1, 0, 3.
        const auto first =
            std::find(list.begin(), list.begin() + static_cast<ptrdiff_t>(t), list[t]);
        out[t] = static_cast<int32_t>(first - list.begin());
    }
    return out;
}

FrameRanker load_frame_ranker(const std::string& model_path, std::string_view program,
                              const std::string& support_path,
                              std::span<const TemplateRecord> records) {
    FrameRanker r;
    r.model = read_ranking_model(model_path);
    check_model_fits(r.model, model_path, program, static_cast<int32_t>(records.size()),
                     support_digest(file_bytes(support_path)));
    const std::string list_path = character_list_path(support_path);
    const auto list = read_character_list(list_path);
    // A longer list is accepted; its names past the last record go unused.
    if (list && list->size() < records.size())
        throw std::runtime_error(list_path + " names " + std::to_string(list->size()) +
                                 " templates; the run reads " + std::to_string(records.size()));
    r.character_of = characters_of(
        list ? std::span<const char32_t>(*list) : std::span<const char32_t>(), records.size());
    for (const TemplateRecord& rec : records) r.shapes.push_back(template_shape(rec));
    return r;
}

bool reads_frame_bound_features(const RankingModel& model) {
    const auto bound = [](int16_t feature) {
        const std::string_view name = kFeatureNames[static_cast<size_t>(feature)];
        return std::find(kFrameBoundFeatures.begin(), kFrameBoundFeatures.end(), name) !=
               kFrameBoundFeatures.end();
    };
    for (const auto& [feature, weight] : model.weights)
        if (bound(feature)) return true;
    // A negative feature number must not reach bound, which uses it as an index into
    // kFeatureNames.
    for (const TreeNode& node : model.nodes)
        if (node.feature >= 0 && bound(node.feature)) return true;
    return false;
}

void rank_by_ranker(const FrameRanker& ranker, const FrameSamples& f, const FrameGeometry& geo,
                    int count, FrameOutcome& out) {
    const std::vector<FeatureRow> rows =
        ranking_features(out.templates, ranker.shapes, frame_facts(f, geo, ranker.set));
    // Candidates and probabilities are replaced together; total_rank keeps the place sums.
    ModelRanking m = rank_by_model(ranker.model, rows, ranker.character_of, count);
    out.candidates = std::move(m.candidates);
    out.probabilities = std::move(m.probabilities);
}

}  // namespace match
