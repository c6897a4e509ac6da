// The character list beside a support file: what a well-formed list gives,
// the line and reason a malformed one is refused with, an absent one, and
// a written list read back.
#include "input/character_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/process_runner.h"

namespace match {
namespace {

TEST(CharacterList, LivesBesideTheSupportFile) {
    EXPECT_EQ(character_list_path("data/mixed.support"), "data/mixed.support.chars");
}

TEST(CharacterList, ReadsOneCharacterALineRepeatsIncluded) {
    struct Case {
        std::string text;
        std::u32string chars;
    };
    // The final newline is optional, so "A\nb" still gives two entries. Order and repeats are
    // kept, because an entry's position matters as well as its value: the third list gives U+00E9
    // twice, around U+4E00.
    for (const Case& c :
         {Case{"A\nb\n7\n", U"Ab7"}, Case{"A\nb", U"Ab"},
          Case{"\u00E9\n\u4E00\n\u00E9\n", U"\u00E9\u4E00\u00E9"}, Case{"?\n", U"?"}}) {
        SCOPED_TRACE(c.text);
        const std::vector<char32_t> got = parse_character_list(c.text);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.chars);
    }
}

struct Refusal {
    std::string text, message;
};

// Each text refused with its message.
void expect_refusals(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.message);
        // The whole message is compared, so a change of wording, line number or code point format
        // fails here. Only std::invalid_argument is expected; another exception type leaves the
        // loop and fails the test.
        try {
            parse_character_list(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(CharacterList, RefusesAMalformedListNamingLineAndReason) {
    const std::vector<Refusal> cases = {
        {"", "line 1: no characters"},
        {"A\n\nB\n", "line 2: empty line"},
        {"A\nBC\n", "line 2: 2 characters, not 1"},
        {"A\r\n", "line 1: 2 characters, not 1"},
        {"A\nB\n \n", "line 3: the control or blank character U+0020"},
        {"\t\n", "line 1: the control or blank character U+0009"},
        {"A\n\xC3\n", "line 2: malformed UTF-8"},
        {"\xED\xA0\x80\n", "line 1: malformed UTF-8"},  // a surrogate
    };
    expect_refusals(cases);
}

// Characters a template cannot stand for, though they are well-formed
// UTF-8: what shows nothing, turns the text's direction, ends a line, or
// belongs to the character before it. The letters, digits and marks of
// real sets stay characters.
TEST(CharacterList, RefusesInvisibleDirectionSeparatorAndLoneCombiningCharacters) {
    // U+FEFF is refused even as the first character of the text, so a list saved with a byte order
    // mark does not load. The last case is a letter followed by a combining mark: it fails on the
    // count, while the single code point U+00E9 is accepted in the valid list below.
    const std::vector<Refusal> cases = {
        {"A\n\u200E\n", "line 2: the invisible or direction character U+200E"},
        {"\u200F\n", "line 1: the invisible or direction character U+200F"},
        {"\u202E\n", "line 1: the invisible or direction character U+202E"},
        {"\u2067\n", "line 1: the invisible or direction character U+2067"},
        {"\u061C\n", "line 1: the invisible or direction character U+061C"},
        {"\u200B\n", "line 1: the invisible or direction character U+200B"},
        {"\u200D\n", "line 1: the invisible or direction character U+200D"},
        {"\u2060\n", "line 1: the invisible or direction character U+2060"},
        {"\uFEFF\n", "line 1: the invisible or direction character U+FEFF"},
        {"\u2028\n", "line 1: the line or paragraph separator U+2028"},
        {"\u2029\n", "line 1: the line or paragraph separator U+2029"},
        {"\u0301\n", "line 1: the combining mark U+0301 alone, with no character to combine with"},
        {"\u20D7\n", "line 1: the combining mark U+20D7 alone, with no character to combine with"},
        {"e\u0301\n", "line 1: 2 characters, not 1"},
    };
    expect_refusals(cases);
    // Hebrew U+05D0 and Arabic U+0627 are letters of right-to-left scripts and must pass; only the
    // characters that control direction are refused.
    const std::string valid =
        "0\nA\nz\n\u00E9\n\u00DF\n\u03A9\n\u0416\n\u05D0\n\u0627\n\u4E2D\n\u20AC\n&\n\u00A9\n"
        "\u2013\n";
    EXPECT_EQ(parse_character_list(valid).size(), 14u);
    for (const char* bundled : {"mixed", "page", "dejavu-sans", "dejavu-serif"}) {
        const std::string path =
            std::string(MATCH_SOURCE_DIR) + "/data/" + bundled + ".support.chars";
        EXPECT_NO_THROW(read_character_list(path)) << bundled;
    }
}

// A list is read to a stated limit, never to the end of a file without one.
TEST(CharacterList, IsReadWithinItsLimit) {
    const std::filesystem::path dir = testing::make_temp_dir();
    const std::string zero = (dir / "zero.chars").string();
    // The link leads to a source that never ends, so the limit has to hold while bytes are being
    // read. The message can therefore give no size, unlike the one for the regular file below.
    std::filesystem::create_symlink("/dev/zero", zero);
    try {
        read_character_list(zero);
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), zero + ": more bytes than the limit of 1048576");
    }
    const std::string big = (dir / "big.chars").string();
    // 1 << 21 is 2,097,152 bytes, twice the limit of 1 << 20, and the message states that size.
    std::ofstream(big, std::ios::binary) << std::string(size_t{1} << 21, 'A');
    try {
        read_character_list(big);
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), big + ": 2097152 bytes, more than the limit of 1048576");
    }
}

TEST(CharacterList, AnAbsentFileIsNoListAndAMalformedOneOneLine) {
    const std::filesystem::path dir = testing::make_temp_dir();
    // Absence is an empty optional and not an error, so a caller can tell a missing list from a
    // bad one.
    EXPECT_FALSE(read_character_list((dir / "none.chars").string()).has_value());
    const std::string bad = (dir / "bad.chars").string();
    std::ofstream(bad, std::ios::binary) << "A\nBC\n";
    // The parser's std::invalid_argument is not a std::runtime_error, so reading from a file must
    // report the refusal as the latter, with the path put before the line number.
    try {
        read_character_list(bad);
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), bad + " line 2: 2 characters, not 1");
    }
    // A directory exists but cannot be read as a list, so it throws instead of counting as absent.
    EXPECT_THROW(read_character_list(dir.string()), std::runtime_error);
    std::filesystem::remove_all(dir);
}

TEST(CharacterList, AWrittenListReadsBackAndReplacesTheOldOne) {
    const std::filesystem::path dir = testing::make_temp_dir();
    const std::string path = (dir / "s.support.chars").string();
    // The second list is shorter than the first, so anything left over from the old file would
    // show when it is read back.
    const std::vector<char32_t> first = {U'x', U'\u00DF', U'x'}, second = {U'0'};
    write_character_list(path, first);
    EXPECT_EQ(read_character_list(path), first);
    write_character_list(path, second);
    EXPECT_EQ(read_character_list(path), second);
    EXPECT_THROW(write_character_list((dir / "no/such/s.chars").string(), first),
                 std::runtime_error);
    // One entry in the directory means that neither the replacement nor the failed write left
    // another file behind, and that the missing parent directories were not created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace match
