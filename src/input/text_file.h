// Reading a small text file that may be absent, such as the lists kept
// beside a support or frames file: its bytes, or nothing when there is no
// such file.
#pragma once

#include <optional>
#include <string>

namespace match {

// Throws std::runtime_error "cannot read PATH: reason" when the file exists
// but cannot be read (a folder, no permission, a read error).
std::optional<std::string> read_text_file_if_present(const std::string& path);

}  // namespace match
