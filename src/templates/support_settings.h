// The settings a support file is made with, as mksupport's command line
// gives them, and the labelled frames (--against) that the spacing is
// calibrated on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "input/char_names.h"
#include "templates/spacing_calibration.h"
#include "templates/support_points.h"
#include "templates/template_building.h"

namespace match::mksupport {

struct Settings {
    std::string font, output, chars{kDefaultChars}, frame = "64x64", preview;
    std::string placement = "set";
    std::string calibrate;  // empty: each for a font, one for examples
    std::vector<std::string> against, examples;
    int32_t example = 1;
    int32_t frame_margin = 2;
    int32_t glyph_size = kGlyphGrid - 2 * kGridMargin;
    double spacing = 0.0;  // 0: calibrated
    double ratio = 2.0;    // the calibration's target median
    double prune = kDefaultPrune;
};

// Frames of the --against files whose label is one of the characters.
struct AgainstFrames {
    std::vector<LabelledSamples> frames;
    size_t unlabelled = 0;
};

}  // namespace match::mksupport
