#include "page_recognition.h"

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "input/frame_file_writer.h"
#include "page_ranking.h"
#include "recognition/frame_ranker.h"
#include "recognition/frame_recognition.h"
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

Recognised recognise_one(const Bitmap& frame, const FrameContext& ctx, const FrameRanker* ranker,
                         FitWorkspace& ws) {
    const FrameGeometry geo = frame_geometry(frame.cols, frame.rows);
    FrameSamples samples;
    const std::vector<uint8_t> image = packed(frame, geo);
    Recognised r;
    if (take_samples<PageVariant>(ctx.path, geo, image, 0, samples) || samples.pattern_no() == 0)
        return r;
    const FramePlan plan =
        plan_frame<PageVariant>(0, std::move(samples), ctx.templates->records(), Lcg{kFrameSeed});
    // Scored only: a page set may hold more templates than the programs'
    // ranking tables, and it is ranked here.
    FrameRecognition fr = score_frame<PageVariant>(plan, ctx, ws);
    if (fr.stop) return r;
    r.outcome = std::move(fr.outcome);
    for (const TemplateOutcome& t : r.outcome.templates) r.fitted = r.fitted || t.accepted;
    if (!r.fitted) return r;
    if (ranker != nullptr) {
        rank_by_ranker(*ranker, plan.samples, geo, static_cast<int>(r.outcome.templates.size()),
                       r.outcome);
        fitted_stand_ins(r.outcome, ranker->character_of);
        r.order = r.outcome.candidates;
    } else {
        PlaceRanking places = rank_by_places(r.outcome, ctx.weights);
        r.order = std::move(places.order);
        r.outcome.total_rank = std::move(places.sums);
    }
    return r;
}

}  // namespace

std::vector<Recognised> recognise_frames(std::span<const Bitmap> frames, const PageTemplates& set,
                                         const ItemWeights& weights, int threads) {
    std::vector<Recognised> out(frames.size());
    const FrameContext ctx{set.library.get(), kPageSearchFactor, weights, FitPath::fast};
    const FrameRanker* ranker = set.ranker ? &*set.ranker : nullptr;
    std::atomic<size_t> next{0};
    const auto work = [&] {
        auto ws = std::make_unique<FitWorkspace>();
        for (size_t i = next++; i < frames.size(); i = next++)
            out[i] = recognise_one(frames[i], ctx, ranker, *ws);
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
