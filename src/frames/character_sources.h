// Where mkframes gets its characters: one image per character, images of
// lines or pages of text cut into characters, or text rendered from a font;
// and how the characters are scaled into frames, all by one factor (their
// sizes relative to each other kept) or each to fill its frame.
#pragma once

#include <string>
#include <vector>

#include "frames/segmentation.h"
#include "image/binarisation.h"
#include "image/font_face.h"
#include "image/glyph_scaling.h"

namespace match {

struct SourceCharacter {
    Bitmap glyph;              // trimmed to its ink
    char32_t label;            // kUnknownLabel when not known
    std::string origin;        // for messages: "a.png" or "page.png character 7"
    bool starts_line = false;  // cut from a page: the first character of a line of text
};

struct ImageSettings {
    Threshold threshold;
    bool light_ink = false;
};

// The label of a one-character image: its file name's stem when that is a
// single character, or its first character when a '-' or '_' follows it
// (A-2.png, g_07.pgm: several examples of one character); otherwise unknown.
char32_t label_from_file_name(const std::string& path);

// Each image is one character (all its ink). Throws for an image without ink.
std::vector<SourceCharacter> characters_from_images(const std::vector<std::string>& paths,
                                                    const ImageSettings& settings);

// Each image is cut into characters, in reading order. Throws for an image
// without characters.
std::vector<SourceCharacter> characters_from_pages(const std::vector<std::string>& paths,
                                                   const ImageSettings& settings,
                                                   const SegmentOptions& segment);

std::vector<Bitmap> frames_from_sources(const std::vector<SourceCharacter>& sources,
                                        const FrameBox& box, ScaleMode mode);

// The characters of text (blanks skipped) drawn straight at the frame size.
std::vector<Bitmap> frames_from_text(const FontFace& font, const std::vector<char32_t>& chars,
                                     const FrameBox& box, const Threshold& threshold,
                                     ScaleMode mode);

}  // namespace match
