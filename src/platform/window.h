// The window that shows the screen, and what the driver does with it:
// refresh it (paced), title it, and take the keys typed into it. Everything
// here is a cheap no-op when the screen has no window (--display=none, no
// display reachable, or a build without SDL2).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace match {

// One open window. The SDL2 backend (platform/sdl/) is the real one; tests
// may derive their own.
class Window {
  public:
    virtual ~Window() = default;
    // Handles what happened to the window since the last call: keys typed,
    // the close button, exposure. Never blocks.
    virtual void poll() = 0;
    // Shows the framebuffer, scaled by scale() with nearest neighbours.
    virtual void show(const Graphics& g) = 0;
    virtual void set_title(const std::string& title) = 0;
    // Keys typed into the window; closing the window reads as Escape, then
    // as a key that is always waiting.
    virtual KeySource& keys() = 0;
    // Whole factor from the 640 x 480 screen to the window's pixels.
    virtual int scale() const = 0;

    // Pacing of refresh_screen: when the framebuffer last reached the window.
    std::chrono::steady_clock::time_point last_show{};
    bool shown = false;
};

// Unforced refreshes reach the window at most this often.
inline constexpr std::chrono::milliseconds kRefreshInterval{30};

// Pushes the framebuffer to the window when kRefreshInterval has passed
// since the last push; always handles the window's events.
void refresh_screen(Graphics& g);
// Pushes the framebuffer now (before a key wait, after a frame).
void refresh_screen_now(Graphics& g);
// Sets the window's title (program name and frame index); kept in g.title.
void set_window_title(Graphics& g, const std::string& title);
// The keys of the window, for Keyboard::set_source; nullptr without a window.
// Valid until closegraph(g): clear the keyboard's source before that.
KeySource* window_key_source(Graphics& g);

// Backend hooks used by initgraph.
struct WindowOpening {
    std::shared_ptr<Window> window;  // null when it could not be opened
    std::string error;               // then: why
};
// True when this build has the SDL2 backend.
bool window_backend_built();
// True when DISPLAY or WAYLAND_DISPLAY is set (and not empty).
bool display_variable_set();
// Opens a window of 640k x 480k for the largest whole k that fits the
// desktop (at least 1), titled `title`.
WindowOpening open_window(const std::string& title);

}  // namespace match
