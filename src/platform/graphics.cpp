// Start and end of the screen: the framebuffer's defaults and the choice of
// display backend.
#include "platform/graphics.h"

#include <memory>

#include "platform/window.h"

namespace match {

namespace {

// Why the last window of --display=window could not be opened.
std::string& window_error() {
    static std::string text;
    return text;
}

}  // namespace

void initgraph(Graphics& g, DisplayBackend backend, const std::string& title) {
    // Rebuilt in place: assigning a Graphics{} would build the 300 KB
    // framebuffer a second time on the stack and copy it over.
    std::destroy_at(&g);
    std::construct_at(&g);
    g.title = title;
    g.result = grOk;
    switch (backend) {
        case DisplayBackend::none:
            break;
        case DisplayBackend::automatic:
            if (window_backend_built() && display_variable_set()) {
                g.window = open_window(title).window;  // off-screen when it fails
            }
            break;
        case DisplayBackend::window: {
            if (!window_backend_built()) {
                g.result = grNoWindowBackend;
                break;
            }
            WindowOpening opened = open_window(title);
            if (!opened.window) {
                window_error() = "Graphics error: no window could be opened: " + opened.error;
                g.result = grNoWindow;
                break;
            }
            g.window = std::move(opened.window);
            break;
        }
    }
    if (g.window) refresh_screen_now(g);
}

int graphresult(const Graphics& g) {
    return g.result;
}

const char* grapherrormsg(int code) {
    switch (code) {
        case grOk:
            return "No error";
        case grNoWindow:
            return window_error().empty() ? "Graphics error: no window could be opened"
                                          : window_error().c_str();
        case grNoWindowBackend:
            return "Graphics error: no window could be opened: this build has no window "
                   "backend (built without SDL2)";
        default:
            return "Graphics error";
    }
}

void closegraph(Graphics& g) {
    g.window.reset();
}

}  // namespace match
