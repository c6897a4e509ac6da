// The drawing operations over the framebuffer. Every pixel goes through
// set(), which drops pixels outside the screen, so callers may pass any
// coordinates.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/graphics.h"

namespace match {
namespace {

// Takes 64-bit values so that a sum beyond the range of int can be tested before it is narrowed.
bool on_screen(int64_t x, int64_t y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// Row-major: (3, 2) is 2 * 640 + 3 = 1283. The point must be on the screen.
size_t index_of(int64_t x, int64_t y) {
    return static_cast<size_t>(y * kScreenWidth + x);
}

void set(Graphics& g, int64_t x, int64_t y, int colour) {
    if (on_screen(x, y)) g.pixels[index_of(x, y)] = static_cast<uint8_t>(colour & 0x0F);
}

// Fills the screen part of [left, right] x [top, bottom] (already ordered).
template <class PixelColour>
void fill(Graphics& g, int left, int top, int right, int bottom, PixelColour colour_at) {
    // Clamping the box once replaces a test per pixel, and colour_at sees only screen coordinates.
    // A box wholly outside leaves an empty range: left = 700 gives x0 = 700 and x1 = 639.
    const int x0 = std::max(left, 0), x1 = std::min(right, kScreenWidth - 1);
    const int y0 = std::max(top, 0), y1 = std::min(bottom, kScreenHeight - 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) g.pixels[index_of(x, y)] = colour_at(x, y);
    }
}

// Repeats every 16 pixels from the top bit down: pixel 0 reads bit 15, pixel 17 reads bit 14. i
// must not be negative.
bool pattern_bit(uint16_t pattern, int64_t i) {
    return ((pattern >> (15 - i % 16)) & 1u) != 0;
}

}  // namespace

void setviewport(Graphics& g, int left, int top, int right, int bottom, int /*clip*/) {
    g.view = Viewport{left, top, right, bottom};
}

void clearviewport(Graphics& g) {
    // A viewport may reach past the screen, since fill clamps it; one with left > right clears
    // nothing.
    fill(g, g.view.left, g.view.top, g.view.right, g.view.bottom,
         [](int, int) { return uint8_t{0}; });
}

void cleardevice(Graphics& g) {
    g.pixels.fill(0);
}

void putpixel(Graphics& g, int x, int y, int colour) {
    set(g, x, y, colour);
}

uint8_t getpixel(const Graphics& g, int x, int y) {
    return on_screen(x, y) ? g.pixels[index_of(x, y)] : uint8_t{0};
}

void setfillstyle(Graphics& g, int pattern, int colour) {
    g.fill_pattern = pattern;
    g.fill_colour = colour & 0x0F;
}

void bar(Graphics& g, int left, int top, int right, int bottom) {
    // fill expects ordered edges and would draw nothing for reversed ones.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const auto colour = static_cast<uint8_t>(g.fill_colour & 0x0F);
    switch (g.fill_pattern) {
        case kEmptyFill:
            fill(g, left, top, right, bottom, [](int, int) { return uint8_t{0}; });
            break;
        case kInterleaveFill:
            fill(g, left, top, right, bottom, [colour](int x, int y) {
                // Row 0 is 0xCC, so x = 0 and 1 take the colour and 2 and 3 take 0; row 1 is the
                // reverse. The pattern is tied to the screen, not to the bar, so neighbouring bars
                // join without a seam.
                const bool on = ((kInterleave[static_cast<size_t>(y % 8)] >> (7 - x % 8)) & 1) != 0;
                return on ? colour : uint8_t{0};
            });
            break;
        default:
            fill(g, left, top, right, bottom, [colour](int, int) { return colour; });
            break;
    }
}

void setcolor(Graphics& g, int colour) {
    g.colour = colour & 0x0F;
}

void setlinestyle(Graphics& g, int style, uint16_t pattern, int /*thickness*/) {
    // All bits set makes line() draw solid through the same bit test.
    g.line_pattern = style == kUserBitLine ? pattern : uint16_t{0xFFFF};
}

void line(Graphics& g, int x1, int y1, int x2, int y2) {
    // Wholly beyond one edge: nothing to draw.
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= kScreenWidth && x2 >= kScreenWidth) ||
        (y1 >= kScreenHeight && y2 >= kScreenHeight)) {
        return;
    }
    // Widened before subtracting, as the distance between two int coordinates can overflow int.
    const int64_t dx = std::llabs(int64_t{x2} - x1), dy = std::llabs(int64_t{y2} - y1);
    const int64_t sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    const uint16_t pattern = g.line_pattern;
    // A single point lands here too, as a horizontal line with n = 0: one pixel, using pattern bit
    // 15.
    if (dy == 0 || dx == 0) {
        // Axis-parallel: walk only the visible pixels, keeping their index i.
        const bool horizontal = dy == 0;
        const int64_t start = horizontal ? x1 : y1, step = horizontal ? sx : sy;
        const int64_t n = horizontal ? dx : dy, limit = horizontal ? kScreenWidth : kScreenHeight;
        int64_t i0 = 0, i1 = n;
        if (step > 0) {
            // From start = -20 the first visible index is 20, so the dashes fall where they would
            // if the hidden pixels had been walked.
            i0 = std::max<int64_t>(i0, -start);
            i1 = std::min<int64_t>(i1, limit - 1 - start);
        } else {
            // Walking down from start = 700, index 61 lands on 639, the last visible column, and
            // index 700 on column 0.
            i0 = std::max<int64_t>(i0, start - (limit - 1));
            i1 = std::min<int64_t>(i1, start);
        }
        for (int64_t i = i0; i <= i1; ++i) {
            if (!pattern_bit(pattern, i)) continue;
            const int64_t p = start + step * i;
            if (horizontal) {
                set(g, p, y1, g.colour);
            } else {
                set(g, x1, p, g.colour);
            }
        }
        return;
    }
    // err weighs the two axes against each other. From (0, 0) to (3, 1) it starts at 2 and the
    // pixels are (0, 0), (1, 0), (2, 1), (3, 1). Pixels off the screen are still walked, which
    // keeps both the slope and the pattern index right.
    int64_t x = x1, y = y1, err = dx - dy;
    const int64_t n = std::max(dx, dy);
    for (int64_t i = 0; i <= n; ++i) {
        if (pattern_bit(pattern, i)) set(g, x, y, g.colour);
        // Taken once, before either step, so that both tests judge the same error; a diagonal move
        // passes both.
        const int64_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

void rectangle(Graphics& g, int left, int top, int right, int bottom) {
    line(g, left, top, right, top);
    line(g, left, bottom, right, bottom);
    line(g, left, top, left, bottom);
    line(g, right, top, right, bottom);
}

void getimage(const Graphics& g, int left, int top, int right, int bottom, ImageBlock& block) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Both edges are included: columns 10 to 34 make a width of 25.
    block.width = right - left + 1;
    block.height = bottom - top + 1;
    block.pixels.assign(static_cast<size_t>(block.width) * static_cast<size_t>(block.height), 0);
    for (int y = 0; y < block.height; ++y) {
        for (int x = 0; x < block.width; ++x) {
            block.pixels[static_cast<size_t>(y) * static_cast<size_t>(block.width) +
                         static_cast<size_t>(x)] = getpixel(g, left + x, top + y);
        }
    }
}

