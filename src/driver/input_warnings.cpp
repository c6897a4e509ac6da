#include "driver/input_warnings.h"

#include <string>

#include "input/frame_file_check.h"

namespace match {

void warn_about_frame_file(const RunInputs& in) {
    for (const std::string& line :
         frame_file_warnings(::fileno(in.img_file.get()), in.image_path, in.geo)) {
        std::fprintf(stderr, "warning: %s\n", line.c_str());
    }
    std::fflush(stderr);
}

void warn_screen_full(int32_t columns) {
    std::fprintf(
        stderr,
        "warning: more than %d frames with ink: the screen shows the first %d whole, later ones "
        "are drawn over the template strip or below the screen (--report keeps them all)\n",
        columns, columns);
    std::fflush(stderr);
}

}  // namespace match
