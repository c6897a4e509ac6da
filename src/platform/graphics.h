// Our BGI-style raster layer: a 640 x 480 screen of palette indices 0..15
// with the operations the results table needs, an optional window that shows
// it, and PNG snapshots. Coordinates are screen pixels; nothing outside the
// screen is ever drawn.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace match {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

enum class DisplayBackend { automatic, window, none };

struct Viewport {
    int left = 0, top = 0, right = kScreenWidth - 1, bottom = kScreenHeight - 1;
};

class Window;  // the window backend, when one is open

struct Graphics {
    std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};  // row-major palette indices
    int result = 0;  // graphresult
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
inline constexpr int grNoWindow = -2;

// Starts the screen: cleared framebuffer, a window when the backend asks for one.
void initgraph(Graphics& g, DisplayBackend backend, const std::string& title);
int graphresult(const Graphics& g);
const char* grapherrormsg(int code);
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
void rectangle(Graphics& g, int left, int top, int right, int bottom);
void line(Graphics& g, int x1, int y1, int x2, int y2);
// A saved block; at most 25 x 25 pixels are ever copied.
struct ImageBlock {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};
void getimage(const Graphics& g, int left, int top, int right, int bottom, ImageBlock& block);
void putimage(Graphics& g, int left, int top, const ImageBlock& block, int op);

uint8_t getpixel(const Graphics& g, int x, int y);

}  // namespace match
