// Names in messages never carry their control characters to the terminal:
// every message shows a name's control characters escaped (\n, \t, \r,
// \xNN), on standard output, standard error and in the report alike, and
// shows an ordinary name exactly as it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "state/messages.h"

namespace match {
namespace {

using namespace match::testing;

TEST(ShownNames, ControlCharactersAreEscapedAndNothingElse) {
    // The expected side fixes the edges of the rule. A backslash stays single, and the two bytes
    // c2 9b, a C1 control in UTF-8, are each escaped, while c2 a0, the first code point past that
    // range, stays. The length 5 keeps the NUL inside the string, which a plain literal would end
    // there. The c2 9b literals are split because a hex escape would take the following 2 as
    // another digit.
    const std::pair<std::string, std::string> cases[] = {
        {"plain/file name.sup", "plain/file name.sup"},
        {"caf\xc3\xa9 \xe2\x82\xac.img", "caf\xc3\xa9 \xe2\x82\xac.img"},  // UTF-8 letters stay
        {"back\\slash", "back\\slash"},
        {"a\x1b[31mred", "a\\x1b[31mred"},
        {"t\x1b]0;title\x07", "t\\x1b]0;title\\x07"},
        {"line\nbreak\ttab\rcr", "line\\nbreak\\ttab\\rcr"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7f"},
        {"c1\xc2\x9b"
         "2J",
         "c1\\xc2\\x9b2J"},
        {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(msg::shown(name), expected);
}

TEST(ShownNames, EveryKindOfMessageShowsTheNameEscaped) {
    const std::string dir = make_temp_dir();
    std::string records;
    // Three records, to match the template count of 3 that run_of passes.
    for (const int d : {8, 10, 12}) records += support_record({{0, 0}, {0, d}, {d, 0}, {d, d}});
    write_file(dir + "/t.sup", records);
    write_file(dir + "/f.img", packed_frame(16, 16, block(2, 2, 12, 12)));
    // One packed frame is 16 x 16 / 8 = 32 bytes, so three more make the 35 bytes, 3 of them left
    // over, that the warning must count.
    write_file(dir + "/odd\x1b[2J.img", packed_frame(16, 16, block(2, 2, 12, 12)) + "xyz");
    struct Case {
        std::vector<std::string> args;  // after --batch --display=none
        std::string out, err;           // err: the first line on standard error, when any
    };
    const std::string sup = "t.sup", img = "f.img";
    // Takes the options by value and appends the positional arguments, so the options stay in
    // front and args[0] is the first option or, without one, the support file.
    const auto run_of = [](std::vector<std::string> front, const std::string& s,
                           const std::string& i) {
        for (const std::string& a : {s, std::string("3"), i, std::string("16"), std::string("16"),
                                     std::string("out"), std::string("4")})
            front.push_back(a);
        return front;
    };
    // Names are relative because the run starts in dir, and messages repeat them as given.
    // Standard output is compared whole in every case, while an empty err leaves the first line of
    // standard error unchecked.
    const Case cases[] = {
        {run_of({}, "a\x1b]0;owned\x07.sup", img), "Cannot open file a\\x1b]0;owned\\x07.sup\n",
         ""},
        {run_of({}, sup, "none\n.img"), "cannot open file none\\n.img\n", ""},
        {run_of({"--report=no\x1b[1m/r.jsonl"}, sup, img),
         "cannot open report file no\\x1b[1m/r.jsonl\n", ""},
        {run_of({"--ranker=m\xc2\x9b.model"}, sup, img),
         "cannot open ranking model m\\xc2\\x9b.model\n", ""},
        {run_of({"--screen=t.sup\x1b"}, sup, img), "", ""},  // a new file: the run goes on
        {run_of({"--report=t.sup"}, "./t.sup", img),
         "--report t.sup names the input file ./t.sup; refusing to overwrite it\n", ""},
        {run_of({}, sup, "odd\x1b[2J.img"), "",
         "warning: odd\\x1b[2J.img holds 35 bytes, not a whole number of 16 x 16 frames of 32 "
         "bytes: the last 3 bytes are left out"},
        {run_of({}, "none.sup", img), "Cannot open file none.sup\n", ""},
    };
    for (const Case& c : cases) {
        // Single quotes carry escape bytes and newlines through the shell unchanged; a name
        // holding a single quote would break the command.
        std::string command = "exec '" + program_path("sqmatch") + "' --batch --display=none";
        for (const std::string& a : c.args) command += " '" + a + "'";
        command += " 2>err.txt";
        const ProcessResult r = run_process({"/bin/sh", "-c", command}, "", dir);
        const std::string label = c.args[0];
        EXPECT_EQ(r.out, c.out) << label;
        const std::string err = read_file(dir + "/err.txt");
        if (!c.err.empty()) {
            EXPECT_EQ(err.substr(0, err.find('\n')), c.err) << label;
        }
        // The cast matters where char is signed: bytes from 0x80 up would turn negative and fail
        // the comparison.
        for (const char ch : r.out + err)
            EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << label;
    }
}

TEST(ShownNames, TheUsageTextShowsTheProgramNameEscaped) {
    const std::string dir = make_temp_dir();
    // Starting the program through a link puts the escape byte into the name it is called by,
    // which the usage text repeats.
    const std::string link = dir + "/sq\x1b[2Jmatch";
    ASSERT_EQ(::symlink(program_path("sqmatch").c_str(), link.c_str()), 0);
    const ProcessResult r = run_process({link, "--nonsense"}, "", dir);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              dir + "/sq\\x1b[2Jmatch: unknown option --nonsense");
    // The first line was compared exactly; this covers the rest of the usage text too.
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace match
