// Character lists and labels files: UTF-8 decodes and encodes losslessly,
// malformed text is refused with its byte offset, and a labels file holds
// exactly one character per line.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "frames/labels_file.h"
#include "input/char_names.h"

namespace match {
namespace {

TEST(CharList, Utf8RoundTrips) {
    // Covers each UTF-8 length: one byte for the ASCII characters, then two, three and four.
    const std::vector<char32_t> chars = {U'A', U'z', U'0', U'\u00E9', U'\u20AC', U'\U0001F600'};
    std::string text;
    for (char32_t c : chars) text += encode_utf8(c);
    EXPECT_EQ(decode_utf8(text), chars);
    EXPECT_EQ(decode_utf8(kDefaultChars).size(), 62u);
}

TEST(CharList, MalformedTextIsRefusedAtItsByte) {
    struct Case {
        std::string text;
        const char* at;
    };
    // A cut-off sequence is reported at its lead byte, but a wrong continuation at the offending
    // byte: in "a\xC3(" that is 2, not 1. The last two are an overlong slash and a surrogate, both
    // refused at their first byte.
    for (const Case& c :
         {Case{"ab\xFF", "byte 2"}, Case{"\xC3", "byte 0"}, Case{"a\xC3(", "byte 2"},
          Case{"\xC0\xAF", "byte 0"}, Case{"\xED\xA0\x80", "byte 0"}}) {
        try {
            decode_utf8(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.at), std::string::npos) << e.what();
        }
    }
}

TEST(CharList, CharactersAreNamedWithTheirCodePoint) {
    EXPECT_EQ(describe_char(U'A'), "'A' (U+0041)");
    // A space would be invisible between quotes, so only its code point is given, padded to four
    // hex digits.
    EXPECT_EQ(describe_char(U' '), "U+0020");
    EXPECT_EQ(describe_char(U'\u00E9'), "'\u00E9' (U+00E9)");
}

TEST(LabelsFile, OneCharacterPerLine) {
    const std::vector<char32_t> labels = {U'a', U'?', U'\u00E9', U'7'};
    const std::string text = labels_text(labels);
    // Four labels give four line ends, so the last line is closed too.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    EXPECT_EQ(parse_labels(text), labels);
    EXPECT_EQ(parse_labels("x"), std::vector<char32_t>{U'x'});  // last line end optional
    EXPECT_TRUE(parse_labels("").empty());
    // An empty line is refused as well as one with two characters, wherever it stands.
    for (const char* bad : {"a\n\nb\n", "ab\n", "a\nbc\n"}) {
        EXPECT_THROW(parse_labels(bad), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace match
