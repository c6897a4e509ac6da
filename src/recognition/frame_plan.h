// A frame's plan, made once per frame by plan_frame: its samples, the
// templates that pass the density test (the ones that are fitted, and the
// only ones that draw random numbers) and the generator state of the first
// of them. Fit k starts at fit_start(start, pattern_no, k), so the fitted
// templates of a frame, and the frames of a file, can be scored anywhere and
// in any order and still give the serial run's results.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fitting/fitting_schedule.h"
#include "input/fast_sample_extraction.h"
#include "input/sample_extraction.h"
#include "input/support_file.h"
#include "input/template_loading.h"
#include "recognition/fit_path.h"
#include "state/capacities.h"
#include "state/frame_record.h"
#include "state/lcg.h"
#include "state/messages.h"
#include "state/stop.h"

namespace match {

struct FramePlan {
    int64_t frame = 0;  // index in the file, frames without ink counted
    FrameSamples samples;
    std::vector<int16_t> fitted;  // templates that pass the density test, in template order
    Lcg start;                    // at the first fitted template

    // Draws the whole frame takes: where the next frame's generator starts.
    uint64_t draws() const { return draws_per_fit(samples.pattern_no()) * fitted.size(); }
    // Where fit k (the template fitted[k]) starts.
    Lcg start_of(size_t k) const { return fit_start(start, samples.pattern_no(), k); }
};

// Samples of a frame on either path; the foreground count, as generate_pattern.
template <class Variant>
int32_t extract_samples(FitPath path, const FrameGeometry& geo, std::span<const uint8_t> image,
                        FrameSamples& f) {
    return path == FitPath::fast ? fast_generate_pattern<Variant>(geo, image, f)
                                 : generate_pattern<Variant>(geo, image, f);
}

// The stop of a frame beyond the ink limit; none for any other frame.
inline std::optional<RunStop> ink_limit_stop(int64_t frame_index, int32_t ink) {
    if (ink <= kMaxInkPixels) return std::nullopt;
    return failure(msg::too_much_ink(frame_index, ink, kMaxInkPixels));
}

// Takes the samples of frame `frame` from its bytes; the stop of a frame
// beyond the ink limit, none for any other.
template <class Variant>
std::optional<RunStop> take_samples(FitPath path, const FrameGeometry& geo,
                                    std::span<const uint8_t> image, int64_t frame,
                                    FrameSamples& f) {
    return ink_limit_stop(frame, extract_samples<Variant>(path, geo, image, f));
}

// The templates that pass the density test, in template order. The list
// ends at a record that cannot be loaded, since the run stops there.
template <class Variant>
std::vector<int16_t> fitted_templates(const FrameSamples& f,
                                      std::span<const TemplateRecord> records) {
    std::vector<int16_t> fitted;
    for (size_t c = 0; c < records.size(); ++c) {
        if (records[c].count > kMaxSupport) break;  // refused by read_template_points
        if (passes_density_test<Variant>(density_rate(records[c].count, f.pattern_no())))
            fitted.push_back(static_cast<int16_t>(c));
    }
    return fitted;
}

// The plan of frame `frame` of the file, whose samples are taken already;
// start is the generator state the frame begins at.
template <class Variant>
FramePlan plan_frame(int64_t frame, FrameSamples samples, std::span<const TemplateRecord> records,
                     Lcg start) {
    FramePlan plan;
    plan.frame = frame;
    plan.samples = std::move(samples);
    plan.fitted = fitted_templates<Variant>(plan.samples, records);
    plan.start = start;
    return plan;
}

}  // namespace match