void putimage(Graphics& g, int left, int top, const ImageBlock& block, int op) {
    for (int y = 0; y < block.height; ++y) {
        for (int x = 0; x < block.width; ++x) {
            const int64_t sx = int64_t{left} + x, sy = int64_t{top} + y;
            // Skipping keeps block and screen aligned: with left = -2, columns 0 and 1 are dropped
            // and column 2 lands on screen column 0.
            if (!on_screen(sx, sy)) continue;
            uint8_t& dst = g.pixels[index_of(sx, sy)];
            const uint8_t src =
                block.pixels[static_cast<size_t>(y) * static_cast<size_t>(block.width) +
                             static_cast<size_t>(x)];
            switch (op) {
                case kXorPut:
                    // Putting the same block twice restores the screen: 12 ^ 5 is 9, and 9 ^ 5 is
                    // 12 again.
                    dst = static_cast<uint8_t>((dst ^ src) & 0x0F);
                    break;
                case kOrPut:
                    dst = static_cast<uint8_t>((dst | src) & 0x0F);
                    break;
                case kAndPut:
                    // Needs no mask: AND cannot set a bit that dst lacks, and dst is already
                    // within 0..15.
                    dst = static_cast<uint8_t>(dst & src);
                    break;
                case kNotPut:
                    // The mask drops the high bits that ~ sets: 5 becomes 10.
                    dst = static_cast<uint8_t>(~src & 0x0F);
                    break;
                default:
                    dst = src;
                    break;
            }
        }
    }
}

}  // namespace match
