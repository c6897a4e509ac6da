/*
 * Extracts samples pixel by pixel in two passes. measure_foreground gathers the centre sums and
 * the ink box in FrameSamples, then the scan given to take_samples_of walks that box and thins the
 * ink with an ExclusionMap. The box must be measured first, since it sets the scan's limits.
 */
#include "input/sample_extraction.h"

#include "input/exclusion_map.h"
#include "input/frame_file.h"
#include "input/sample_steps.h"

namespace match {
namespace {

// First pass: centre sums, count and box of the foreground. Returns the
// foreground count (it may exceed kMaxInkPixels: the caller refuses such
// frames).
int32_t measure_foreground(const FrameGeometry& geo, std::span<const uint8_t> image,
                           FrameSamples& f) {
    start_foreground(geo, f);
    int32_t count = 0;
    for (int32_t i = 0; i < geo.image_v; ++i) {
        for (int32_t j = 0; j < geo.image_h; ++j) {
            if (!pixel_set(image, geo.image_w, i, j)) continue;
            add_foreground_pixel(f, i, j);
            ++count;
        }
    }
    return count;
}

}  // namespace

template <class Variant>
int32_t generate_pattern(const FrameGeometry& geo, std::span<const uint8_t> image,
                         FrameSamples& f) {
    const int32_t ink = measure_foreground(geo, image, f);
    return take_samples_of<Variant>(ink, f, [&](auto&& add) {
        // Created inside the scan, so a frame without ink or with too much never allocates it.
        ExclusionMap taken(geo);
        for (int32_t i = f.image_min_x; i <= f.image_max_x; ++i) {
            for (int32_t j = f.image_min_y; j <= f.image_max_y; ++j) {
                // The ink test comes first and spares blank pixels the window's 120 probes.
                if (!pixel_set(image, geo.image_w, i, j) || taken.any_near(i, j)) continue;
                add(i, j);
                // Only accepted pixels exclude others: a one-row stroke over columns 0 to 12 gives
                // samples at 0, 6 and 12.
                taken.mark(i, j);
            }
        }
    });
}

template int32_t generate_pattern<SingleScale>(const FrameGeometry&, std::span<const uint8_t>,
                                               FrameSamples&);
template int32_t generate_pattern<PerAxis>(const FrameGeometry&, std::span<const uint8_t>,
                                           FrameSamples&);

}  // namespace match
