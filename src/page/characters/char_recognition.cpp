#include "page/characters/char_recognition.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "input/frame_file_writer.h"
#include "page/characters/char_prefilter.h"
#include "page/characters/template_ranking.h"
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
// first reading is sure (and may be), its best; else the prefilter's
// `likeliest`; none for all of them (likeliest 0, or nothing fitted).
std::optional<std::vector<char32_t>> further_characters(const FramePlan& plan,
                                                        const FrameOutcome& whole,
                                                        const FrameGeometry& geo,
                                                        const PageTemplates& set, size_t likeliest,
                                                        bool may_be_sure) {
    const FirstReading& first = *set.first;
    FrameOutcome head;
    head.templates.assign(whole.templates.begin(),
                          whole.templates.begin() + static_cast<ptrdiff_t>(first.templates));
    bool fitted = false;
    for (const TemplateOutcome& t : head.templates) fitted = fitted || t.accepted;
    if (!fitted) return std::nullopt;
    const size_t listed = likeliest > 0 ? first.templates : first.top;
    rank_by_ranker(first.ranker, plan.samples, geo, static_cast<int>(listed), head);
    if (head.probabilities.empty()) return std::nullopt;
    if (may_be_sure && static_cast<double>(head.probabilities[0]) >= first.sure) {
        std::vector<char32_t> best;
        for (size_t i = 0; i < head.candidates.size() && i < first.top; ++i)
            best.push_back(set.chars[static_cast<size_t>(head.candidates[i])]);
        return best;
    }
    if (likeliest == 0) return std::nullopt;
    const std::vector<double> distance =
        shape_distances(frame_facts(plan.samples, geo), first.shapes, set.chars);
    return likely_characters(head, distance, set.chars, likeliest);
}

