// Digests that tell whether bytes are the same as before: 64-bit FNV-1a,
// written as 16 hex digits. They guard against damage and stale files
// (a page's outputs against its manifest, a run's settings), not against
// anyone who means to forge them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace match {

class ContentDigest {
  public:
    void add(std::string_view bytes);
    // A value as a field of its own: its length first, so that fields
    // cannot run into each other.
    void add_field(std::string_view value);
    uint64_t value() const { return h_; }
    std::string hex() const;

  private:
    uint64_t h_ = 0xcbf29ce484222325ULL;
};

std::string digest_hex(std::string_view bytes);

// The digest of a file's bytes; none when it cannot be read.
std::optional<std::string> file_digest_hex(const std::string& path);

}  // namespace match
