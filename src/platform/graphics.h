// Our BGI-style raster layer: a 640 x 480 screen of palette indices 0..15
// with the operations the results table needs, an optional window that shows
// it, and PNG snapshots. Coordinates are screen pixels, absolute (the
// viewport only bounds clearviewport); nothing outside the screen is ever
// drawn. The window and the snapshots live in platform/window.h and
// platform/png_snapshot.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace match {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kColours = 16;

// The standard 16-colour EGA/VGA palette, 0xRRGGBB by index.
inline constexpr std::array<uint32_t, kColours> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Fill styles of setfillstyle that draw as themselves; any other pattern
// number fills solid.
inline constexpr int kEmptyFill = 0;       // background colour
inline constexpr int kSolidFill = 1;       // the fill colour
inline constexpr int kInterleaveFill = 9;  // kInterleave: fill colour where a bit is set, else 0

// Fill pattern 9, one byte per row (y mod 8), leftmost pixel (x mod 8 = 0) in the top bit.
inline constexpr std::array<uint8_t, 8> kInterleave = {0xCC, 0x33, 0xCC, 0x33,
                                                       0xCC, 0x33, 0xCC, 0x33};

// Line styles of setlinestyle: solid, or the caller's 16-bit pattern, whose
// top bit is the first pixel of a segment. Other styles draw solid.
inline constexpr int kSolidLine = 0;
inline constexpr int kUserBitLine = 4;

// putimage operations.
inline constexpr int kCopyPut = 0;
inline constexpr int kXorPut = 1;
inline constexpr int kOrPut = 2;
inline constexpr int kAndPut = 3;
inline constexpr int kNotPut = 4;

enum class DisplayBackend { automatic, window, none };

struct Viewport {
    int left = 0, top = 0, right = kScreenWidth - 1, bottom = kScreenHeight - 1;
};

class Window;  // the window backend, when one is open (platform/window.h)

struct Graphics {
    std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};  // row-major palette indices
    int result = 0;                                              // graphresult
    Viewport view;
    int fill_pattern = 1;  // 1 solid, 9 interleave
    int fill_colour = 15;
    int colour = 15;
    uint16_t line_pattern = 0xFFFF;  // solid by default
    std::shared_ptr<Window> window;
    std::string title;
};

// Error codes of initgraph.
inline constexpr int grOk = 0;
inline constexpr int grNoWindow = -2;         // --display=window: no window could be opened
inline constexpr int grNoWindowBackend = -3;  // --display=window in a build without SDL2

// Starts the screen: cleared framebuffer, default styles (colour 15, solid
// fill in 15, solid line), and a window as the backend asks:
//   none      off-screen only;
//   window    a window, or result grNoWindow / grNoWindowBackend;
//   automatic a window when one was built and DISPLAY or WAYLAND_DISPLAY is
//             set and it opens, else off-screen, never an error.
void initgraph(Graphics& g, DisplayBackend backend, const std::string& title);
int graphresult(const Graphics& g);
// The text for a code of graphresult; for grNoWindow it names the reason the
// last window could not be opened.
const char* grapherrormsg(int code);
// Closes the window, if any; the framebuffer stays readable (for snapshots).
void closegraph(Graphics& g);

// Drawing (graphics_drawing.cpp).
void setviewport(Graphics& g, int left, int top, int right, int bottom, int clip);
void clearviewport(Graphics& g);
void cleardevice(Graphics& g);
void putpixel(Graphics& g, int x, int y, int colour);
void setfillstyle(Graphics& g, int pattern, int colour);
void bar(Graphics& g, int left, int top, int right, int bottom);
void setcolor(Graphics& g, int colour);
void setlinestyle(Graphics& g, int style, uint16_t pattern, int thickness);
// Sides in this order, each a line with its own pattern start: top l->r at
// y = t, bottom l->r at y = b, left t->b at x = l, right t->b at x = r.
void rectangle(Graphics& g, int left, int top, int right, int bottom);
// Bresenham from (x1, y1) to (x2, y2), both included; pixel i from the start
// is set when bit 15 - i mod 16 of the line pattern is 1, else left untouched.
void line(Graphics& g, int x1, int y1, int x2, int y2);
// A saved block; at most 25 x 25 pixels are ever copied. Pixels of the block
// that lie outside the screen are saved as 0.
struct ImageBlock {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // row-major palette indices
};
void getimage(const Graphics& g, int left, int top, int right, int bottom, ImageBlock& block);
void putimage(Graphics& g, int left, int top, const ImageBlock& block, int op);

// The palette index at (x, y); 0 outside the screen.
uint8_t getpixel(const Graphics& g, int x, int y);

}  // namespace match
