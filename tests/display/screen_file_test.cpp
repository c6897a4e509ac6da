// The --screen snapshots as files: written to a temporary file and renamed
// over the target, so a reader never sees half a PNG and a file linked to the
// old snapshot keeps it; an unwritable path is refused with one message; and
// no snapshot, axmatch's page snapshots included, ever replaces an input.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "common/report_reading.h"

namespace match {
namespace {

using namespace match::testing;

const std::string kPngSignature = "\x89PNG\r\n\x1a\n";

std::set<std::string> names_in(const std::string& dir) {
    std::set<std::string> out;
    DIR* d = opendir(dir.c_str());
    for (dirent* e; d != nullptr && (e = readdir(d)) != nullptr;) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") out.insert(name);
    }
    if (d != nullptr) closedir(d);
    return out;
}

struct Folder {
    std::string dir = make_temp_dir();
    std::string sup = dir + "/t.sup";
    std::string img = dir + "/f.img";
    explicit Folder(int frames = 1) {
        const Points square = {{0, 0}, {0, 10}, {10, 0}, {10, 10}};
        write_file(sup, support_record(square) + support_record(square) + support_record(square));
        std::string bytes;
        for (int i = 0; i < frames; ++i) bytes += packed_frame(16, 16, block(2, 2, 12, 12));
        write_file(img, bytes);
    }
    ProcessResult run(const std::string& program, const std::string& screen,
                      const std::string& support) const {
        return run_process({program_path(program), "--batch", "--display=none",
                            "--report=" + dir + "/r.jsonl", "--screen=" + screen, support, "3", img,
                            "16", "16", "out", "4"});
    }
};

TEST(ScreenFile, SnapshotIsRenamedOverTheOldOneNotRewrittenInPlace) {
    const Folder in;
    const std::string screen = in.dir + "/s.png";
    write_file(screen, "old snapshot");
    ASSERT_EQ(link(screen.c_str(), (in.dir + "/keep.png").c_str()), 0);
    const ProcessResult r = in.run("sqmatch", screen, in.sup);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read_file(screen).substr(0, 8), kPngSignature);
    EXPECT_EQ(read_file(in.dir + "/keep.png"), "old snapshot");
    // No temporary file left behind.
    EXPECT_EQ(names_in(in.dir),
              (std::set<std::string>{"t.sup", "f.img", "r.jsonl", "s.png", "keep.png"}));
}

TEST(ScreenFile, UnwritablePathIsRefusedWithOneMessage) {
    const Folder in;
    for (const std::string program : {"sqmatch", "axmatch"}) {
        const std::string screen = in.dir + "/no/s.png";
        const ProcessResult r = in.run(program, screen, in.sup);
        EXPECT_EQ(r.status, 255) << program;
        ASSERT_FALSE(r.out.empty()) << program;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << program << ": " << r.out;
        EXPECT_NE(r.out.find(screen), std::string::npos) << program << ": " << r.out;
        const auto lines = report_records(read_file(in.dir + "/r.jsonl"));
        ASSERT_FALSE(lines.empty()) << program;
        EXPECT_EQ(lines.back().at("end"), "error") << program;
        EXPECT_EQ(lines.back().at("message"), r.out) << program;
        EXPECT_FALSE(file_exists(in.dir + "/no")) << program;
        EXPECT_FALSE(file_exists(in.dir + "/out")) << program;
    }
}

TEST(ScreenFile, AxmatchPageSnapshotNeverReplacesAnInput) {
    // 26 frames: the first page of 25 is written as s-P0.png before it is
    // cleared, and the support file has that name.
    const Folder in(26);
    const std::string support = in.dir + "/s-P0.png";
    const std::string records = read_file(in.sup);
    write_file(support, records);
    const ProcessResult r = in.run("axmatch", in.dir + "/s.png", support);
    EXPECT_EQ(r.status, 255) << r.out;
    EXPECT_NE(r.out.find("names the input file"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(support), records);
}

}  // namespace
}  // namespace match
