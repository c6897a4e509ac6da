#include "page/reading/pass_context.h"

#include "page/reading/shape_classes.h"

namespace match {
namespace {

void tally(const PassContext& ctx, const std::vector<CharRecognition>& fitted) {
    if (ctx.fits == nullptr) return;
    for (const CharRecognition& r : fitted) *ctx.fits += size_t(r.fits);
}

}  // namespace

std::vector<CharRecognition> recognise(const PassContext& ctx,
                                       std::span<const Bitmap* const> frames) {
    return recognise(ctx, ctx.templates, frames, true);
}

std::vector<CharRecognition> recognise(const PassContext& ctx, const PageTemplates& set,
                                       std::span<const Bitmap* const> frames, bool release) {
    if (!ctx.settings.classes) {
        std::vector<CharRecognition> out =
            recognise_frames(frames, set, ctx.settings.weights, ctx.pool, release);
        tally(ctx, out);
        return out;
    }
    const ShapeClasses classes = shape_classes(frames, ctx.settings.class_match);
    std::vector<const Bitmap*> leaders;
    leaders.reserve(classes.size());
    for (const size_t f : classes.leader) leaders.push_back(frames[f]);
    const std::vector<CharRecognition> read =
        recognise_frames(leaders, set, ctx.settings.weights, ctx.pool, release);
    tally(ctx, read);
    std::vector<CharRecognition> out;
    out.reserve(frames.size());
    for (const size_t c : classes.class_of) out.push_back(read[c]);
    return out;
}

}  // namespace match
