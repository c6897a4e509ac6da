// Writes a frames file for the throughput script: N grid-like 64 x 64
// frames (a few full-width rows and columns of ink and a diagonal stroke,
// placed by a seeded generator), like the speed conformance frame, so that
// most of the speed templates pass the density test.
//   bench_frames OUT N [SEED]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "state/lcg.h"

namespace {

constexpr int kSide = 64;
constexpr int kRowBytes = kSide / 8;

struct Frame {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kRowBytes * kSide, 0);
    void set(int r, int c) {
        if (r < 0 || r >= kSide || c < 0 || c >= kSide) return;
        bytes[static_cast<size_t>(r * kRowBytes + c / 8)] |= static_cast<uint8_t>(0x80u >> (c % 8));
    }
};

Frame grid_frame(match::Lcg& rng) {
    Frame f;
    const int margin = 2 + rng.draw() % 6;
    const int rows = 3 + rng.draw() % 3, cols = 3 + rng.draw() % 3;
    for (int k = 0; k < rows; ++k) {
        const int r = margin + rng.draw() % (kSide - 2 * margin);
        for (int c = margin; c < kSide - margin; ++c) f.set(r, c);
    }
    for (int k = 0; k < cols; ++k) {
        const int c = margin + rng.draw() % (kSide - 2 * margin);
        for (int r = margin; r < kSide - margin; ++r) f.set(r, c);
    }
    const int r0 = rng.draw() % kSide, slope = rng.draw() % 2 == 0 ? 1 : -1;
    for (int c = 0; c < kSide; ++c) f.set(r0 + slope * c / 2, c);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT N [SEED]\n", argv[0]);
        return 2;
    }
    const long n = std::atol(argv[2]);
    match::Lcg rng{argc > 3 ? static_cast<uint32_t>(std::atol(argv[3])) : 1u};
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    for (long i = 0; i < n; ++i) {
        const Frame f = grid_frame(rng);
        std::fwrite(f.bytes.data(), 1, f.bytes.size(), out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
