/*
 * Folds bytes one at a time into a running 64-bit value, so data added in blocks digests the same
 * as data added whole.
 */
#include "page/run/content_digest.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace match {

void ContentDigest::add(std::string_view bytes) {
    uint64_t h = h_;
    for (const char c : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended into the high bits.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    h_ = h;
}

void ContentDigest::add_field(std::string_view value) {
    // "ab" then "c" goes in as 2:ab1:c, "a" then "bc" as 1:a2:bc.
    add(std::to_string(value.size()));
    add(":");
    add(value);
}

std::string ContentDigest::hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h_));
    return text;
}

std::string digest_hex(std::string_view bytes) {
    ContentDigest d;
    d.add(bytes);
    return d.hex();
}

std::optional<std::string> file_digest_hex(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    ContentDigest d;
    std::vector<char> block(size_t{1} << 16);
    // The last, short block fails the read but still has a count, so it is added too.
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
        d.add({block.data(), static_cast<size_t>(in.gcount())});
    if (in.bad()) return std::nullopt;
    return d.hex();
}

}  // namespace match
