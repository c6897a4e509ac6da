/*
 * Turns a frame's bytes into samples and decides which templates are to be fitted to them.
 * take_samples runs the extraction on the chosen path and converts an ink count beyond the limit
 * into a stop. plan_frame then takes over the samples, lists the templates whose density rate
 * passes and stores the generator state. The functions share no state: the caller carries the
 * samples, and any stop, from one step to the next.
 */
#include "recognition/frame_plan.h"

#include <utility>

#include "input/fast_sample_extraction.h"
#include "input/sample_extraction.h"
#include "input/template_loading.h"
#include "state/capacities.h"
#include "state/messages.h"

namespace match {
namespace {

// The stop of a frame beyond the ink limit; none for any other frame.
std::optional<RunStop> ink_limit_stop(int64_t frame_index, int32_t ink) {
    // A count equal to kMaxInkPixels still passes; the first one refused is one higher.
    if (ink <= kMaxInkPixels) return std::nullopt;
    return failure(msg::too_much_ink(frame_index, ink, kMaxInkPixels));
}

}  // namespace

template <class Variant>
int32_t extract_samples(FitPath path, const FrameGeometry& geo, std::span<const uint8_t> image,
                        FrameSamples& f) {
    return path == FitPath::fast ? fast_generate_pattern<Variant>(geo, image, f)
                                 : generate_pattern<Variant>(geo, image, f);
}

template <class Variant>
std::optional<RunStop> take_samples(FitPath path, const FrameGeometry& geo,
                                    std::span<const uint8_t> image, int64_t frame,
                                    FrameSamples& f) {
    // The extraction has to run first, as it yields the ink count, so f has been handed to it even
    // when a stop comes back.
    return ink_limit_stop(frame, extract_samples<Variant>(path, geo, image, f));
}

template <class Variant>
std::vector<int16_t> fitted_templates(const FrameSamples& f,
                                      std::span<const TemplateRecord> records) {
    std::vector<int16_t> fitted;
    for (size_t c = 0; c < records.size(); ++c) {
        // Ends the list instead of skipping the record: with counts fine, fine, too large, fine it
        // can hold 0 and 1 but not 3. The ascending order matters too, because collect_templates
        // walks the list with a single cursor.
        if (records[c].count > kMaxSupport) break;  // refused by read_template_points
        if (passes_density_test<Variant>(density_rate(records[c].count, f.pattern_no())))
            fitted.push_back(static_cast<int16_t>(c));
    }
    return fitted;
}

template <class Variant>
FramePlan plan_frame(int64_t frame, FrameSamples samples, std::span<const TemplateRecord> records,
                     Lcg start) {
    FramePlan plan;
    plan.frame = frame;
    plan.samples = std::move(samples);
    // Reads plan.samples, since the samples argument has been moved from by now.
    plan.fitted = fitted_templates<Variant>(plan.samples, records);
    plan.start = start;
    return plan;
}

// The bodies are visible in this file alone, so a further variant needs its own line here for each
// function, or its callers fail to link.
template int32_t extract_samples<SingleScale>(FitPath, const FrameGeometry&,
                                              std::span<const uint8_t>, FrameSamples&);
template int32_t extract_samples<PerAxis>(FitPath, const FrameGeometry&, std::span<const uint8_t>,
                                          FrameSamples&);
template std::optional<RunStop> take_samples<SingleScale>(FitPath, const FrameGeometry&,
                                                          std::span<const uint8_t>, int64_t,
                                                          FrameSamples&);
template std::optional<RunStop> take_samples<PerAxis>(FitPath, const FrameGeometry&,
                                                      std::span<const uint8_t>, int64_t,
                                                      FrameSamples&);
template std::vector<int16_t> fitted_templates<SingleScale>(const FrameSamples&,
                                                            std::span<const TemplateRecord>);
template std::vector<int16_t> fitted_templates<PerAxis>(const FrameSamples&,
                                                        std::span<const TemplateRecord>);
template FramePlan plan_frame<SingleScale>(int64_t, FrameSamples, std::span<const TemplateRecord>,
                                           Lcg);
template FramePlan plan_frame<PerAxis>(int64_t, FrameSamples, std::span<const TemplateRecord>, Lcg);

}  // namespace match
