// The inputs of a run as its command line names them: a file (an image or
// a PDF), "-" for one read from standard input, a folder for every image
// and PDF in it (by their names' endings, in name order), and @LIST for the
// paths listed one a line in the file LIST (a path there may name a folder;
// blank lines are passed over).
#pragma once

#include <string>
#include <vector>

#include "image/image_input.h"

namespace match {

// The name standard input goes by in messages and outputs.
inline constexpr const char* kStandardInputName = "-";

// Throws std::runtime_error naming the input when a folder or a list
// cannot be read, when "-" is named twice, or a list names a list.
std::vector<ImageInput> run_inputs(const std::vector<std::string>& named);

// Whether a file's name ends as an image's or a PDF's does (png, tif, tiff,
// jpg, jpeg, pnm, pbm, pgm, ppm, bmp, gif, webp, jp2, pdf; any case).
bool has_image_name(const std::string& path);

}  // namespace match
