/*
 * Recognises frames while fitting as few of them as it can. With classes on, frames of the same
 * shape class and nearly the same place form a group, its first frame alone is recognised, and the
 * result is copied to the whole group. With classes off, each frame is fitted by itself. Either
 * way the output has one entry per input frame, in input order.
 */
#include "page/reading/pass_context.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "page/reading/shape_classes.h"

namespace match {
namespace {

using PlaceKey = std::array<int, kPlaceFeatures>;

// Rounds each place value to tenths so that near places compare equal: 0.26 and 0.34 both give 3,
// while 0.36 gives 4.
PlaceKey place_key(const ScreenPlace& place) {
    PlaceKey key{};
    for (size_t k = 0; k < kPlaceFeatures; ++k) key[k] = int(std::lround(double(place[k]) * 10.0));
    return key;
}

void tally(const PassContext& ctx, const std::vector<CharRecognition>& fitted) {
    // Counting is optional: a null counter turns it off.
    if (ctx.fits == nullptr) return;
    for (const CharRecognition& r : fitted) *ctx.fits += size_t(r.fits);
}

}  // namespace

std::vector<CharRecognition> recognise(const PassContext& ctx,
                                       std::span<const Bitmap* const> frames,
                                       std::span<const ScreenPlace> places) {
    return recognise(ctx, ctx.templates, frames, true, places);
}

std::vector<CharRecognition> recognise(const PassContext& ctx, const PageTemplates& set,
                                       std::span<const Bitmap* const> frames, bool release,
                                       std::span<const ScreenPlace> places) {
    if (!ctx.settings.classes) {
        std::vector<CharRecognition> out =
            recognise_frames(frames, set, ctx.settings.weights, ctx.pool, release, places);
        tally(ctx, out);
        return out;
    }
    const ShapeClasses classes = shape_classes(frames, ctx.settings.class_match);
    // A class's members at places apart (in tenths of the cap height) are
    // read apart: the glyph screen reads the place with the shape.
    std::map<std::pair<size_t, PlaceKey>, size_t> group_of;
    // leader holds the first frame of each group, and group the number of each frame's group.
    // Frames of classes 0, 1, 0 without places give leader {0, 1} and group {0, 1, 0}.
    std::vector<size_t> leader, group(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        // places is either empty, when the class alone decides, or holds one entry per frame.
        const PlaceKey key = places.empty() ? PlaceKey{} : place_key(places[i]);
        // leader.size() is the number a new group would get; for a known key the stored number is
        // kept.
        const auto [at, added] = group_of.try_emplace({classes.class_of[i], key}, leader.size());
        if (added) leader.push_back(i);
        group[i] = at->second;
    }
    std::vector<const Bitmap*> leaders;
    std::vector<ScreenPlace> leader_places;
    leaders.reserve(leader.size());
    for (const size_t f : leader) {
        leaders.push_back(frames[f]);
        if (!places.empty()) leader_places.push_back(places[f]);
    }
    const std::vector<CharRecognition> read =
        recognise_frames(leaders, set, ctx.settings.weights, ctx.pool, release, leader_places);
    // Counts the fits of the leaders alone, not of the copies.
    tally(ctx, read);
    std::vector<CharRecognition> out;
    out.reserve(frames.size());
    // Copied, not moved, since several frames may share one reading.
    for (const size_t g : group) out.push_back(read[g]);
    return out;
}

}  // namespace match
