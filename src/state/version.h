// The version every program and tool reports with --version: one number for
// the whole tree, raised when a release changes what a user sees.
#pragma once

namespace match {

inline constexpr const char* kVersion = "1.0.0";

}  // namespace match
