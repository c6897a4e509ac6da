// Pieces of JSON text for the run report: strings escaped (invalid UTF-8
// bytes become U+FFFD) and floats in their shortest form that reads back as
// the same 32-bit value.
#pragma once

#include <string>
#include <string_view>

namespace match {

void append_json_string(std::string& out, std::string_view text);
void append_json_float(std::string& out, float value);

}  // namespace match