// The fits not made yet of the chosen characters' templates (all of them
// when none are chosen).
std::vector<size_t> fits_of(const FramePlan& plan, const PageTemplates& set,
                            const std::optional<std::vector<char32_t>>& chosen,
                            const std::vector<std::optional<TemplateScore>>& scores) {
    std::vector<size_t> at;
    for (size_t k = 0; k < plan.fitted.size(); ++k) {
        const char32_t ch = set.chars[static_cast<size_t>(plan.fitted[k])];
        if (!scores[k] &&
            (!chosen || std::find(chosen->begin(), chosen->end(), ch) != chosen->end()))
            at.push_back(k);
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

// The learned ranking over every template, each spared one standing in with
// the energies of its character's best fitted template (least global
// energy; none fitted: as turned away), so that every character keeps its
// share of rows and the frame's places and spreads stay near the whole
// set's. The candidates may be spared templates (fitted_stand_ins then
// names fitted ones).
void rank_with_stand_ins(const FrameRanker& ranker, const FrameSamples& f, const FrameGeometry& geo,
                         const std::vector<bool>& spared, FrameOutcome& out) {
    const auto n = static_cast<int>(out.templates.size());
    std::vector<TemplateOutcome> rows = out.templates;
    for (size_t t = 0; t < spared.size(); ++t) {
        if (!spared[t]) continue;
        const TemplateOutcome* best = nullptr;
        for (size_t u = 0; u < out.templates.size(); ++u) {
            const TemplateOutcome& o = out.templates[u];
            if (spared[u] || !o.accepted || ranker.character_of[u] != ranker.character_of[t])
                continue;
            if (best == nullptr || o.energy[0] < best->energy[0]) best = &o;
        }
        if (best == nullptr) continue;
        rows[t].energy = best->energy;
        rows[t].accepted = true;
    }
    const std::vector<FeatureRow> features =
        ranking_features(rows, ranker.shapes, frame_facts(f, geo));
    ModelRanking m = rank_by_model(ranker.model, features, ranker.character_of, n);
    out.candidates = std::move(m.candidates);
    out.probabilities = std::move(m.probabilities);
}

// The frame read from the fits made so far; none when a template stops it.
std::optional<CharRecognition> ranked(const FramePlan& plan, const FrameGeometry& geo,
                                      const FrameContext& ctx, const PageTemplates& set,
                                      const std::vector<std::optional<TemplateScore>>& scores) {
    FrameRecognition fr = assembled(plan, *ctx.templates, scores);
    if (fr.stop) return std::nullopt;
    CharRecognition r;
    r.outcome = std::move(fr.outcome);
    for (const auto& s : scores) r.fits += s ? 1 : 0;
    for (const TemplateOutcome& t : r.outcome.templates) r.fitted = r.fitted || t.accepted;
    if (!r.fitted) return r;
    if (set.ranker) {
        const std::vector<bool> spared = spared_of(plan, r.outcome.templates.size(), scores);
        if (set.first && set.first->stand_ins && !spared.empty())
            rank_with_stand_ins(*set.ranker, plan.samples, geo, spared, r.outcome);
        else
            rank_unspared(*set.ranker, plan.samples, geo, spared, r.outcome);
        fitted_stand_ins(r.outcome, set.ranker->character_of);
        r.order = r.outcome.candidates;
    } else {
        PlaceRanking places = rank_by_places(r.outcome, ctx.weights);
        r.order = std::move(places.order);
        r.outcome.total_rank = std::move(places.sums);
    }
    return r;
}

// With a first reading: its templates fitted, then the others it calls for;
// a frame the whole set's model then doubts gets every fit after all.
std::optional<CharRecognition> read_in_steps(const FramePlan& plan, const FrameGeometry& geo,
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
    const FirstReading& first = *set.first;
    score_positions(
        plan, ctx,
        fits_of(plan, set, further_characters(plan, head.outcome, geo, set, first.unsure_top, true),
                scores),
        scores, ws);
    std::optional<CharRecognition> r = ranked(plan, geo, ctx, set, scores);
    const bool doubted = r && r->fitted && set.ranker && !r->outcome.probabilities.empty() &&
                         static_cast<double>(r->outcome.probabilities[0]) < set.first->doubt;
    if (!doubted || r->fits == static_cast<int>(plan.fitted.size())) return r;
    const std::vector<size_t> rest =
        fits_of(plan, set, further_characters(plan, head.outcome, geo, set, first.doubt_top, false),
                scores);
    if (rest.empty()) return r;
    score_positions(plan, ctx, rest, scores, ws);
    return ranked(plan, geo, ctx, set, scores);
}

CharRecognition recognise_one(const Bitmap& frame, const FrameContext& ctx,
                              const PageTemplates& set, FitWorkspace& ws) {
    const FrameGeometry geo = frame_geometry(frame.cols, frame.rows);
    FrameSamples samples;
    const std::vector<uint8_t> image = packed(frame, geo);
    if (take_samples<PageVariant>(ctx.path, geo, image, 0, samples) || samples.pattern_no() == 0)
        return {};
    const FramePlan plan = plan_frame<PageVariant>(0, std::move(samples), ctx.templates->records(),
                                                   Lcg{kFrameSeed.value});
    // Scored only: a page set may hold more templates than the programs'
    // ranking tables, and it is ranked here.
    if (set.first) return read_in_steps(plan, geo, ctx, set, ws).value_or(CharRecognition{});
    std::vector<std::optional<TemplateScore>> scores(plan.fitted.size());
    score_positions(plan, ctx, positions(0, plan.fitted.size()), scores, ws);
    return ranked(plan, geo, ctx, set, scores).value_or(CharRecognition{});
}

}  // namespace

std::vector<CharRecognition> recognise_frames(std::span<const Bitmap* const> frames,
                                              const PageTemplates& set, const ItemWeights& weights,
                                              WorkerPool& pool, bool release) {
    std::vector<CharRecognition> out(frames.size());
    const FrameContext ctx{set.library.get(), kPageSearchFactor.value, weights, FitPath::fast};
    std::vector<std::unique_ptr<FitWorkspace>> workspaces(static_cast<size_t>(pool.size()));
    pool.run(frames.size(), [&](size_t i, int thread) {
        auto& ws = workspaces[static_cast<size_t>(thread)];
        if (!ws) ws = std::make_unique<FitWorkspace>();
        out[i] = recognise_one(*frames[i], ctx, set, *ws);
        if (release) release_templates(out[i]);
    });
    return out;
}

std::vector<CharRecognition> recognise_frames(std::span<const Bitmap> frames,
                                              const PageTemplates& set, const ItemWeights& weights,
                                              int threads) {
    std::vector<const Bitmap*> each;
    each.reserve(frames.size());
    for (const Bitmap& f : frames) each.push_back(&f);
    WorkerPool pool(std::min(thread_count(threads), std::max<int>(1, int(frames.size()))));
    return recognise_frames(each, set, weights, pool);
}

std::optional<float> best_fit_energy(const CharRecognition& r) {
    if (r.order.empty()) return std::nullopt;
    const auto best = size_t(r.order.front());
    if (best < r.outcome.templates.size()) return r.outcome.templates[best].energy[0];
    return r.best_energy;
}

void release_templates(CharRecognition& r) {
    r.best_energy = best_fit_energy(r);
    std::vector<TemplateOutcome>().swap(r.outcome.templates);
}

}  // namespace match
