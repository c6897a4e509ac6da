// Templates from examples: labelled bitmaps of characters (frames, scans,
// drawings) in the place of a font's glyphs. The examples of each character
// of a list are gathered, one of them is chosen, and the chosen ones are
// drawn into the glyph grid as a font's glyphs are: one factor for all (the
// sizes relative to each other kept) or each filling the grid, smoothly, so
// that the skeleton of a small example made large follows its strokes and
// not the steps of its pixels.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "frames/character_sources.h"
#include "image/glyph_scaling.h"
#include "image/raster.h"
#include "state/frame_record.h"

namespace match {

struct Example {
    Bitmap glyph;  // trimmed to its ink
    char32_t label = 0;
    std::string origin;  // for messages: "a.frames frame 7", "hand/A-2.png"
    Bitmap frame;        // the example as it came, when it came as a frame; else empty
};

// The frames of a frames file with its labels file (FRAMES.labels); frames
// without ink and frames labelled '?' are left out. Throws
// std::runtime_error naming the file when the labels do not match the
// frames.
std::vector<Example> examples_from_frames(const std::string& path, const FrameGeometry& geo);

// For each character of chars, its examples in the order given. Throws
// std::runtime_error naming the first character without an example.
std::vector<std::vector<const Example*>> examples_by_char(const std::vector<Example>& examples,
                                                          std::span<const char32_t> chars);

// Every image file of the folder (in name order) as one example, labelled
// by its file name; files of unknown label are left out. Throws
// std::runtime_error naming the folder when it holds no labelled image.
std::vector<Example> examples_from_folder(const std::string& folder, const ImageSettings& settings);

}  // namespace match
