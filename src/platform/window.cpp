// Refresh pacing, the title and the key source over whichever window is
// open; in a build without SDL2 also the backend hooks that say so.
#include "platform/window.h"

#include <cstdlib>

namespace match {

namespace {

void show_now(Graphics& g) {
    g.window->show(g);
    g.window->last_show = std::chrono::steady_clock::now();
    g.window->shown = true;
}

}  // namespace

void refresh_screen(Graphics& g) {
    if (!g.window) return;
    g.window->poll();
    if (!g.window->shown ||
        std::chrono::steady_clock::now() - g.window->last_show >= kRefreshInterval) {
        show_now(g);
    }
}

void refresh_screen_now(Graphics& g) {
    if (!g.window) return;
    g.window->poll();
    show_now(g);
}

void set_window_title(Graphics& g, const std::string& title) {
    g.title = title;
    if (g.window) g.window->set_title(title);
}

KeySource* window_key_source(Graphics& g) {
    return g.window ? &g.window->keys() : nullptr;
}

bool display_variable_set() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

#ifndef MATCH_HAVE_WINDOW
bool window_backend_built() {
    return false;
}

WindowOpening open_window(const std::string&) {
    return {nullptr, "this build has no window backend (built without SDL2)"};
}
#endif

}  // namespace match
