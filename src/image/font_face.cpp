/*
 * Opens one font file and answers for its characters: extent measures an outline in font units,
 * and render draws it at a given scale. Each load overwrites the face's single glyph slot, and
 * render also changes the face's size, so these const methods share mutable state and one FontFace
 * must not serve two threads at once. What they return is copied out of the slot.
 */
#include "image/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "input/char_names.h"

namespace match {
namespace {

std::string reason(FT_Error err) {
    // FT_Error_String gives null unless FreeType was built with its error texts, so some codes are
    // worded here.
    if (const char* text = FT_Error_String(err)) return text;
    switch (err) {
        case FT_Err_Cannot_Open_Resource:
            return "cannot open the file";
        case FT_Err_Unknown_File_Format:
            return "not a font format FreeType reads";
        case FT_Err_Invalid_File_Format:
            return "a broken font file";
        case FT_Err_Out_Of_Memory:
            return "out of memory";
        default:
            return "FreeType error " + std::to_string(err);
    }
}

void check_readable(const std::string& path) {
    // Opened beforehand for the sake of errno, whose text can tell a missing file from a denied
    // permission, which FreeType's error code does not.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        throw std::runtime_error("cannot open font " + path + ": " + std::strerror(errno));
    std::fclose(f);
}

}  // namespace

void FontFace::LibraryDone::operator()(FT_LibraryRec_* lib) const {
    FT_Done_FreeType(lib);
}
void FontFace::FaceDone::operator()(FT_FaceRec_* face) const {
    // Must run before FT_Done_FreeType, which destroys the library's remaining faces; face_ is
    // declared after library_ and so is destroyed first.
    FT_Done_Face(face);
}

FontFace::FontFace(const std::string& path) : path_(path) {
    check_readable(path);
    FT_Library lib = nullptr;
    if (const FT_Error err = FT_Init_FreeType(&lib))
        throw std::runtime_error("cannot start FreeType: " + reason(err));
    library_.reset(lib);
    FT_Face face = nullptr;
    if (const FT_Error err = FT_New_Face(lib, path.c_str(), 0, &face))
        throw std::runtime_error("cannot read font " + path + ": " + reason(err));
    face_.reset(face);
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        throw std::runtime_error("font " + path + " has no outlines (bitmap fonts are not taken)");
}

int FontFace::units_per_em() const {
    return face_->units_per_EM;
}

bool FontFace::has_char(char32_t c) const {
    return FT_Get_Char_Index(face_.get(), c) != 0;
}

OutlineExtent FontFace::extent(char32_t c) const {
    FT_Face face = face_.get();
    // A character the font lacks has index 0, which stands for the font's missing-glyph shape and
    // need not fail to load; has_char tells the two apart.
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (const FT_Error err = FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP))
        throw std::runtime_error("cannot load " + describe_char(c) + " from font " + path_ + ": " +
                                 reason(err));
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0)
        return {};
    FT_BBox box;
    FT_Outline_Get_BBox(&face->glyph->outline, &box);
    return {double(box.yMax - box.yMin), double(box.xMax - box.xMin)};
}

GlyphImage FontFace::render(char32_t c, double pixels_per_unit) const {
    FT_Face face = face_.get();
    const double pixels_per_em = pixels_per_unit * face->units_per_EM;
    // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel: 0.03 pixels per
    // unit with 1000 units per em is 30 pixels, passed as 1920.
    const auto size = static_cast<FT_F26Dot6>(std::lround(pixels_per_em * 64.0));
    if (const FT_Error err = FT_Set_Char_Size(face, 0, size, 72, 72))
        throw std::runtime_error("cannot scale font " + path_ + ": " + reason(err));
    const FT_UInt index = FT_Get_Char_Index(face, c);
    const FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
    if (const FT_Error err = FT_Load_Glyph(face, index, flags))
        throw std::runtime_error("cannot render " + describe_char(c) + " from font " + path_ +
                                 ": " + reason(err));
    const FT_Bitmap& bm = face->glyph->bitmap;
    GlyphImage glyph{GrayImage(static_cast<int32_t>(bm.rows), static_cast<int32_t>(bm.width)),
                     face->glyph->bitmap_left, face->glyph->bitmap_top,
                     static_cast<double>(face->glyph->advance.x) / 64.0};
    GrayImage& out = glyph.coverage;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
    // Scales coverage to 0..255: with 256 greys the divisor is 255 and values stay as they are.
    const int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
    for (int32_t r = 0; r < out.rows; ++r) {
        // Rows lie pitch bytes apart, which can be more than the width.
        const unsigned char* row = bm.buffer + std::ptrdiff_t(r) * bm.pitch;
        for (int32_t col = 0; col < out.cols; ++col)
            out.level[size_t(r) * size_t(out.cols) + size_t(col)] =
                static_cast<uint8_t>(row[col] * 255 / levels);
    }
    return glyph;
}

}  // namespace match
