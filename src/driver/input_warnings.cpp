/*
 * Puts finished message lines on standard error and flushes them. The text is written as it comes,
 * so each message must bring its own line end.
 */
#include "driver/input_warnings.h"

#include <string>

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

}  // namespace match
