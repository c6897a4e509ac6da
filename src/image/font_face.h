// A font file opened through FreeType: whether it has a character, the ink
// box of a glyph's outline in font units, and a glyph rendered as a grey
// image of coverage at a given scale (unhinted, so every size has the same
// shapes). Owns the FreeType library and face handles.
#pragma once

#include <memory>
#include <string>

#include "image/raster.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace match {

struct OutlineExtent {
    double rows = 0.0, cols = 0.0;  // height and width of the outline's box, font units
    bool empty() const { return rows <= 0.0 || cols <= 0.0; }
};

// A rendered glyph and where it sits against the pen: its left edge is
// left pixels right of the pen, its top row top pixels above the baseline.
struct GlyphImage {
    GrayImage coverage;
    int32_t left = 0, top = 0;
    double advance = 0.0;  // pixels the pen moves on
};

class FontFace {
  public:
    // Throws std::runtime_error naming the path and the reason.
    explicit FontFace(const std::string& path);

    const std::string& path() const { return path_; }
    bool has_char(char32_t c) const;
    int units_per_em() const;
    // Throws std::runtime_error when the glyph cannot be loaded.
    OutlineExtent extent(char32_t c) const;
    // The glyph at pixels_per_unit pixels per font unit, its coverage tight
    // around its ink (0 x 0 for a blank glyph).
    GlyphImage render(char32_t c, double pixels_per_unit) const;

  private:
    struct LibraryDone {
        void operator()(FT_LibraryRec_* lib) const;
    };
    struct FaceDone {
        void operator()(FT_FaceRec_* face) const;
    };
    std::string path_;
    std::unique_ptr<FT_LibraryRec_, LibraryDone> library_;
    std::unique_ptr<FT_FaceRec_, FaceDone> face_;
};

}  // namespace match
