// The glyph screen: a small convolutional network that reads a character's
// frame, shrunk to 32 x 32, and its place on the line (top and bottom
// against the baseline, width and height, in the line's cap height), and
// gives the probability of each character of the page set and of "not one
// character" (a fragment of a letter, or two letters run together). It was
// trained on glyphs of many faces framed as the reader frames them
// (training/train-glyph-screen), and is cheap next to a template fit: the
// reader uses it to choose which templates are worth fitting, and weighs
// its probabilities with the ranking's in a character's reading.
//
// Inference is plain loops over float weights in a fixed order, with no
// fused multiply-add (the build's -ffp-contract=off): the same result on
// every machine, instruction set and thread count. The file format (a
// versioned binary with its sizes, float32 weights and a digest) is in
// data/README.md; a file that does not hold what it says is refused with a
// message naming it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/raster.h"
#include "page/layout/char_geometry.h"

namespace match {

inline constexpr uint32_t kGlyphScreenVersion = 1;
inline constexpr char kGlyphScreenMagic[8] = {'G', 'L', 'Y', 'P', 'H', 'S', 'C', 'R'};
// The class that stands for "not one character" in the file's list (no
// character has code point 0).
inline constexpr char32_t kNotOneChar = 0;

// The place features: top and bottom against the baseline, columns and
// rows, the x-height, each in the line's cap height; a dot above; and
// whether the place is known at all (frames recognised without their line
// give zeros and 0 there, as the network saw a share of its training
// frames).
inline constexpr size_t kPlaceFeatures = 7;
using ScreenPlace = std::array<float, kPlaceFeatures>;

ScreenPlace screen_place(const CharPlace& place);
inline constexpr ScreenPlace kUnknownPlace{};

// One layer: a 3 x 3 convolution (padding 1) with ReLU and a 2 x 2 max
// pool, or a dense layer (with ReLU but for the last).
struct ScreenLayer {
    enum class Kind : uint32_t { conv = 1, dense = 2 };
    Kind kind = Kind::conv;
    uint32_t in = 0, out = 0;
    std::vector<float> weights;  // as the file holds them: conv [out][in][3][3]; dense [in][out]
    std::vector<float> bias;     // [out]
    std::vector<float> packed;   // the weights in the order the inference reads them
};

struct GlyphScreen {
    uint32_t side = 0;             // the input's side in pixels (the frame shrunk)
    std::vector<char32_t> labels;  // class k's character; kNotOneChar for not one
    std::vector<ScreenLayer> layers;
    std::string digest;  // of the file, as data/README.md names it

    size_t classes() const { return labels.size(); }
};

// Throws std::runtime_error with one line naming the path and the reason:
// a wrong magic or version, sizes out of bounds or not agreeing, a short
// or long file, a digest that does not match.
GlyphScreen read_glyph_screen(const std::string& path);

// The network's input: the 64 x 64 frame shrunk to side x side, each
// pixel the share of ink of its block (a frame of another size is scaled
// by nearest blocks).
std::vector<float> screen_input(const Bitmap& frame, uint32_t side);

// Work buffers, one per thread, so that a page's frames need no
// allocation each.
struct ScreenWorkspace {
    std::vector<float> padded, sum;
};

// The probability of each class (the softmax of the last layer, in double
// then rounded), in the order of screen.labels.
std::vector<float> screen_probabilities(const GlyphScreen& screen, const Bitmap& frame,
                                        const ScreenPlace& place, ScreenWorkspace& ws);

// The last layer's scores before the softmax (for the tests against the
// training's reference).
std::vector<float> screen_scores(const GlyphScreen& screen, const Bitmap& frame,
                                 const ScreenPlace& place, ScreenWorkspace& ws);

}  // namespace match
