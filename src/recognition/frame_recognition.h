// Recognising one frame, apart from any screen, report or thread: every
// template scored against the frame's samples, then the ranking. A fitted
// template consumes exactly draws_per_fit(pattern_no) draws, so the
// generator state of each template follows from the frame's start state and
// the density tests alone: templates, and frames, can be scored anywhere and
// in any order, and give the serial run's results.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "input/fast_sample_extraction.h"
#include "input/sample_extraction.h"
#include "input/support_file.h"
#include "input/template_loading.h"
#include "recognition/fit_path.h"
#include "recognition/frame_outcome.h"
#include "recognition/ranking.h"
#include "recognition/template_library.h"
#include "recognition/template_scoring.h"
#include "state/capacities.h"
#include "state/frame_record.h"
#include "state/lcg.h"
#include "state/rank_tables.h"

namespace match {

// Samples of a frame on either path; the foreground count, as generate_pattern.
template <class Variant>
int32_t extract_samples(FitPath path, const FrameGeometry& geo, std::span<const uint8_t> image,
                        FrameSamples& f) {
    return path == FitPath::fast ? fast_generate_pattern<Variant>(geo, image, f)
                                 : generate_pattern<Variant>(geo, image, f);
}

// The stop of a frame beyond the ink limit; none for any other frame.
inline std::optional<std::string> ink_limit_stop(int64_t frame_index, int32_t ink) {
    if (ink <= kMaxInkPixels) return std::nullopt;
    return "frame " + std::to_string(frame_index) + " has " + std::to_string(ink) +
           " ink pixels; the limit is " + std::to_string(kMaxInkPixels) + "\n";
}

// The run's constants for recognising frames.
struct FrameContext {
    const TemplateLibrary* templates = nullptr;
    int16_t SearchFactor = 0;
    ItemWeights weights = kItemWeight;
    FitPath path = FitPath::fast;
};

// A template's result for one frame; stop holds the message when the run
// stops at this template (its record cannot be loaded, or a score divides
// by zero).
struct TemplateScore {
    TemplateOutcome outcome;
    std::optional<std::string> stop;
};

// The templates that pass the density test, in template order: the ones
// that are fitted and draw. The list ends at a record that cannot be loaded,
// since the run stops there.
template <class Variant>
std::vector<int16_t> fitted_templates(const FrameSamples& f,
                                      std::span<const TemplateRecord> records) {
    std::vector<int16_t> fitted;
    for (size_t c = 0; c < records.size(); ++c) {
        if (records[c].count > kMaxSupport) break;  // refused by read_template_points
        if (passes_density_test<Variant>(density_rate(records[c].count, f.pattern_no)))
            fitted.push_back(static_cast<int16_t>(c));
    }
    return fitted;
}

// Draws the whole frame takes: the cheap pass that places the next frame's
// generator state.
template <class Variant>
uint64_t frame_draws(const FrameSamples& f, std::span<const TemplateRecord> records) {
    return draws_per_fit(f.pattern_no) * fitted_templates<Variant>(f, records).size();
}

// Template c against the frame, rng at the template's start state; rng
// advances by the fit's draws.
template <class Variant>
TemplateScore score_template(const FrameSamples& f, const FrameContext& ctx, int c, Lcg& rng,
                             FitWorkspace& ws) {
    const TemplateRecord& rec = ctx.templates->record(c);
    TemplateScore s;
    s.outcome.index = static_cast<int16_t>(c);
    s.outcome.points = rec.count;
    try {
        s.outcome.accepted = load_for_frame<Variant>(f, rec, c, ctx.SearchFactor, ws.fit);
        if (!s.outcome.accepted) {
            s.outcome.energy = rejected_row();
        } else if (ctx.path == FitPath::fast) {
            s.outcome.energy = fast_fit_and_score<Variant>(f, ctx.templates->prepared(c), ws, rng);
        } else {
            s.outcome.energy = fit_and_score<Variant>(f, ws, rng);
        }
    } catch (const RunStop& stop) {
        s.stop = stop.message;
    }
    return s;
}

// Ranks the scored templates of out into its total_rank and candidates;
// returns the candidates, best first.
template <class Variant>
std::span<const int16_t> rank_frame(FrameOutcome& out, RankTables& tables,
                                    const ItemWeights& weights) {
    const int n = static_cast<int>(out.templates.size());
    for (int c = 0; c < n; ++c)
        tables.energy[static_cast<size_t>(c)] = out.templates[static_cast<size_t>(c)].energy;
    const auto chosen = rank_templates(tables, n, weights, Variant::kCandidates);
    out.total_rank.assign(tables.total_rank.begin(), tables.total_rank.begin() + n);
    out.candidates.assign(chosen.begin(), chosen.end());
    return chosen;
}

// One frame's outcome (frame index and column left to the caller), or the
// first stop in template order with the templates scored before it.
struct FrameRecognition {
    FrameOutcome outcome;
    std::optional<std::string> stop;
};

// The whole frame in the calling thread, rng at the frame's start state; rng
// advances by the frame's draws (up to the stop, if there is one).
template <class Variant>
FrameRecognition recognise_frame(const FrameSamples& f, const FrameContext& ctx, Lcg& rng,
                                 FitWorkspace& ws) {
    FrameRecognition r;
    r.outcome.samples = f.pattern_no;
    r.outcome.center[0] = f.image_center_x;
    r.outcome.center[1] = f.image_center_y;
    for (int c = 0; c < ctx.templates->size(); ++c) {
        TemplateScore s = score_template<Variant>(f, ctx, c, rng, ws);
        if (s.stop) {
            r.stop = std::move(s.stop);
            return r;
        }
        r.outcome.templates.push_back(s.outcome);
    }
    RankTables tables;
    rank_frame<Variant>(r.outcome, tables, ctx.weights);
    return r;
}

}  // namespace match
