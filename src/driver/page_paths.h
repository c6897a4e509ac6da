// The pages axmatch writes beside its --screen file (PATH-P<n>, one per
// full screen, as many as the frames allow): whether a given file is one of
// them, so that no page is ever written over an input or the report.
#pragma once

#include <optional>
#include <string>

namespace match {

// The page number n when path names the file page_png_path(screen, n), by
// its name or through links; none otherwise. Neither file need exist.
std::optional<long> page_of_screen(const std::string& path, const std::string& screen);

}  // namespace match
