// A tuning value, named with its unit and the reason it has the value it
// has. Each stage of the page reader keeps its values in one header of
// these and lists them in one table, which the code reads (kX.value) and
// `readpage --print-parameters` prints, so that the numbers a page was
// read with are written down once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace match {

// value keeps the type its expressions need: a float where it is compared
// with floats, a whole number where the arithmetic is whole.
template <typename T>
struct Param {
    std::string_view name;  // lower case with underscores, one of its stage's
    T value;
    std::string_view unit;    // pixels, x-heights, nats, probability, ...
    std::string_view reason;  // why it is this value, in a line
};
template <typename T>
Param(std::string_view, T, std::string_view, std::string_view) -> Param<T>;

// How a value is written: a whole number, or the shortest decimal that reads
// back as the double or the float it is.
enum class ParamKind { whole, real, single };

// A value of any type as a row of its stage's table. Every value a table
// holds is exact as a double: whole numbers well below 2^53, floats widened.
struct ParamRow {
    std::string_view name;
    ParamKind kind = ParamKind::real;
    double value = 0.0;
    std::string_view unit, reason;
};

template <typename T>
constexpr ParamRow row_of(const Param<T>& p) {
    static_assert(std::is_arithmetic_v<T>, "a tuning value is a number");
    constexpr ParamKind kind = std::is_same_v<T, float>      ? ParamKind::single
                               : std::is_floating_point_v<T> ? ParamKind::real
                                                             : ParamKind::whole;
    return {p.name, kind, static_cast<double>(p.value), p.unit, p.reason};
}

// The value as written in the tables and the programs' help: "0.55", "3",
// "1e-06".
std::string text_of(const ParamRow& row);

template <typename T>
std::string text_of(const Param<T>& p) {
    return text_of(row_of(p));
}

}  // namespace match
