// The second reading only ever adds, at a bounded cost: a second ink past
// the layout's piece limit, or holding many times the first reading's
// pieces (a blurred page's pixel noise turned to ink), is not read, the
// first reading stands and the report says why; and a page refused for its
// pieces is named in the refusal.
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/process_runner.h"
#include "common/readpage_runs.h"
#include "common/report_reading.h"
#include "page/demo_pages.h"

namespace match {
namespace {

using testing::make_temp_dir;
using testing::read_file;
using testing::write_file;

test::ProgramRun readpage(const std::string& dir, const std::vector<std::string>& args) {
    return test::run_readpage(dir, args);
}

// The demo page's first line on a wide page, and below it squares of 3 x 3
// pixels at `level`, 5 pixels apart: 210,000 of them, past the layout's
// limit of pieces. Faint squares (level 200) are no ink to Sauvola's
// threshold, but a second reading's joined faint strokes take each.
std::string squares_page(const std::string& dir, l_uint32 level) {
    PIX* line = pixRead(test::one_line_page(dir).c_str());
    PIX* page = pixCreate(2500, 2250, 8);
    pixSetAll(page);
    pixRasterop(page, 0, 0, pixGetWidth(line), pixGetHeight(line), PIX_SRC, line, 0, 0);
    for (l_int32 y = 150; y + 3 <= 2250; y += 5)
        for (l_int32 x = 0; x + 3 <= 2500; x += 5)
            for (l_int32 r = 0; r < 3; ++r)
                for (l_int32 c = 0; c < 3; ++c) pixSetPixel(page, x + c, y + r, level);
    const std::string path = dir + "/squares-" + std::to_string(level) + ".png";
    pixWrite(path.c_str(), page, IFF_PNG);
    pixDestroy(&page);
    pixDestroy(&line);
    return path;
}

// The demo page at 75 %, its first lines, blurred (sigma 1.5) with pixel
// noise (sigma 30): its first reading reads badly enough for a second, whose
// joined faint strokes turn the noise into thousands of pieces.
std::string noisy_page(const std::string& dir) {
    PIX* demo = pixRead(test::kDemoPage.c_str());
    PIX* small = pixScale(demo, 0.75f, 0.75f);
    BOX* box = boxCreate(0, 30, 852, 210);
    PIX* part = pixClipRectangle(small, box, nullptr);
    L_KERNEL* kernel = makeGaussianKernel(4, 4, 1.5f, 1.0f);
    PIX* blurred = pixConvolve(part, kernel, 8, 1);
    srand(1);
    PIX* noisy = pixAddGaussianNoise(blurred, 30.0f);
    const std::string path = dir + "/noisy.png";
    pixWrite(path.c_str(), noisy, IFF_PNG);
    for (PIX* p : {demo, small, part, blurred, noisy}) pixDestroy(&p);
    boxDestroy(&box);
    kernelDestroy(&kernel);
    return path;
}

// The page's report record.
nlohmann::json page_record(const std::string& report) {
    for (const nlohmann::json& r : testing::report_records(read_file(report)))
        if (r["type"] == "page") return r;
    return {};
}

TEST(SecondReading, PastTheLayoutsPieceLimitLeavesTheFirstReadingStanding) {
    const std::string d = make_temp_dir();
    // A word list that holds none of the page's words: it reads badly.
    write_file(d + "/words.txt", "zebra\nquartz\n");
    const std::string page = squares_page(d, 200);
    const test::ProgramRun r =
        readpage(d, {"--lexicon", d + "/words.txt", "--report", d + "/r", page});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Reading a page of print takes more than a\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(page_record(d + "/r")
                  .value("second_reading", "")
                  .rfind("skipped: its ink holds more pieces than the layout's limit of 200000", 0),
              0u)
        << page_record(d + "/r").dump();
}

TEST(SecondReading, APageRefusedForItsPiecesIsNamed) {
    const std::string d = make_temp_dir();
    const std::string page = squares_page(d, 0);
    const test::ProgramRun r = readpage(d, {"--no-context", page});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("readpage: page 1 of " + page + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("pieces of ink, more than the limit of 200000"), std::string::npos);
}

TEST(SecondReading, AnInkOfManyTimesTheFirstReadingsPiecesIsNotFitted) {
    const std::string d = make_temp_dir();
    const std::string page = noisy_page(d);
    const test::ProgramRun r = readpage(d, {"--report", d + "/r", page});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Reading a page of print", 0), 0u) << r.out;
    const std::string second = page_record(d + "/r").value("second_reading", "");
    EXPECT_EQ(second.rfind("skipped: its ink holds ", 0), 0u) << second;
    EXPECT_NE(second.find("times the first reading's"), std::string::npos) << second;
}

}  // namespace
}  // namespace match
