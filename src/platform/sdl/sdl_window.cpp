// The SDL2 window backend: a window of 640k x 480k pixels for the largest
// whole k that fits the desktop, showing the framebuffer with nearest
// neighbours through the window surface (no GPU needed), and the keys typed
// into it as key codes like those of the terminal. Built only when CMake
// finds SDL2 (MATCH_HAVE_WINDOW); SDL2 itself is loaded with the first
// window (sdl_library.h).
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/foreign_allocations.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_library.h"
#include "platform/window.h"

namespace match {
namespace {

class SdlWindow final : public Window, public KeySource {
  public:
    static WindowOpening open(const std::string& title);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void poll() override {
        [[maybe_unused]] const ForeignAllocations foreign;
        SDL_Event e;
        while (sdl().PollEvent(&e) != 0) handle(e);
    }
    void show(const Graphics& g) override;
    void set_title(const std::string& title) override {
        [[maybe_unused]] const ForeignAllocations foreign;
        if (window_ != nullptr) sdl().SetWindowTitle(window_, title.c_str());
    }
    KeySource& keys() override { return *this; }
    int scale() const override { return scale_; }

    bool key_waiting() override {
        poll();
        return !keys_.empty() || closed_;
    }
    int take_key(int timeout_ms) override;

  private:
    SdlWindow() = default;
    void handle(const SDL_Event& e);
    void close_window();
    void blit();  // the last shown screen onto the window

    SDL_Window* window_ = nullptr;
    SDL_Surface* frame_ = nullptr;  // the screen scaled to the window, 32-bit RGB
    int scale_ = 1;
    std::array<uint8_t, kScreenWidth * kScreenHeight> last_{};  // palette indices in frame_
    bool have_frame_ = false;
    bool closed_ = false;  // the user closed the window: Escape from now on
    std::deque<int> keys_;
};

// Video drivers that open no visible window.
bool virtual_driver(const char* name) {
    for (const char* v : {"offscreen", "dummy", "evdev"}) {
        if (sdl().strcasecmp(name, v) == 0) return true;
    }
    return false;
}

// Starts SDL's video on a real display: the driver the user named in
// SDL_VIDEODRIVER, else X11 when DISPLAY is set, then Wayland when
// WAYLAND_DISPLAY is set, else none. Never a virtual driver
// (SDL falls back to "offscreen" when no display answers). Returns the
// reason when none started.
std::optional<std::string> start_video() {
    auto set = [](const char* name) {
        const char* value = sdl().getenv(name);
        return value != nullptr && *value != '\0';
    };
    std::vector<const char*> drivers;
    if (set("SDL_VIDEODRIVER")) {
        drivers.push_back(nullptr);  // SDL takes the user's driver
    } else {
        if (set("DISPLAY")) drivers.push_back("x11");
        if (set("WAYLAND_DISPLAY")) drivers.push_back("wayland");
    }
    if (drivers.empty()) return "no display reachable (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    std::string error;
    for (const char* driver : drivers) {
        if (driver != nullptr) sdl().SetHint(SDL_HINT_VIDEODRIVER, driver);
        // A busy display server can refuse a connection for a moment: a few
        // tries before the display counts as unreachable.
        int tries = 3;
        while (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0 && --tries > 0) sdl().Delay(100);
        if (tries == 0) {
            if (!error.empty()) error += "; ";
            error += sdl().GetError();
            continue;
        }
        const char* name = sdl().GetCurrentVideoDriver();
        if (name != nullptr && !virtual_driver(name)) return std::nullopt;
        if (!error.empty()) error += "; ";
        error += std::string("no display reachable (SDL video driver ") +
                 (name != nullptr ? name : "?") + " shows no window)";
        sdl().QuitSubSystem(SDL_INIT_VIDEO);
    }
    sdl().Quit();
    return error.empty() ? "no display reachable" : error;
}

WindowOpening SdlWindow::open(const std::string& title) {
    [[maybe_unused]] const ForeignAllocations foreign;
    if (const SdlLoading& loading = load_sdl(); loading.library == nullptr)
        return {nullptr, loading.error};
    // The keyboard owns SIGINT and SIGTERM; SDL must not turn them into SDL_QUIT.
    sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl().SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (std::optional<std::string> error = start_video()) return {nullptr, *error};
    SDL_Rect bounds{0, 0, kScreenWidth, kScreenHeight};
    if (sdl().GetDisplayUsableBounds(0, &bounds) != 0) {
        SDL_DisplayMode mode;
        if (sdl().GetDesktopDisplayMode(0, &mode) == 0) {
            bounds.w = mode.w;
            bounds.h = mode.h;
        }
    }
    std::shared_ptr<SdlWindow> w(new SdlWindow());
    w->scale_ = std::max(1, std::min(bounds.w / kScreenWidth, bounds.h / kScreenHeight));
    const int width = kScreenWidth * w->scale_, height = kScreenHeight * w->scale_;
    w->window_ = sdl().CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, SDL_WINDOW_SHOWN);
    if (w->window_ == nullptr) return {nullptr, sdl().GetError()};  // ~SdlWindow quits SDL
    w->frame_ = sdl().CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (w->frame_ == nullptr) return {nullptr, sdl().GetError()};
    sdl().StopTextInput();  // keys come as key presses; no input method
    return {w, {}};
}

SdlWindow::~SdlWindow() {
    [[maybe_unused]] const ForeignAllocations foreign;
    if (frame_ != nullptr) sdl().FreeSurface(frame_);
    if (window_ != nullptr) sdl().DestroyWindow(window_);
    sdl().Quit();
}

void SdlWindow::show(const Graphics& g) {
    [[maybe_unused]] const ForeignAllocations foreign;
    if (closed_) return;
    if (have_frame_ && g.pixels == last_) return;  // the window shows it already
    last_ = g.pixels;
    have_frame_ = true;
    uint32_t colours[kColours];
    for (int i = 0; i < kColours; ++i) {
        const uint32_t rgb = kPalette[static_cast<size_t>(i)];
        colours[i] = sdl().MapRGB(frame_->format, static_cast<Uint8>(rgb >> 16),
                                  static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb));
    }
    if (SDL_MUSTLOCK(frame_)) sdl().LockSurface(frame_);
    auto* base = static_cast<uint8_t*>(frame_->pixels);
    for (int y = 0; y < kScreenHeight; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * scale_ * frame_->pitch);
        const uint8_t* src = &g.pixels[static_cast<size_t>(y) * kScreenWidth];
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t c = colours[src[x] & 0x0F];
            for (int k = 0; k < scale_; ++k) row[x * scale_ + k] = c;
        }
        for (int k = 1; k < scale_; ++k) {
            std::memcpy(reinterpret_cast<uint8_t*>(row) + static_cast<ptrdiff_t>(k) * frame_->pitch,
                        row, static_cast<size_t>(frame_->w) * 4);
        }
    }
    if (SDL_MUSTLOCK(frame_)) sdl().UnlockSurface(frame_);
    blit();
}

