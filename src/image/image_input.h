// An input that pages are read from: a file named on the command line or by
// a library's caller, or the bytes of one in memory (standard input, an
// encoded buffer). What the file holds is told by its first bytes: a PDF,
// or an image that Leptonica decodes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace match {

struct ImageInput {
    std::string name;                                   // the file, or what the bytes are called
    std::shared_ptr<const std::vector<uint8_t>> bytes;  // none: the file `name` is read
};

ImageInput file_input(std::string path);
ImageInput bytes_input(std::string name, std::vector<uint8_t> bytes);

// Whether the input begins as a PDF does ("%PDF-"). Throws
// std::runtime_error naming the file when it cannot be opened.
bool is_pdf(const ImageInput& input);

// The whole input. Throws std::runtime_error naming the file when it cannot
// be read.
std::vector<uint8_t> input_bytes(const ImageInput& input);

}  // namespace match
