// A page's manifest in the output folder: what its outputs were made from
// (the input's name, page, size and modification time, a digest of the
// run's settings) and each output file with its size and digest, closed
// by a digest of all the lines before it. It is written last, once every
// output of the page is in place, so a page is complete only when its
// manifest is whole and every word of it still holds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace match {

// What a page's outputs are made from.
struct PageStamp {
    std::string input;  // as the outputs name it
    int page = 0;       // within the input, from 0
    uint64_t size = 0;
    int64_t mtime_ns = 0;
    std::string settings;  // digest of the run's settings (settings_digest.h)
};

// The stamp of a file's page now; none when the file cannot be looked at.
std::optional<PageStamp> stamp_of(const std::string& path, int page, const std::string& settings);

struct OutputRecord {
    std::string file;  // its name in the folder
    uint64_t size = 0;
    std::string digest;
};

std::string manifest_text(const PageStamp& stamp, std::span<const OutputRecord> outputs);

// Whether the manifest's text is whole, says what `stamp` says, names
// exactly the files `files` (in that order) and each of them in `dir` holds
// the bytes it records.
bool manifest_current(const std::string& text, const PageStamp& stamp, const std::string& dir,
                      std::span<const std::string> files);

}  // namespace match
