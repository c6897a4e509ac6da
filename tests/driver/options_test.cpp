/*
 * Checks how a command line is split into options and positionals, and how numeric positionals are
 * read. The two follow different rules: an option's value must be well formed as a whole or the
 * command line is refused, while atol_value takes the leading number and ignores the rest. The
 * parser does not count positionals, so the tests can pass as few as they need.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/numeric_argument.h"

namespace match {
namespace {

// Puts a program name in front, as in argv, so positional[0] is "prog" and a test's own words
// start at index 1. The tests pass string literals, which outlive the vector, so pointers kept in
// the result stay usable.
ParsedCommandLine parse(std::vector<const char*> words) {
    words.insert(words.begin(), "prog");
    return parse_command_line(static_cast<int>(words.size()), words.data());
}

// The refusal's line, empty when the command line is taken.
std::string refusal(const ParsedCommandLine& cl) {
    return cl.refusal ? cl.refusal->message : "";
}

TEST(Options, AreTakenOnlyBeforeTheFirstPositional) {
    const auto cl = parse({"--batch", "--seed=7", "a", "--report=x", "b"});
    EXPECT_FALSE(cl.refusal);
    EXPECT_TRUE(cl.options.batch);
    EXPECT_EQ(cl.options.seed, 7u);
    EXPECT_FALSE(cl.options.report);
    // prog, a, --report=x and b: once "a" is seen, a word that looks like an option is an ordinary
    // argument.
    ASSERT_EQ(cl.positional.size(), 4u);
    EXPECT_STREQ(cl.positional[2], "--report=x");
}

TEST(Options, DoubleDashEndsThem) {
    const auto cl = parse({"--batch", "--", "--seed=1", "x"});
    EXPECT_FALSE(cl.refusal);
    EXPECT_FALSE(cl.options.seed);
    // The double dash itself is dropped, leaving prog, --seed=1 and x.
    ASSERT_EQ(cl.positional.size(), 3u);
    EXPECT_STREQ(cl.positional[1], "--seed=1");
}

TEST(Options, ValuesAreParsed) {
    const auto cl = parse({"--seed=4294967295", "--report=-", "--screen=s.png", "--display=none",
                           "--threads=7", "--weights=3,3,3,0,0,0,1,1,1", "--help"});
    ASSERT_FALSE(cl.refusal) << refusal(cl);
    EXPECT_EQ(cl.options.seed, 4294967295u);
    EXPECT_EQ(cl.options.report, "-");
    EXPECT_EQ(cl.options.screen, "s.png");
    EXPECT_EQ(cl.options.display, DisplayBackend::none);
    EXPECT_EQ(cl.options.threads, 7);
    EXPECT_EQ(cl.options.weights, (ItemWeights{3, 3, 3, 0, 0, 0, 1, 1, 1}));
    EXPECT_TRUE(cl.options.help);
}

TEST(Options, MalformedOnesAreRefusedByName) {
    struct Case {
        const char* word;
        const char* error;
    };
    // The seed's range ends at 2^32 - 1, so 4294967296 is the first value beyond it, and -1 is
    // refused instead of wrapping round. Three weights get a message with their count, ten get the
    // general one. 100 and 100 are each within 0 to 163, but their sum of 200 is not.
    const Case cases[] = {
        {"--frobnicate", "unknown option --frobnicate"},
        {"--seed=4294967296", "invalid value '4294967296' for --seed (expected a whole number from 0 to 4294967295)"},
        {"--seed=-1", "invalid value '-1' for --seed (expected a whole number from 0 to 4294967295)"},
        {"--seed=12x", "invalid value '12x' for --seed (expected a whole number from 0 to 4294967295)"},
        {"--seed", "--seed needs a value: --seed=..."},
        {"--batch=1", "--batch takes no value"},
        {"--display=tv", "invalid value 'tv' for --display (expected auto, window or none)"},
        {"--threads=0", "invalid value '0' for --threads (expected a whole number from 1 to 1024)"},
        {"--report=", "invalid value '' for --report (expected a file path)"},
        {"--weights=1,2,3", "--weights needs nine whole numbers, got 3"},
        {"--weights=1,2,3,4,5,6,7,8,9,10", "--weights needs nine whole numbers from 0 to 163, separated by commas"},
        {"--weights=1,2,3,4,5,6,7,8,-9", "--weights needs nine whole numbers from 0 to 163, separated by commas"},
        {"--weights=0,0,0,0,0,0,0,0,0", "--weights: at least one weight must be above 0"},
        {"--weights=100,100,0,0,0,0,0,0,0", "--weights: the weights sum to 200; the limit is 163"},
    };
    for (const Case& c : cases) {
        const auto cl = parse({c.word, "x"});
        EXPECT_EQ(refusal(cl), "prog: " + std::string(c.error) + "\n") << c.word;
        // Falls back to 0 when nothing was refused, so the check fails with a readable value.
        EXPECT_EQ(cl.refusal ? cl.refusal->status : 0, 255) << c.word;
    }
}

TEST(NumericArgument, ReadsLikeAtol) {
    struct Case {
        const char* text;
        int64_t value;
    };
    // Leading white space and one sign are skipped, digits are read up to the first other
    // character, and no digits give 0; hence "- 3" is 0. Too large a number sticks at INT64_MAX.
    // 65598 is 65536 + 62 and must not shrink to 62, which would pass as a valid char_num.
    for (const auto [text, value] :
         {Case{"62", 62}, Case{"  -4", -4}, Case{"+8", 8}, Case{"12abc", 12}, Case{"abc", 0},
          Case{"", 0}, Case{"65598", 65598}, Case{"99999999999999999999999", INT64_MAX},
          Case{"\t7", 7}, Case{"- 3", 0}}) {
        EXPECT_EQ(atol_value(text), value) << text;
    }
}

}  // namespace
}  // namespace match