void SdlWindow::blit() {
    if (window_ == nullptr || !have_frame_) return;
    SDL_Surface* surface = sdl().GetWindowSurface(window_);
    if (surface == nullptr) return;
    sdl().UpperBlit(frame_, nullptr, surface, nullptr);
    sdl().UpdateWindowSurface(window_);
}

void SdlWindow::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            close_window();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    close_window();
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    blit();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            if (const int key = sdl_key_code(e.key.keysym); key >= 0) keys_.push_back(key);
            break;
        default:
            break;
    }
}

void SdlWindow::close_window() {
    if (closed_) return;
    closed_ = true;
    if (window_ != nullptr) sdl().DestroyWindow(window_);
    window_ = nullptr;
}

int SdlWindow::take_key(int timeout_ms) {
    [[maybe_unused]] const ForeignAllocations foreign;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    poll();
    for (;;) {
        if (!keys_.empty()) {
            const int key = keys_.front();
            keys_.pop_front();
            return key;
        }
        if (closed_) return kEscape;
        int wait_ms = 100;  // a negative timeout waits for ever, in slices
        if (timeout_ms >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0) return -1;
            wait_ms = static_cast<int>(left);
        }
        SDL_Event e;
        if (sdl().WaitEventTimeout(&e, wait_ms) != 0) {
            handle(e);
            poll();
        }
    }
}

}  // namespace

bool window_backend_built() {
    return true;
}

WindowOpening open_window(const std::string& title) {
    return SdlWindow::open(title);
}

}  // namespace match
