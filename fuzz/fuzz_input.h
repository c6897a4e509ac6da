// Helpers shared by the harnesses: a cursor that takes small numbers off the
// front of the fuzzer's bytes, and an in-memory stream over the rest, so the
// readers see exactly what a file would give them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

namespace match::fuzz {

class ByteCursor {
  public:
    ByteCursor(const uint8_t* data, size_t size) : rest_(data, size) {}

    // The next byte; 0 once the bytes have run out.
    uint8_t byte() {
        if (rest_.empty()) return 0;
        const uint8_t b = rest_.front();
        rest_ = rest_.subspan(1);
        return b;
    }
    // The next little-endian 16-bit word.
    uint16_t word() {
        const uint16_t lo = byte();
        return static_cast<uint16_t>(lo | (byte() << 8));
    }
    // Up to n bytes, fewer when the input is shorter.
    std::span<const uint8_t> take(size_t n) {
        const size_t k = n < rest_.size() ? n : rest_.size();
        const auto out = rest_.first(k);
        rest_ = rest_.subspan(k);
        return out;
    }
    std::span<const uint8_t> rest() const { return rest_; }

  private:
    std::span<const uint8_t> rest_;
};

struct StreamCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

// A read-only stream over bytes that outlive it.
inline Stream memory_stream(std::span<const uint8_t> bytes) {
    // fmemopen never writes through a stream opened for reading.
    void* buf = const_cast<uint8_t*>(bytes.data());
    static uint8_t empty = 0;
    Stream s(fmemopen(bytes.empty() ? &empty : buf, bytes.size(), "rb"));
    if (!s) std::abort();
    return s;
}

// A finding in the harness's own checks: libFuzzer reports the abort.
inline void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace match::fuzz
