// The two programs' differences, one policy type each: how an extent becomes
// a scale, the density bounds, how many candidates are shown and how frames
// are paced. Everything else is shared code instantiated with one of these.
#pragma once

#include <algorithm>
#include <cstdint>

#include "state/frame_record.h"
#include "state/template_record.h"

namespace match {

// sqmatch: one scale for both axes, the larger extent.
struct SingleScale {
    static constexpr const char* kProgram = "sqmatch";
    static constexpr float kMinDensity = 1.0f;
    static constexpr float kMaxDensity = 3.0f;
    static constexpr int kCandidates = 3;
    static constexpr bool kWaitEveryFrame = false;  // one key wait at the end

    static void set_frame_scale(FrameSamples& f) {
        f.image_dim = std::max(f.image_width, f.image_height);
    }
    static double frame_scale_x(const FrameSamples& f) { return f.image_dim; }
    static double frame_scale_y(const FrameSamples& f) { return f.image_dim; }

    static void set_char_scale(TemplateFit& t) {
        t.char_dim = std::max(t.char_width, t.char_height);
    }
    static int16_t char_scale_x(const TemplateFit& t) { return t.char_dim; }
    static int16_t char_scale_y(const TemplateFit& t) { return t.char_dim; }
};

// axmatch: each axis by its own extent.
struct PerAxis {
    static constexpr const char* kProgram = "axmatch";
    static constexpr float kMinDensity = 0.5f;
    static constexpr float kMaxDensity = 4.5f;
    static constexpr int kCandidates = 2;
    static constexpr bool kWaitEveryFrame = true;  // a key after every frame, pages of 25

    static void set_frame_scale(FrameSamples&) {}
    static double frame_scale_x(const FrameSamples& f) { return f.image_width; }
    static double frame_scale_y(const FrameSamples& f) { return f.image_height; }

    static void set_char_scale(TemplateFit&) {}
    static int16_t char_scale_x(const TemplateFit& t) { return t.char_width; }
    static int16_t char_scale_y(const TemplateFit& t) { return t.char_height; }
};

}  // namespace match
