/*
 * Rebuilds part of a template set from examples found on the page. Examples are grouped by
 * character, a typical frame is picked for each group, and its skeleton is given support points at
 * a spacing calibrated over all the chosen characters together. A new record replaces the base
 * record at the same index, so chars and records must stay parallel throughout. Characters that
 * drop out at a step keep their base template.
 */
#include "page/reading/page_adaptation.h"

#include <algorithm>
#include <map>

#include "page/reading/reading_params.h"
#include "templates/density_check.h"
#include "templates/example_glyphs.h"
#include "templates/spacing_calibration.h"
#include "templates/support_points.h"
#include "templates/template_building.h"

namespace match {
namespace {

// What one template is made from: the medoid frame cropped to its ink, and the positive sample
// counts of the character's examples.
struct Chosen {
    char32_t ch = 0;
    Bitmap glyph;                  // the first example, trimmed
    std::vector<int32_t> samples;  // of every example
};

// Frames of unequal size are compared over the shorter length only; the surplus pixels are not
// counted.
int64_t differing_pixels(const Bitmap& a, const Bitmap& b) {
    int64_t n = 0;
    for (size_t i = 0; i < a.ink.size() && i < b.ink.size(); ++i) n += a.ink[i] != b.ink[i] ? 1 : 0;
    return n;
}

// The example nearest all the others (by pixels that differ, frames being
// centred alike) of the first kCompared: a misread example seldom is.
const Bitmap& medoid(const std::vector<const PageExample*>& list) {
    // The list must not be empty, as an element is returned in any case; the caller's minimum
    // count sees to that. The cost grows with the square of n: 12 examples take 144 comparisons.
    const size_t n = std::min(list.size(), kCompared.value);
    size_t best = 0;
    int64_t best_sum = -1;
    for (size_t i = 0; i < n; ++i) {
        int64_t sum = 0;
        for (size_t j = 0; j < n; ++j) sum += differing_pixels(list[i]->frame, list[j]->frame);
        // A negative best_sum means none yet; on equal sums the earlier example stays.
        if (best_sum < 0 || sum < best_sum) {
            best = i;
            best_sum = sum;
        }
    }
    return list[best]->frame;
}

std::vector<Chosen> choose_examples(const PageTemplates& base,
                                    std::span<const PageExample> examples) {
    // Characters outside the base set are dropped here, which is why the later lookup of their
    // index succeeds. The map also makes the output order follow the character code, not the order
    // of the examples.
    std::map<char32_t, std::vector<const PageExample*>> by_char;
    for (const PageExample& e : examples)
        if (std::find(base.chars.begin(), base.chars.end(), e.ch) != base.chars.end())
            by_char[e.ch].push_back(&e);
    std::vector<Chosen> out;
    for (const auto& [ch, list] : by_char) {
        if (list.size() < kMinExamples.value) continue;
        const Bitmap& typical = medoid(list);
        const Box ink = ink_box(typical);
        if (ink.empty()) continue;
        Chosen c{ch, crop(typical, ink), {}};
        // Counts come from every example, also those past the medoid's limit, and from the
        // uncropped frames.
        for (const PageExample* e : list)
            if (const int32_t n = sample_count(e->frame); n > 0) c.samples.push_back(n);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace

AdaptedTemplates adapted_templates(const PageTemplates& base,
                                   std::span<const PageExample> examples) {
    AdaptedTemplates out;
    out.set.path = base.path;
    out.set.chars = base.chars;
    // A copy, so the base library stays as it was.
    std::vector<TemplateRecord> records(base.library->records().begin(),
                                        base.library->records().end());
    const std::vector<Chosen> chosen = choose_examples(base, examples);
    if (!chosen.empty()) {
        std::vector<const Bitmap*> glyphs;
        glyphs.reserve(chosen.size());
        for (const Chosen& c : chosen) glyphs.push_back(&c.glyph);
        const FrameBox grid{kGlyphGrid, kGlyphGrid, kGridMargin};
        // drawn, layouts and chosen share one index, and each sample is labelled with it.
        const std::vector<Bitmap> drawn = glyphs_in_box(glyphs, grid, ScaleMode::set);
        std::vector<SkeletonLayout> layouts;
        std::vector<LabelledSamples> frames;
        for (size_t i = 0; i < chosen.size(); ++i) {
            layouts.push_back(skeleton_layout(glyph_skeleton(drawn[i], kDefaultPrune)));
            for (int32_t n : chosen[i].samples) frames.push_back({i, n});
        }
        const double spacing = calibrate_spacing(layouts, frames, kTargetRatio.value).spacing;
        for (size_t i = 0; i < chosen.size(); ++i) {
            const SupportPlacement p = place_within_limit(layouts[i], spacing);
            // Without points, or without two near enough to be neighbours, the base record stays
            // and replaced is not raised.
            if (p.points.empty() || !has_close_pair(p.points, kNeighbourReach)) continue;
            TemplateRecord rec;
            rec.count = static_cast<int16_t>(p.points.size());
            for (const GridPoint& g : p.points)
                rec.points.emplace_back(static_cast<int16_t>(g.row),
                                        static_cast<int16_t>(g.column));
            const auto at = std::find(out.set.chars.begin(), out.set.chars.end(), chosen[i].ch);
            records[size_t(at - out.set.chars.begin())] = std::move(rec);
            ++out.replaced;
        }
    }
    // Built even when nothing was chosen, so the returned set is complete, with replaced at 0.
    out.set.library = std::make_unique<TemplateLibrary>(std::move(records));
    return out;
}

}  // namespace match
