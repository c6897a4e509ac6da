// Start and end of the screen.
#include "platform/graphics.h"

namespace match {

void initgraph(Graphics& g, DisplayBackend, const std::string& title) {
    g = Graphics{};
    g.title = title;
    g.result = grOk;
}

int graphresult(const Graphics& g) { return g.result; }

const char* grapherrormsg(int code) {
    switch (code) {
        case grOk: return "No error";
        case grNoWindow: return "Graphics error: no window could be opened";
        default: return "Graphics error";
    }
}

void closegraph(Graphics& g) { g.window.reset(); }

}  // namespace match
