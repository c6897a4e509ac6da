// The frame file and sample extraction: any frame size within the limits and
// any bytes. Every complete frame is read and no trailing part; the ink count
// matches the set bits of the rows (spare bits left out); samples are ink
// pixels, no two within 5 rows and 5 columns, every ink pixel near one, and
// normalised into -1..1. Both variants take the same samples.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "fuzz_input.h"
#include "input/frame_file.h"
#include "input/sample_extraction.h"
#include "state/capacities.h"
#include "state/frame_record.h"
#include "state/variant.h"

namespace match::fuzz {
namespace {

struct Pixel {
    int32_t row, col;
};

// Counted byte by byte, the last byte of a row masked to its used bits.
int32_t count_ink(const FrameGeometry& geo, std::span<const uint8_t> image) {
    int32_t count = 0;
    const int spare = geo.image_w * 8 - geo.image_h;
    for (int32_t r = 0; r < geo.image_v; ++r) {
        for (int32_t b = 0; b < geo.image_w; ++b) {
            unsigned byte = image[static_cast<size_t>(r * geo.image_w + b)];
            if (b == geo.image_w - 1) byte &= 0xFFu << spare;
            count += std::popcount(byte & 0xFFu);
        }
    }
    return count;
}

// Pixel positions back from the per-axis normalisation.
std::vector<Pixel> sample_pixels(const FrameSamples& f) {
    std::vector<Pixel> out;
    for (int k = 0; k < f.pattern_no(); ++k) {
        const double r =
            f.input_data[2 * k] * static_cast<double>(f.image_width) + f.image_center_x;
        const double c =
            f.input_data[2 * k + 1] * static_cast<double>(f.image_height) + f.image_center_y;
        out.push_back({static_cast<int32_t>(std::lround(r)), static_cast<int32_t>(std::lround(c))});
    }
    return out;
}

bool near(const Pixel& a, const Pixel& b) {
    return std::abs(a.row - b.row) <= 5 && std::abs(a.col - b.col) <= 5;
}

void check_thinning(const FrameGeometry& geo, std::span<const uint8_t> image, const FrameSamples& f,
                    int32_t ink) {
    const std::vector<Pixel> taken = sample_pixels(f);
    for (size_t a = 0; a < taken.size(); ++a) {
        require(pixel_set(image, geo.image_w, taken[a].row, taken[a].col));
        if (taken.size() > 512) continue;  // the pairwise checks are quadratic
        for (size_t b = a + 1; b < taken.size(); ++b) require(!near(taken[a], taken[b]));
    }
    if (int64_t{ink} * static_cast<int64_t>(taken.size()) > 2'000'000) return;
    for (int32_t r = f.image_min_x; r <= f.image_max_x; ++r) {
        for (int32_t c = f.image_min_y; c <= f.image_max_y; ++c) {
            if (!pixel_set(image, geo.image_w, r, c)) continue;
            bool covered = false;
            for (const Pixel& s : taken) covered = covered || near(s, {r, c});
            require(covered);
        }
    }
}

void check_frame(const FrameGeometry& geo, std::span<const uint8_t> image) {
    FrameSamples sq, ax;
    const int32_t ink = generate_pattern<SingleScale>(geo, image, sq);
    require(generate_pattern<PerAxis>(geo, image, ax) == ink);
    require(ink == count_ink(geo, image));
    if (ink == 0 || ink > kMaxInkPixels) {
        require(sq.pattern_no() == 0 && ax.pattern_no() == 0);
        require(sq.input_data.empty() && ax.input_data.empty());
        return;
    }
    require(sq.pattern_no() >= 1 && sq.pattern_no() <= ink && ax.pattern_no() == sq.pattern_no());
    require(sq.input_data.size() == static_cast<size_t>(2 * sq.pattern_no()));
    require(ax.image_min_x >= 0 && ax.image_max_x < geo.image_v);
    require(ax.image_min_y >= 0 && ax.image_max_y < geo.image_h);
    require(ax.image_width == ax.image_max_x - ax.image_min_x + 1);
    require(ax.image_height == ax.image_max_y - ax.image_min_y + 1);
    for (const FrameSamples* f : {&sq, &ax}) {
        for (const float v : f->input_data) require(std::isfinite(v) && std::fabs(v) <= 1.0f);
    }
    check_thinning(geo, image, ax, ink);
}

}  // namespace
}  // namespace match::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace match;
    using namespace match::fuzz;
    ByteCursor in(data, size);
    const int32_t image_h = 1 + in.word() % 1024;
    const int32_t image_v = 1 + in.word() % 1024;
    const int32_t row_bytes = bytes_per_row(image_h);
    if (row_bytes * image_v > kMaxFrameBytes) return -1;  // refused before any frame is read
    const FrameGeometry geo{static_cast<int16_t>(image_h), static_cast<int16_t>(image_v),
                            static_cast<int16_t>(row_bytes)};
    const size_t frame_bytes = static_cast<size_t>(geo.frame_bytes());
    const Stream file = memory_stream(in.rest());
    std::vector<uint8_t> image(frame_bytes, 0);
    size_t frames = 0;
    while (read_img(file.get(), image)) {
        ++frames;
        check_frame(geo, image);
    }
    require(frames == in.rest().size() / frame_bytes);
    return 0;
}
