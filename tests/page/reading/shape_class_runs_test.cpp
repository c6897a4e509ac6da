// Shape classes over a whole page: a page whose lines are one line printed
// three times reads, with its pixel-identical characters fitted once each
// (and each member left to its own word), exactly as with every character
// fitted on its own, at a third of the fits or fewer; the report gives the
// page's fits.
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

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

// The demo page's first line three times, one below the other.
std::string three_lines_page(const std::string& dir) {
    PIX* line = pixRead(test::one_line_page(dir).c_str());
    const l_int32 w = pixGetWidth(line), h = pixGetHeight(line);
    PIX* page = pixCreate(w, 3 * h + 40, pixGetDepth(line));
    pixSetAll(page);
    for (l_int32 k = 0; k < 3; ++k) pixRasterop(page, 0, 20 + k * h, w, h, PIX_SRC, line, 0, 0);
    const std::string path = dir + "/three-lines.png";
    pixWrite(path.c_str(), page, IFF_PNG);
    pixDestroy(&page);
    pixDestroy(&line);
    return path;
}

size_t page_fits(const std::string& report) {
    for (const nlohmann::json& r : testing::report_records(read_file(report)))
        if (r["type"] == "page") return r["fits"].get<size_t>();
    return 0;
}

TEST(ShapeClassRuns, IdenticalCharactersAreFittedOnceAndReadTheSame) {
    const std::string dir = make_temp_dir();
    const std::string page = three_lines_page(dir);
    const test::ProgramRun alone =
        test::run_readpage(dir, {"--no-shape-classes", "--report", "{D}/alone.json", page});
    const test::ProgramRun classed = test::run_readpage(
        dir, {"--class-match", "0", "--no-class-votes", "--report", "{D}/classed.json", page});
    ASSERT_EQ(alone.status, 0) << alone.err;
    ASSERT_EQ(classed.status, 0) << classed.err;
    EXPECT_EQ(test::count_of(alone.out, "\n"), 3u) << alone.out;
    EXPECT_EQ(classed.out, alone.out);
    const size_t alone_fits = page_fits(dir + "/alone.json");
    const size_t classed_fits = page_fits(dir + "/classed.json");
    EXPECT_GT(classed_fits, 0u);
    EXPECT_LE(3 * classed_fits, alone_fits) << classed_fits << " of " << alone_fits;
}

}  // namespace
}  // namespace match
