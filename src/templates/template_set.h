// The glyphs a support file is made from, drawn into the glyph grid and
// thinned: a font's glyphs of a character list, or one chosen example of
// each character from labelled examples. With them, the samples the
// programs would take from each character at the frame size, which the
// spacing is calibrated on when no other frames are given.
#pragma once

#include <span>
#include <vector>

#include "image/font_face.h"
#include "image/glyph_scaling.h"
#include "templates/example_glyphs.h"
#include "templates/spacing_calibration.h"
#include "templates/support_points.h"
#include "templates/template_building.h"

namespace match {

struct TemplateOptions {
    ScaleMode placement = ScaleMode::set;               // in the glyph grid
    int32_t glyph_size = kGlyphGrid - 2 * kGridMargin;  // grid units the glyphs are drawn in
    double prune = kDefaultPrune;
    int32_t example = 1;  // which example of each character (1: the first)
};

struct TemplateSet {
    std::vector<char32_t> chars;
    std::vector<Bitmap> glyphs, skeletons;  // in the glyph grid
    std::vector<SkeletonLayout> layouts;
    std::vector<int32_t> own_samples;  // of each template's glyph at the frame size
    // Every frame of the characters' own that the set was made from: the
    // font's glyphs at the frame size, or all the examples of each character.
    std::vector<LabelledSamples> own_frames;
};

TemplateSet templates_from_font(const FontFace& font, std::vector<char32_t> chars,
                                const TemplateOptions& options, const FrameBox& frame_box);

// Examples that came as frames of the frame box's size count as they are;
// the others are drawn into it at one scale, as mkframes draws images.
// Throws std::runtime_error for a character without an example or an
// example that leaves no ink.
TemplateSet templates_from_examples(const std::vector<Example>& examples,
                                    std::vector<char32_t> chars, const TemplateOptions& options,
                                    const FrameBox& frame_box);

}  // namespace match
