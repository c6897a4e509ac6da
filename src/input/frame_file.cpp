/*
 * Fills the caller's buffer with one fread, complete or refused.
 */
#include "input/frame_file.h"

namespace match {

bool read_img(std::FILE* img_file, std::span<uint8_t> image) {
    return std::fread(image.data(), 1, image.size(), img_file) == image.size();
}

}  // namespace match
