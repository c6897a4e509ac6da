// A tuning value is written as the number the code reads: the shortest
// decimal that reads back as its double or its float, a whole number
// without a point.
#include "state/tuning_param.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace match {
namespace {

// No template argument is written, so each Param takes its value type from its initialiser. The f
// suffix and the size_t and int16_t braces therefore matter: without them 0.08 would be a double
// and the whole numbers plain ints.
constexpr Param kReal{"real", 0.55, "x-heights", "a double"};
constexpr Param kSingle{"single", 0.08f, "energy", "a float"};
constexpr Param kSmall{"small", 1e-6, "probability", "a small double"};
constexpr Param kCount{"count", size_t{200000}, "pieces", "a size"};
constexpr Param kWeight{"weight", int16_t{3}, "places", "a short"};
constexpr Param kNegative{"negative", -2, "pixels", "an int"};

TEST(TuningParam, KeepsTheTypeItIsGiven) {
    // Checked at compile time, so a Param that widened its value would stop the build rather than
    // fail a run.
    static_assert(std::is_same_v<decltype(kReal.value), double>);
    static_assert(std::is_same_v<decltype(kSingle.value), float>);
    static_assert(std::is_same_v<decltype(kCount.value), size_t>);
    static_assert(std::is_same_v<decltype(kWeight.value), int16_t>);
    EXPECT_EQ(kSingle.value, 0.08f);
}

TEST(TuningParam, RowsAreWrittenAsTheNumbersTheCodeReads) {
    struct Case {
        ParamRow row;
        const char* text;
    };
    // The float row is the telling one: 0.08f widened to double is about 0.0799999982, so "0.08"
    // comes out only if the row still knows its value was a float.
    const Case cases[] = {
        {row_of(kReal), "0.55"},    {row_of(kSingle), "0.08"}, {row_of(kSmall), "1e-06"},
        {row_of(kCount), "200000"}, {row_of(kWeight), "3"},    {row_of(kNegative), "-2"},
    };
    for (const Case& c : cases) EXPECT_EQ(text_of(c.row), c.text) << c.row.name;
}

TEST(TuningParam, ARowKeepsNameUnitAndReason) {
    constexpr ParamRow row = row_of(kSingle);
    static_assert(row.kind == ParamKind::single);
    EXPECT_EQ(row.name, "single");
    EXPECT_EQ(row.unit, "energy");
    EXPECT_EQ(row.reason, "a float");
    // text_of takes a Param directly as well as a row made from one.
    EXPECT_EQ(text_of(kReal), "0.55");
}

}  // namespace
}  // namespace match
