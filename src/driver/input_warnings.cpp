/*
 * Writes input warnings to standard error and flushes them at once, leaving the run to continue.
 */
#include "driver/input_warnings.h"

#include <string>

#include "display/layout.h"
#include "input/frame_file_check.h"
#include "state/messages.h"

namespace match {

void warn_about_frame_file(const RunInputs& in) {
    for (const std::string& line :
         frame_file_warnings(::fileno(in.img_file.get()), in.image_path, in.geo)) {
        std::fputs(msg::warning(line).c_str(), stderr);
    }
    std::fflush(stderr);
}

void warn_screen_full(int32_t columns) {
    std::fputs(msg::screen_full(columns).c_str(), stderr);
    std::fflush(stderr);
}

template <class Variant>
void warn_when_screen_full(int32_t column) {
    constexpr int32_t shown = Layout<Variant>::kColumnsShown;
    // Columns count from 0, so with room for 10 the warning comes at column 10, the eleventh
    // frame. Testing equality keeps later columns silent, and a limit of 0 disables the warning.
    if (shown > 0 && column == shown) warn_screen_full(shown);
}

template void warn_when_screen_full<SingleScale>(int32_t);
template void warn_when_screen_full<PerAxis>(int32_t);

}  // namespace match
