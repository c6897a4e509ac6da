/*
 * Builds a TemplateSet by one of two routes, from a font or from labelled examples. Both fill
 * chars and glyphs first and then call thin_all, which reads the two by a shared index and appends
 * skeletons and layouts in the same order. Each route then measures its characters at the frame
 * size, filling own_samples with one count per template and own_frames with the pairs used for
 * calibration.
 */
#include "templates/template_set.h"

#include <cstdio>
#include <stdexcept>

#include "image/glyph_set.h"
#include "input/char_names.h"
#include "templates/density_check.h"

namespace match {
namespace {

FrameBox grid_box(const TemplateOptions& o) {
    // The space left is split evenly between the two sides: a glyph_size of 296 gives 2, and 200
    // gives 50.
    return {kGlyphGrid, kGlyphGrid, (kGlyphGrid - o.glyph_size) / 2};
}

void thin_all(TemplateSet& t, const TemplateOptions& o) {
    for (size_t i = 0; i < t.glyphs.size(); ++i) {
        // Checked before thinning, because a blank glyph would yield an empty skeleton with
        // nowhere to place support points.
        if (ink_box(t.glyphs[i]).empty())
            throw std::runtime_error(describe_char(t.chars[i]) + " has no ink in the glyph grid");
        t.skeletons.push_back(glyph_skeleton(t.glyphs[i], o.prune));
        t.layouts.push_back(skeleton_layout(t.skeletons.back()));
    }
}

bool is_frame_of(const Bitmap& b, const FrameBox& box) {
    return b.rows == box.rows && b.cols == box.cols;
}

}  // namespace

TemplateSet templates_from_font(const FontFace& font, std::vector<char32_t> chars,
                                const TemplateOptions& options, const FrameBox& frame_box) {
    TemplateSet t;
    t.chars = std::move(chars);
    const FrameBox grid = grid_box(options);
    t.glyphs = render_glyphs(font, t.chars, grid, Threshold{false, 128}, options.placement);
    thin_all(t, options);
    for (const Bitmap& f : render_glyph_set(font, t.chars, frame_box, Threshold{})) {
        // own_samples.size() is this glyph's template number only until the next line appends to
        // it, so the two pushes must stay in this order.
        t.own_frames.push_back({t.own_samples.size(), sample_count(f)});
        t.own_samples.push_back(t.own_frames.back().samples);
    }
    std::printf("glyph grid at %.1f units per em; frames at %.1f pixels per em\n",
                glyph_set_scale(font, t.chars, grid) * font.units_per_em(),
                glyph_set_scale(font, t.chars, frame_box) * font.units_per_em());
    return t;
}

TemplateSet templates_from_examples(const std::vector<Example>& examples,
                                    std::vector<char32_t> chars, const TemplateOptions& options,
                                    const FrameBox& frame_box) {
    TemplateSet t;
    t.chars = std::move(chars);
    const auto by_char = examples_by_char(examples, t.chars);

    // These pointers refer into the caller's examples, which must stay in place until the function
    // returns.
    std::vector<const Bitmap*> chosen, drawn;  // drawn: examples not already frames
    std::vector<const Example*> chosen_examples;
    for (size_t i = 0; i < t.chars.size(); ++i) {
        const auto& all = by_char[i];
        // With 3 examples and options.example 5, k is 2, the last one, and the note below is
        // printed. Both numbers must be at least 1, or the unsigned subtraction wraps round.
        const size_t k = std::min(all.size(), size_t(options.example)) - 1;
        if (k + 1 < size_t(options.example))
            std::fprintf(stderr, "mksupport: note: %s has %zu examples; the last is taken\n",
                         describe_char(t.chars[i]).c_str(), all.size());
        chosen.push_back(&all[k]->glyph);
        chosen_examples.push_back(all[k]);
        for (const Example* e : all)
            if (!is_frame_of(e->frame, frame_box)) drawn.push_back(&e->glyph);
    }
    t.glyphs = glyphs_in_box(chosen, grid_box(options), options.placement);
    thin_all(t, options);

    // Samples of every example at the frame size, in the order of drawn.
    std::vector<Bitmap> at_frame_size;
    // All of them go through one call so that they share one scale factor.
    if (!drawn.empty()) at_frame_size = glyphs_in_box(drawn, frame_box, ScaleMode::set);
    size_t next = 0;
    t.own_samples.assign(t.chars.size(), 0);
    for (size_t i = 0; i < t.chars.size(); ++i) {
        // This walk must visit the examples in the order that filled drawn, with the same
        // is_frame_of test, because next is the only link between an example and its bitmap in
        // at_frame_size.
        for (const Example* e : by_char[i]) {
            const Bitmap& frame =
                is_frame_of(e->frame, frame_box) ? e->frame : at_frame_size[next++];
            const int32_t samples = sample_count(frame);
            // A frame without samples would break the minimum of 1 that LabelledSamples asks for;
            // if it is the chosen example, own_samples keeps its 0.
            if (samples == 0) continue;
            t.own_frames.push_back({i, samples});
            // Comparing addresses finds the very example the template was made from, even if
            // another one looks the same.
            if (e == chosen_examples[i]) t.own_samples[i] = samples;
        }
    }
    std::printf(
        "%zu examples of %zu characters; example %d of each (or its last) made large by "
        "%s into the glyph grid\n",
        examples.size(), t.chars.size(), options.example,
        options.placement == ScaleMode::set ? "one factor" : "a factor for each");
    return t;
}

}  // namespace match
