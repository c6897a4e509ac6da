// Where each program draws: the screen-layout numbers and colours
// of the results table, one specialisation per variant, so that every
// difference between sqmatch's and axmatch's screens is in this one header.
#pragma once

#include <array>
#include <cstdint>

#include "state/variant.h"

namespace match {

// Shared geometry: rows of 25 cells of 24 pixels.
inline constexpr int kCellPitch = 24;
inline constexpr int kCellsPerRow = 25;
inline constexpr double kGlyphGrid = 300.0;   // template grid units per cell side
inline constexpr double kSampleShrink = 5.0;  // frame pixels per screen pixel

// Progress bar and its colours.
inline constexpr int kProgressLeft = 0, kProgressRight = 100;
inline constexpr int kProgressTop = 450, kProgressBottom = 479;
inline constexpr int kProgressBackPattern = 9, kProgressBackColour = 4;
inline constexpr int kProgressFillPattern = 1, kProgressFillColour = 12;

// Template support points by the outcome of the density test.
inline constexpr int kFailedColour = 7;
inline constexpr int kPassedColour = 14;

// axmatch's separator line.
inline constexpr int kSeparatorY = 72;
inline constexpr int kSeparatorColour = 10;

template <class Variant>
struct Layout;

template <>
struct Layout<SingleScale> {
    static constexpr int kTemplateAreaTop = 360;  // cleared per frame, down to 479
    static constexpr int kSampleColour = 15;
    static constexpr int kFailedCellTop = 360;   // template strip of a failed template
    static constexpr int kPassedCellTop = 360;   // template strip of a passed template
    static constexpr int kOutlineCellTop = 360;  // the strip in which candidates are outlined
    static constexpr std::array<int, 3> kOutlineColour = {12, 12, 12};
    static constexpr bool kSetsLineStyle = true;
    // PATTERN: the candidate outlines' line patterns by place.
    static constexpr std::array<uint16_t, 3> kOutlinePattern = {0xFFFF, 0x5555, 0x1111};
    // Top of column n's sample plot: three rows of 96-pixel columns, no pages.
    static constexpr int64_t column_top(int64_t n) { return 96 * (n / kCellsPerRow); }
    // Columns shown whole: the fourth row reaches into the template strip.
    static constexpr int32_t kColumnsShown = 3 * kCellsPerRow;
};

template <>
struct Layout<PerAxis> {
    static constexpr int kTemplateAreaTop = 80;
    static constexpr int kSampleColour = 13;
    static constexpr int kFailedCellTop = 80;
    static constexpr int kPassedCellTop = 380;
    static constexpr int kOutlineCellTop = 380;
    static constexpr std::array<int, 2> kOutlineColour = {12, 11};
    static constexpr bool kSetsLineStyle = false;  // axmatch keeps the default solid line
    static constexpr std::array<uint16_t, 2> kOutlinePattern = {0xFFFF, 0xFFFF};
    // One row of columns per page.
    static constexpr int64_t column_top(int64_t) { return 0; }
    static constexpr int32_t kColumnsShown = 0;  // pages: every column is shown
};

static_assert(Layout<SingleScale>::kOutlineColour.size() == SingleScale::kCandidates);
static_assert(Layout<PerAxis>::kOutlineColour.size() == PerAxis::kCandidates);

// Left edge of frame column n.
constexpr int column_left(int64_t n) {
    return static_cast<int>(kCellPitch * (n % kCellsPerRow));
}

}  // namespace match
