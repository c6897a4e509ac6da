// Text from outside (a file's name, a line of a file) made safe to print on
// a terminal and to carry in the outputs: every control character (C0, DEL,
// C1) and every byte that is not part of well-formed UTF-8 shown as \xHH, a
// backslash as \\ only where it could be read as such an escape. Text
// without any of those comes back as it was.
#pragma once

#include <string>
#include <string_view>

namespace match {

std::string printable_text(std::string_view text);

// The message as one printable line: printable_text of it, a line end
// inside it shown as \x0a too.
std::string printable_line(std::string_view message);

}  // namespace match
