// The line layout beside a frames file: one count of frames per line of
// text; read back as written, refused naming the line when malformed.
#include "input/line_layout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/process_runner.h"

namespace match {
namespace {

TEST(LineLayout, LivesBesideTheFramesFile) {
    // The suffix is added to the full name and does not replace the extension.
    EXPECT_EQ(line_layout_path("scans/page.frames"), "scans/page.frames.lines");
}

TEST(LineLayout, ReadsWhatIsWritten) {
    const std::vector<int64_t> counts = {19, 14, 1};
    EXPECT_EQ(line_layout_text(counts), "19\n14\n1\n");
    EXPECT_EQ(parse_line_layout(line_layout_text(counts)), counts);
    EXPECT_EQ(parse_line_layout("7"), std::vector<int64_t>{7});  // the last line end may be missing
}

TEST(LineLayout, RefusesAMalformedOneNamingTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "line 1: no lines"},
        {"0\n", "line 1: '0' is not a number of frames from 1 up"},
        {"3\n\n", "line 2: '' is not a number of frames from 1 up"},
        {"3\n-2\n", "line 2: '-2' is not a number of frames from 1 up"},
        {"3\n4 5\n", "line 2: '4 5' is not a number of frames from 1 up"},
        {"12x\n", "line 1: '12x' is not a number of frames from 1 up"},
        {"3\r\n", "line 1: '3\r' is not a number of frames from 1 up"},
    };
    for (const auto& [text, message] : cases) {
        try {
            parse_line_layout(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(LineLayout, AnAbsentFileIsNoLayoutAndAMalformedOneOneLine) {
    const std::string dir = testing::make_temp_dir();
    EXPECT_FALSE(read_line_layout(dir + "/none.lines").has_value());
    testing::write_file(dir + "/f.lines", "2\n3\n");
    // An optional equals a plain vector only when it holds a value, so this also checks that the
    // file was found.
    EXPECT_EQ(read_line_layout(dir + "/f.lines"), (std::vector<int64_t>{2, 3}));
    testing::write_file(dir + "/bad.lines", "2\nx\n");
    try {
        read_line_layout(dir + "/bad.lines");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        // The type changes along with the text: parse_line_layout throws invalid_argument, which
        // is not a runtime_error, so read_line_layout has to turn it into one and put the path in
        // front. An invalid_argument let through would miss this handler and fail the test.
        EXPECT_EQ(std::string(e.what()),
                  dir + "/bad.lines line 2: 'x' is not a number of frames from 1 up");
    }
}

}  // namespace
}  // namespace match
