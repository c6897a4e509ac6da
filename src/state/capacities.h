// Fixed table sizes of the working state. Readers refuse input that would
// exceed them, so inner loops never test them.
#pragma once

namespace match {

inline constexpr int kMaxTemplates = 62;       // rows of the energy and rank tables
inline constexpr int kMaxSupport = 300;        // support points per template
inline constexpr int kMaxEnergyValues = 1200;  // values in one measure's list (4 per point)
inline constexpr int kCriteria = 9;            // energy criteria per template
inline constexpr int kMaxFrameBytes = 32767;   // bytes of one packed frame
inline constexpr int kMaxInkPixels = 8191;     // foreground pixels of one frame
inline constexpr int kMaxDimension = 32767;    // image_h, image_v and template extents

// Energy of every criterion of a template that failed the density test.
inline constexpr float kRejectedEnergy = 10000.0f;

}  // namespace match
