// The drawing steps of the results table: each program's, by its layout
// (display/layout.h), instantiated here for both variants, and those that
// are the same in both programs: the progress-bar segment, axmatch's
// separator and page clear. Positions are worked out in real or 64-bit
// arithmetic and truncated toward zero; what falls outside the screen is
// dropped.
#include "display/results_table.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "display/layout.h"

namespace match {

namespace {

// One pixel at an already truncated position given in real numbers; a
// position off the screen (or not a number) draws nothing.
void plot(Graphics& g, double x, double y, int colour) {
    if (!(x >= 0.0 && x < kScreenWidth && y >= 0.0 && y < kScreenHeight)) return;
    putpixel(g, static_cast<int>(x), static_cast<int>(y), colour);
}

// Screen coordinates beyond int's range are off the screen anyway.
int clamp_coordinate(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -(int64_t{1} << 20), int64_t{1} << 20));
}

// Top-left corner of template c's cell in a strip starting at strip_top.
void cell_corner(int c, int strip_top, int& left, int& top) {
    left = kCellPitch * (c % kCellsPerRow);
    top = strip_top + kCellPitch * (c / kCellsPerRow);
}

// Plots points 0 .. count - 1, point(i) giving (pos_x, pos_y), in template c's cell.
template <class Variant, class Point>
void plot_template(Graphics& g, int count, Point&& point, int c, bool accepted) {
    using L = Layout<Variant>;
    int left = 0, top = 0;
    cell_corner(c, accepted ? L::kPassedCellTop : L::kFailedCellTop, left, top);
    const int colour = accepted ? kPassedColour : kFailedColour;
    for (int i = 0; i < count; ++i) {
        const auto [pos_x, pos_y] = point(static_cast<size_t>(i));
        const double dx = std::trunc(pos_y / kGlyphGrid * kCellPitch);
        const double dy = std::trunc(pos_x / kGlyphGrid * kCellPitch);
        plot(g, left + dx, top + dy, colour);
    }
}

}  // namespace

template <class Variant>
void show_frame_start(Graphics& g, const FrameSamples& frame, int32_t ImageNo) {
    using L = Layout<Variant>;
    setviewport(g, 0, L::kTemplateAreaTop, kScreenWidth - 1, kScreenHeight - 1, 0);
    clearviewport(g);
    setviewport(g, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 0);

    const int64_t n = ImageNo;
    const double left = column_left(n);
    const double top = static_cast<double>(L::column_top(n));
    const double S0 = Variant::frame_scale_x(frame);
    const double S1 = Variant::frame_scale_y(frame);
    const size_t count = frame.input_data.size() / 2;
    for (size_t k = 0; k < count; ++k) {
        const double r = static_cast<double>(frame.input_data[2 * k]) * S0 + frame.image_center_x;
        const double q =
            static_cast<double>(frame.input_data[2 * k + 1]) * S1 + frame.image_center_y;
        plot(g, std::trunc(left + q / kSampleShrink), std::trunc(top + r / kSampleShrink),
             L::kSampleColour);
    }

    setfillstyle(g, kProgressBackPattern, kProgressBackColour);
    bar(g, kProgressLeft, kProgressTop, kProgressRight, kProgressBottom);
    setfillstyle(g, kProgressFillPattern, kProgressFillColour);
}

template <class Variant>
void show_template(Graphics& g, const TemplateFit& tmpl, int c, bool accepted) {
    const int count = std::min<int>(tmpl.char_pixel_no, static_cast<int>(tmpl.char_support.size()));
    plot_template<Variant>(
        g, count,
        [&](size_t i) {
            return std::pair{tmpl.char_support[i].pos_x, tmpl.char_support[i].pos_y};
        },
        c, accepted);
}

template <class Variant>
void show_template(Graphics& g, std::span<const std::pair<int16_t, int16_t>> points, int c,
                   bool accepted) {
    const int count = static_cast<int>(std::min<size_t>(points.size(), kMaxSupport));
    plot_template<Variant>(
        g, count, [&](size_t i) { return points[i]; }, c, accepted);
}

template <class Variant>
void show_candidates(Graphics& g, std::span<const int16_t> candidates, int32_t ImageNo) {
    using L = Layout<Variant>;
    const size_t places = std::min(candidates.size(), L::kOutlineColour.size());
    const int64_t n = ImageNo;
    const int dest_left = column_left(n);
    ImageBlock ImageBuf;
    for (size_t i = 0; i < places; ++i) {
        const int m = candidates[i];
        int left = 0, top = 0;
        cell_corner(m, L::kOutlineCellTop, left, top);
        setcolor(g, L::kOutlineColour[i]);
        if (L::kSetsLineStyle) setlinestyle(g, kUserBitLine, L::kOutlinePattern[i], 1);
        rectangle(g, left, top, left + kCellPitch, top + kCellPitch);
        getimage(g, left, top, left + kCellPitch, top + kCellPitch, ImageBuf);
        const int64_t dest_top = L::column_top(n) + kCellPitch * static_cast<int64_t>(i + 1);
        putimage(g, dest_left, clamp_coordinate(dest_top), ImageBuf, kCopyPut);
    }
}

void show_template_segment(Graphics& g, int c, int char_num) {
    if (char_num <= 0 || c < 0 || c >= char_num) return;
    const double N = char_num;
    const double from = std::trunc(static_cast<double>(c) / N * 100.0);
    const double to = std::trunc(static_cast<double>(c + 1) / N * 100.0);
    bar(g, static_cast<int>(from), kProgressTop, static_cast<int>(to), kProgressBottom);
}

void show_separator(Graphics& g) {
    setcolor(g, kSeparatorColour);
    line(g, 0, kSeparatorY, kScreenWidth - 1, kSeparatorY);
}

void show_page_clear(Graphics& g) {
    cleardevice(g);
    show_separator(g);
}

template void show_frame_start<SingleScale>(Graphics&, const FrameSamples&, int32_t);
template void show_frame_start<PerAxis>(Graphics&, const FrameSamples&, int32_t);
template void show_template<SingleScale>(Graphics&, const TemplateFit&, int, bool);
template void show_template<PerAxis>(Graphics&, const TemplateFit&, int, bool);
template void show_template<SingleScale>(Graphics&, std::span<const std::pair<int16_t, int16_t>>,
                                         int, bool);
template void show_template<PerAxis>(Graphics&, std::span<const std::pair<int16_t, int16_t>>, int,
                                     bool);
template void show_candidates<SingleScale>(Graphics&, std::span<const int16_t>, int32_t);
template void show_candidates<PerAxis>(Graphics&, std::span<const int16_t>, int32_t);

}  // namespace match
