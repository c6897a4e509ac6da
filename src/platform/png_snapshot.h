// PNG snapshots of the screen (--screen=PATH): an 8-bit palette image of
// 640 x 480 with the 16 colours of kPalette. The file appears whole or not
// at all: it is written to a temporary file in the same folder and renamed.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics.h"
#include "state/stop.h"

namespace match {

// Writes the framebuffer to `path`; the stop that says why it could not.
std::optional<RunStop> write_screen_png(const Graphics& g, const std::string& path);

// The path of axmatch's page `page`: "-P<page>" before the file name's
// extension, or at the end when it has none ("screen.png" -> "screen-P0.png",
// "out/screen" -> "out/screen-P0", ".png" -> ".png-P0").
std::string page_png_path(const std::string& path, int page);

}  // namespace match
