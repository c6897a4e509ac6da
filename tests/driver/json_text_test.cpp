/*
 * Checks the JSON writers for floats and strings by handing their output to an independent parser,
 * or by comparing the exact text where the spelling matters. Both writers append to a string the
 * caller owns, so each case starts with an empty one.
 */
#include "driver/json_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <random>

namespace match {
namespace {

TEST(JsonText, FloatsReadBackAsTheSameFloat) {
    std::mt19937 gen(5);
    // Random bit patterns reach tiny, huge and negative floats alike, and the fixed seed repeats
    // them on each run.
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const uint32_t b = bits(gen);
        float v;
        std::memcpy(&v, &b, sizeof v);
        // JSON has no notation for infinity or NaN.
        if (!std::isfinite(v)) continue;
        std::string text;
        append_json_float(text, v);
        EXPECT_EQ(static_cast<float>(nlohmann::json::parse(text).get<double>()), v) << text;
    }
}

TEST(JsonText, WholeFloatsKeepAFractionPart) {
    struct Case {
        float v;
        const char* text;
    };
    for (const auto [v, text] : {Case{10000.0f, "10000.0"}, Case{0.0f, "0.0"},
                                 Case{31.5f, "31.5"}, Case{0.001852309f, "0.001852309"}}) {
        std::string out;
        append_json_float(out, v);
        EXPECT_EQ(out, text);
    }
}

TEST(JsonText, StringsAreEscapedAndAlwaysValid) {
    struct Case {
        std::string in;
        std::string parsed;
    };
    // Each byte that is not valid UTF-8 becomes one U+FFFD (ef bf bd): the two bytes of the cut
    // sequence e2 82 give two of them.
    const Case cases[] = {
        {"plain.sup", "plain.sup"},
        {"quote\"back\\slash", "quote\"back\\slash"},
        {"line\nend\ttab\x01", "line\nend\ttab\x01"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"bad\xff byte", "bad\xef\xbf\xbd byte"},
        {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        std::string out;
        append_json_string(out, c.in);
        EXPECT_EQ(nlohmann::json::parse(out).get<std::string>(), c.parsed) << out;
    }
}

}  // namespace
}  // namespace match
