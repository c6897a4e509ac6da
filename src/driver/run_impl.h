#pragma once
namespace match {
template <class Variant>
int run_program(int, char**) { return 0; }
}  // namespace match
