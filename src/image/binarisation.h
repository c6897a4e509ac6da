// Binarisation: a grey image of ink levels becomes a bitmap, cut at a fixed
// level or at Otsu's level (the cut that maximises the between-class
// variance of the image's histogram).
#pragma once

#include <string_view>

#include "image/raster.h"

namespace match {

struct Threshold {
    bool otsu = true;
    int level = 128;  // fixed cut: ink where the level is at least this (1..255)
};

// "otsu" or a level from 1 to 255; throws std::invalid_argument otherwise.
Threshold parse_threshold(std::string_view text);

// The level from which a pixel is ink. Where several cuts separate the
// histogram equally well, the middle one; an image of one level gives 128.
int otsu_level(const GrayImage& image);

Bitmap binarise(const GrayImage& image, const Threshold& t);

}  // namespace match
