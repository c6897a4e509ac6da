#include "page_recognition.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "char_prefilter.h"
#include "input/frame_file_writer.h"
#include "page_ranking.h"
#include "recognition/frame_assembly.h"
#include "recognition/frame_ranker.h"
#include "recognition/frame_recognition.h"
#include "recognition/ranking_features.h"
#include "recognition/ranking_model.h"
#include "recognition/template_scoring.h"
#include "state/variant.h"

namespace match {
namespace {

// The page reader takes the single-scale variant: its fit keeps a
// character's proportions, which is what tells n from h and o from l.
using PageVariant = SingleScale;

int thread_count(int requested) {
    if (requested > 0) return requested;
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 1 : static_cast<int>(hardware);
}

std::vector<uint8_t> packed(const Bitmap& frame, const FrameGeometry& geo) {
    std::vector<uint8_t> bytes;
    append_frame(bytes, geo, frame.ink);
    return bytes;
}

// Each fit of the plan at positions `at` (ascending) from the start state it
// has in the whole plan, a group at a time: the scores the whole frame gives.
void score_positions(const FramePlan& plan, const FrameContext& ctx, std::span<const size_t> at,
                     std::vector<std::optional<TemplateScore>>& scores, FitWorkspace& ws) {
    const size_t group = fit_group_size(ctx, ws);
    for (size_t i = 0; i < at.size(); i += group) {
        const size_t n = std::min(group, at.size() - i);
        const GroupScores got = score_fitted_at<PageVariant>(plan, ctx, at.subspan(i, n), ws);
        for (size_t j = 0; j < n; ++j) scores[at[i + j]] = got[j];
    }
}

// The frame's outcome from the fits scored so far; the others stand as
// turned away by the density test.
FrameRecognition assembled(const FramePlan& plan, const TemplateLibrary& library,
                           const std::vector<std::optional<TemplateScore>>& scores) {
    return collect_templates(
        plan, library,
        [&](size_t k) {
            if (scores[k]) return *scores[k];
            TemplateScore s;
            s.outcome = rejected_outcome(library.record(plan.fitted[k]), plan.fitted[k]);
            return s;
        },
        NoSteps{});
}

std::vector<size_t> positions(size_t from, size_t to) {
    std::vector<size_t> at;
    for (size_t k = from; k < to; ++k) at.push_back(k);
    return at;
}

// The characters whose other templates the frame is fitted with: where the
// first reading is sure, its best; else the prefilter's likeliest; none
// for all of them.
std::optional<std::vector<char32_t>> further_characters(const FramePlan& plan,
                                                        const FrameOutcome& whole,
                                                        const FrameGeometry& geo,
                                                        const PageTemplates& set) {
    const FirstReading& first = *set.first;
    FrameOutcome head;
    head.templates.assign(whole.templates.begin(),
                          whole.templates.begin() + static_cast<ptrdiff_t>(first.templates));
    bool fitted = false;
    for (const TemplateOutcome& t : head.templates) fitted = fitted || t.accepted;
    if (!fitted) return std::nullopt;
    const size_t listed = first.unsure_top > 0 ? first.templates : first.top;
    rank_by_ranker(first.ranker, plan.samples, geo, static_cast<int>(listed), head);
    if (head.probabilities.empty()) return std::nullopt;
    if (static_cast<double>(head.probabilities[0]) >= first.sure) {
        std::vector<char32_t> best;
        for (size_t i = 0; i < head.candidates.size() && i < first.top; ++i)
            best.push_back(set.chars[static_cast<size_t>(head.candidates[i])]);
        return best;
    }
    if (first.unsure_top == 0) return std::nullopt;
    const std::vector<double> distance =
        shape_distances(frame_facts(plan.samples, geo), first.shapes, set.chars);
    return likely_characters(head, distance, set.chars, first.unsure_top);
}

// The fits beyond the first reading's templates that the frame needs: those
// of further_characters' characters, or all of them.
std::vector<size_t> further_fits(const FramePlan& plan, const FrameOutcome& whole,
                                 const FrameGeometry& geo, const PageTemplates& set,
                                 size_t first_fits) {
    const std::optional<std::vector<char32_t>> chosen = further_characters(plan, whole, geo, set);
    if (!chosen) return positions(first_fits, plan.fitted.size());
    const std::vector<char32_t>& best = *chosen;
    std::vector<size_t> at;
    for (size_t k = first_fits; k < plan.fitted.size(); ++k) {
        const char32_t ch = set.chars[static_cast<size_t>(plan.fitted[k])];
        if (std::find(best.begin(), best.end(), ch) != best.end()) at.push_back(k);
    }
    return at;
}

// The templates a sure first reading left unfitted, though they pass the
// density test; none when every fit was made.
std::vector<bool> spared_of(const FramePlan& plan, size_t templates,
                            const std::vector<std::optional<TemplateScore>>& scores) {
    if (std::all_of(scores.begin(), scores.end(), [](const auto& s) { return s.has_value(); }))
        return {};
    std::vector<bool> spared(templates, false);
    for (size_t k = 0; k < plan.fitted.size(); ++k)
        spared[static_cast<size_t>(plan.fitted[k])] = !scores[k].has_value();
    return spared;
}

// The learned ranking over the templates that were not spared, as if the
// set held only those.
void rank_unspared(const FrameRanker& ranker, const FrameSamples& f, const FrameGeometry& geo,
                   const std::vector<bool>& spared, FrameOutcome& out) {
    const auto n = static_cast<int>(out.templates.size());
    if (spared.empty()) {
        rank_by_ranker(ranker, f, geo, n, out);
        return;
    }
    std::vector<int16_t> kept;
    std::vector<TemplateOutcome> templates;
    std::vector<TemplateShape> shapes;
    std::vector<int32_t> character_of;
    for (size_t t = 0; t < spared.size(); ++t) {
        if (spared[t]) continue;
        kept.push_back(static_cast<int16_t>(t));
        templates.push_back(out.templates[t]);
        shapes.push_back(ranker.shapes[t]);
        character_of.push_back(ranker.character_of[t]);
    }
    const std::vector<FeatureRow> rows = ranking_features(templates, shapes, frame_facts(f, geo));
    ModelRanking m = rank_by_model(ranker.model, rows, character_of, n);
    out.candidates.clear();
    for (const int16_t c : m.candidates) out.candidates.push_back(kept[static_cast<size_t>(c)]);
    out.probabilities = std::move(m.probabilities);
}

// The frame read from the fits made so far; none when a template stops it.
std::optional<Recognised> ranked(const FramePlan& plan, const FrameGeometry& geo,
                                 const FrameContext& ctx, const PageTemplates& set,
                                 const std::vector<std::optional<TemplateScore>>& scores) {
    FrameRecognition fr = assembled(plan, *ctx.templates, scores);
    if (fr.stop) return std::nullopt;
    Recognised r;
    r.outcome = std::move(fr.outcome);
    for (const auto& s : scores) r.fits += s ? 1 : 0;
    for (const TemplateOutcome& t : r.outcome.templates) r.fitted = r.fitted || t.accepted;
    if (!r.fitted) return r;
    if (set.ranker) {
        rank_unspared(*set.ranker, plan.samples, geo,
                      spared_of(plan, r.outcome.templates.size(), scores), r.outcome);
        fitted_stand_ins(r.outcome, set.ranker->character_of);
        r.order = r.outcome.candidates;
    } else {
        PlaceRanking places = rank_by_places(r.outcome, ctx.weights);
        r.order = std::move(places.order);
        r.outcome.total_rank = std::move(places.sums);
    }
    return r;
}

// The fits not made yet that a doubted frame is given: those of the set's
// model's best doubt_top characters, or all of them.
std::vector<size_t> doubted_fits(const FramePlan& plan, const Recognised& r,
                                 const PageTemplates& set,
                                 const std::vector<std::optional<TemplateScore>>& scores) {
    const size_t top = set.first->doubt_top;
    std::vector<char32_t> best;
    for (size_t i = 0; i < r.order.size() && i < top; ++i)
        best.push_back(set.chars[static_cast<size_t>(r.order[i])]);
    std::vector<size_t> rest;
    for (size_t k = 0; k < scores.size(); ++k) {
        const char32_t ch = set.chars[static_cast<size_t>(plan.fitted[k])];
        if (!scores[k] && (top == 0 || std::find(best.begin(), best.end(), ch) != best.end()))
            rest.push_back(k);
    }
    return rest;
}

// With a first reading: its templates fitted, then the others it calls for;
// a frame the whole set's model then doubts gets every fit after all.
std::optional<Recognised> read_in_steps(const FramePlan& plan, const FrameGeometry& geo,
                                        const FrameContext& ctx, const PageTemplates& set,
                                        FitWorkspace& ws) {
    std::vector<std::optional<TemplateScore>> scores(plan.fitted.size());
    size_t first_fits = 0;
    while (first_fits < plan.fitted.size() &&
           static_cast<size_t>(plan.fitted[first_fits]) < set.first->templates)
        ++first_fits;
    score_positions(plan, ctx, positions(0, first_fits), scores, ws);
    const FrameRecognition head = assembled(plan, *ctx.templates, scores);
    if (head.stop) return std::nullopt;
    score_positions(plan, ctx, further_fits(plan, head.outcome, geo, set, first_fits), scores, ws);
    std::optional<Recognised> r = ranked(plan, geo, ctx, set, scores);
    const bool doubted = r && r->fitted && set.ranker && !r->outcome.probabilities.empty() &&
                         static_cast<double>(r->outcome.probabilities[0]) < set.first->doubt;
    if (!doubted || r->fits == static_cast<int>(plan.fitted.size())) return r;
    const std::vector<size_t> rest = doubted_fits(plan, *r, set, scores);
    if (rest.empty()) return r;
    score_positions(plan, ctx, rest, scores, ws);
    return ranked(plan, geo, ctx, set, scores);
}

Recognised recognise_one(const Bitmap& frame, const FrameContext& ctx, const PageTemplates& set,
                         FitWorkspace& ws) {
    const FrameGeometry geo = frame_geometry(frame.cols, frame.rows);
    FrameSamples samples;
    const std::vector<uint8_t> image = packed(frame, geo);
    if (take_samples<PageVariant>(ctx.path, geo, image, 0, samples) || samples.pattern_no() == 0)
        return {};
    const FramePlan plan =
        plan_frame<PageVariant>(0, std::move(samples), ctx.templates->records(), Lcg{kFrameSeed});
    // Scored only: a page set may hold more templates than the programs'
    // ranking tables, and it is ranked here.
    if (set.first) return read_in_steps(plan, geo, ctx, set, ws).value_or(Recognised{});
    std::vector<std::optional<TemplateScore>> scores(plan.fitted.size());
    score_positions(plan, ctx, positions(0, plan.fitted.size()), scores, ws);
    return ranked(plan, geo, ctx, set, scores).value_or(Recognised{});
}

}  // namespace

std::vector<Recognised> recognise_frames(std::span<const Bitmap> frames, const PageTemplates& set,
                                         const ItemWeights& weights, int threads) {
    std::vector<Recognised> out(frames.size());
    const FrameContext ctx{set.library.get(), kPageSearchFactor, weights, FitPath::fast};
    std::atomic<size_t> next{0};
    const auto work = [&] {
        auto ws = std::make_unique<FitWorkspace>();
        for (size_t i = next++; i < frames.size(); i = next++)
            out[i] = recognise_one(frames[i], ctx, set, *ws);
    };
    const int n =
        std::max(1, std::min<int>(thread_count(threads), static_cast<int>(frames.size())));
    std::vector<std::jthread> pool;
    for (int t = 1; t < n; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer threads: the same results, later
        }
    }
    work();
    return out;
}

}  // namespace match
