// The names of a run's pages in its output folder, by one rule: an input's
// file name less its ending ("scan-12.png" is scan-12); where two inputs
// would share that name (one name in two folders, scan.png beside
// scan.tif), each takes its whole path as given instead, its folders joined
// by '_' ("a/scan.png" is a_scan.png). An input of more than one page
// (a PDF, a TIFF of several) numbers its pages: NAME-0001 on. A name that
// is still taken (the same file named twice) takes ~2, ~3, ... after it.
// Standard input is standard-input.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "image/image_input.h"

namespace match {

// The outputs a page can have in the folder, by the names --out-formats takes.
struct OutFormat {
    const char* name;    // "txt", "tsv", ...
    const char* ending;  // ".txt", ".tsv", ...
};
inline constexpr OutFormat kOutFormats[] = {
    {"txt", ".txt"},       {"tsv", ".tsv"}, {"tsv-words", ".words.tsv"}, {"hocr", ".hocr"},
    {"alto", ".alto.xml"}, {"pdf", ".pdf"}, {"report", ".json"}};
inline constexpr const char* kManifestEnding = ".manifest";

// The ending of a format by its name; nullptr when there is no such format.
const char* format_ending(const std::string& format);

// Every page's name, input by input (pages[i] of inputs[i]), none of whose
// files (each ending of `endings`, and the manifest) is another page's.
std::vector<std::vector<std::string>> page_names(std::span<const ImageInput> inputs,
                                                 std::span<const int> pages,
                                                 std::span<const std::string> endings);

}  // namespace match
