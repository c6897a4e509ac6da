// readpage reads pages side by side (--jobs) to the same bytes as one page
// at a time: the text, every table output, the PDF and the debug images,
// in the inputs' order, refusals and all, with the pool's threads shared
// out between the pages any way.
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/process_runner.h"
#include "common/readpage_runs.h"
#include "page/demo_pages.h"

namespace match {
namespace {

using testing::make_temp_dir;
using testing::read_file;
using testing::write_file;

// Every file a run wrote into its folder, by name, and its text.
struct RunOutputs {
    int status = -1;
    std::string out, err;
    std::map<std::string, std::string> files;
};

const char* const kOutputs[] = {"--tsv", "t.tsv",    "--hocr",        "h.html",      "--alto",
                                "a.xml", "--report", "r.jsonl",       "--tsv-words", "w.tsv",
                                "--pdf", "p.pdf",    "--debug-image", "d.png"};

RunOutputs run_with(const std::string& dir, const std::vector<std::string>& pages,
                    const std::vector<std::string>& split) {
    const std::string out = make_temp_dir();
    std::vector<std::string> args = split;
    for (size_t i = 0; i + 1 < std::size(kOutputs); i += 2) {
        args.emplace_back(kOutputs[i]);
        args.push_back(out + "/" + kOutputs[i + 1]);
    }
    args.insert(args.end(), pages.begin(), pages.end());
    const test::ProgramRun r = test::run_readpage(dir, args);
    RunOutputs o{r.status, r.out, r.err, {}};
    for (const auto& f : std::filesystem::directory_iterator(out))
        o.files[f.path().filename().string()] = read_file(f.path().string());
    return o;
}

// A three-page TIFF of the page.
std::string three_pages(const std::string& dir, const std::string& page) {
    const std::string path = dir + "/three.tif";
    PIX* pix = pixRead(page.c_str());
    for (const char* mode : {"w", "a", "a"}) pixWriteTiff(path.c_str(), pix, IFF_TIFF_ZIP, mode);
    pixDestroy(&pix);
    return path;
}

// A white page: read, but no text found.
std::string blank_page(const std::string& dir) {
    PIX* pix = pixCreate(300, 200, 8);
    pixSetAllArbitrary(pix, 255);
    const std::string path = dir + "/blank.png";
    pixWrite(path.c_str(), pix, IFF_PNG);
    pixDestroy(&pix);
    return path;
}

TEST(ReadpageJobs, PagesSideBySideWriteTheSameBytesAsOneAtATime) {
    const std::string d = make_temp_dir();
    const std::string line = test::one_line_page(d);
    write_file(d + "/notes.png", "not an image\n");
    const std::vector<std::string> pages = {test::kDemoPage,      line,          d + "/missing.png",
                                            three_pages(d, line), blank_page(d), d + "/notes.png",
                                            test::kDemoPage,      line};
    const RunOutputs one = run_with(d, pages, {"--jobs", "1", "--threads", "1"});
    EXPECT_EQ(one.status, 1);  // the missing, the undecodable and the blank page are refused
    EXPECT_EQ(test::count_of(one.out, "\f"), 9u);
    EXPECT_EQ(one.files.count("d-10.png"), 1u) << "one debug image a page";
    const std::vector<std::vector<std::string>> splits = {
        {"--jobs", "3", "--threads", "4"},
        {"--jobs", "8", "--threads", "2"},
        {"--jobs", "2", "--threads", "1"},
        {"--threads", "4"},  // the run's own choice
    };
    for (const std::vector<std::string>& split : splits) {
        const RunOutputs many = run_with(d, pages, split);
        const std::string named = split[0] + " " + split[1];
        EXPECT_EQ(many.status, one.status) << named;
        EXPECT_EQ(many.out, one.out) << named;
        EXPECT_EQ(many.err, one.err) << named;
        ASSERT_EQ(many.files.size(), one.files.size()) << named;
        for (const auto& [name, bytes] : one.files)
            EXPECT_TRUE(many.files.at(name) == bytes) << named << ": " << name << " differs";
    }
}

TEST(ReadpageJobs, AJobsCountOutOfRangeIsRefused) {
    const std::string d = make_temp_dir();
    for (const char* jobs : {"-1", "65", "x"}) {
        const test::ProgramRun r = test::run_readpage(d, {"--jobs", jobs, test::kDemoPage});
        EXPECT_GE(r.status, 104) << jobs;
        EXPECT_LE(r.status, 109) << jobs;
        EXPECT_NE(r.err.find("--jobs"), std::string::npos) << jobs << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << jobs;
    }
}

}  // namespace
}  // namespace match
