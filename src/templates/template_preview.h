// A picture of templates for checking them by eye: per character its glyph
// in light grey, the skeleton in dark grey and the support points as red
// dots, at half the glyph grid's size, in rows of 16.
#pragma once

#include <span>
#include <vector>

#include "image/png_writing.h"
#include "image/raster.h"
#include "templates/support_points.h"

namespace match {

struct TemplatePicture {
    const Bitmap* glyph;
    const Bitmap* skeleton;
    const std::vector<GridPoint>* points;
};

RgbImage template_preview(std::span<const TemplatePicture> templates);

}  // namespace match
