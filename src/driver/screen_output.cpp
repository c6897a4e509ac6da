#include "driver/screen_output.h"

namespace match {

void ScreenOutput::attach(Graphics& g, Keyboard&) {
    graphics_ = &g;
}
void ScreenOutput::set_title(const std::string&) {}
void ScreenOutput::refresh(bool) {}
void ScreenOutput::write_page(const std::optional<std::string>&, int) {}
std::string ScreenOutput::write_final(const std::string&) {
    return {};
}

}  // namespace match
