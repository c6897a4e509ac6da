// A frame's plan, made once per frame by plan_frame: its samples, the
// templates that pass the density test (the ones that are fitted, and the
// only ones that draw random numbers) and the generator state of the first
// of them. Fit k starts at fit_start(start, pattern_no, k), so the fitted
// templates of a frame, and the frames of a file, can be scored anywhere and
// in any order and still give the serial run's results. The bodies are in
// frame_plan.cpp, instantiated there for both variants.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fitting/fitting_schedule.h"
#include "input/support_file.h"
#include "recognition/fit_path.h"
#include "state/frame_record.h"
#include "state/lcg.h"
#include "state/stop.h"
#include "state/variant.h"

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
                        FrameSamples& f);

// Takes the samples of frame `frame` from its bytes; the stop of a frame
// beyond the ink limit, none for any other.
template <class Variant>
std::optional<RunStop> take_samples(FitPath path, const FrameGeometry& geo,
                                    std::span<const uint8_t> image, int64_t frame, FrameSamples& f);

// The templates that pass the density test, in template order. The list
// ends at a record that cannot be loaded, since the run stops there.
template <class Variant>
std::vector<int16_t> fitted_templates(const FrameSamples& f,
                                      std::span<const TemplateRecord> records);

// The plan of frame `frame` of the file, whose samples are taken already;
// start is the generator state the frame begins at.
template <class Variant>
FramePlan plan_frame(int64_t frame, FrameSamples samples, std::span<const TemplateRecord> records,
                     Lcg start);

extern template int32_t extract_samples<SingleScale>(FitPath, const FrameGeometry&,
                                                     std::span<const uint8_t>, FrameSamples&);
extern template int32_t extract_samples<PerAxis>(FitPath, const FrameGeometry&,
                                                 std::span<const uint8_t>, FrameSamples&);
extern template std::optional<RunStop> take_samples<SingleScale>(FitPath, const FrameGeometry&,
                                                                 std::span<const uint8_t>, int64_t,
                                                                 FrameSamples&);
extern template std::optional<RunStop> take_samples<PerAxis>(FitPath, const FrameGeometry&,
                                                             std::span<const uint8_t>, int64_t,
                                                             FrameSamples&);
extern template std::vector<int16_t> fitted_templates<SingleScale>(const FrameSamples&,
                                                                   std::span<const TemplateRecord>);
extern template std::vector<int16_t> fitted_templates<PerAxis>(const FrameSamples&,
                                                               std::span<const TemplateRecord>);
extern template FramePlan plan_frame<SingleScale>(int64_t, FrameSamples,
                                                  std::span<const TemplateRecord>, Lcg);
extern template FramePlan plan_frame<PerAxis>(int64_t, FrameSamples,
                                              std::span<const TemplateRecord>, Lcg);

}  // namespace match
