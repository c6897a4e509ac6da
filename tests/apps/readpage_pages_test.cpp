// readpage keeps every input in its place: a file that cannot be read, a
// TIFF directory that is damaged, a page larger than the limit by its
// header are each an empty part of the text between its form feeds, one
// line on standard error naming the page, a record in the report, and
// status 1; the pages after them are read.
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <cstdint>
#include <filesystem>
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

using test::count_of;

test::ProgramRun readpage(const std::string& dir, const std::vector<std::string>& args) {
    return test::run_readpage(dir, args);
}

uint32_t u16_at(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8;
}

// The offsets of a little-endian classic TIFF's directories, in order.
std::vector<uint32_t> directories(const std::string& tiff) {
    const auto u32 = [&](size_t at) { return u16_at(tiff, at) | u16_at(tiff, at + 2) << 16; };
    std::vector<uint32_t> out;
    for (uint32_t at = u32(4); at != 0; at = u32(at + 2 + 12 * u16_at(tiff, at))) out.push_back(at);
    return out;
}

// Calls entry(offset, tag) for each entry of the directory at `at`.
template <class Entry>
void each_entry(const std::string& bytes, uint32_t at, Entry entry) {
    const uint32_t entries = u16_at(bytes, at);
    for (uint32_t e = 0; e < entries; ++e) {
        const size_t offset = at + 2 + 12 * e;
        entry(offset, u16_at(bytes, offset));
    }
}

void put_u16(std::string& bytes, size_t at, uint32_t v) {
    bytes[at] = char(v & 0xff);
    bytes[at + 1] = char(v >> 8);
}

// A TIFF of three copies of the page; each directory's entries are then
// handed to `change` (the bytes, the directory's index, its offset).
template <class Change>
std::string three_page_tiff(const std::string& dir, const std::string& page, Change change) {
    const std::string path = dir + "/three.tif";
    PIX* pix = pixRead(page.c_str());
    pixWriteTiff(path.c_str(), pix, IFF_TIFF_ZIP, "w");
    pixWriteTiff(path.c_str(), pix, IFF_TIFF_ZIP, "a");
    pixWriteTiff(path.c_str(), pix, IFF_TIFF_ZIP, "a");
    pixDestroy(&pix);
    std::string bytes = read_file(path);
    const std::vector<uint32_t> dirs = directories(bytes);
    EXPECT_EQ(dirs.size(), 3u);
    for (size_t i = 0; i < dirs.size(); ++i) change(bytes, i, dirs[i]);
    write_file(path, bytes);
    return path;
}

TEST(ReadpagePages, EveryInputKeepsItsPlaceAndAReportRecord) {
    const std::string d = make_temp_dir();
    const std::string page = test::one_line_page(d);
    write_file(d + "/empty.png", "");
    write_file(d + "/notes.png", "not an image\n");
    const std::string text = readpage(d, {"--no-context", page}).out;
    ASSERT_FALSE(text.empty());
    const test::ProgramRun r =
        readpage(d, {"--no-context", "--report", d + "/report", page, d + "/missing.png",
                     d + "/empty.png", d + "/notes.png", page});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, std::string(text).append("\f\f\f\f").append(text));
    EXPECT_EQ(count_of(r.err, "\n"), 3u) << r.err;
    const auto records = testing::report_records(read_file(d + "/report"));
    ASSERT_EQ(records.size(), 7u);
    for (int p = 1; p <= 5; ++p) {
        EXPECT_EQ(records[size_t(p)]["page"], p);
        EXPECT_EQ(records[size_t(p)].contains("refused"), p >= 2 && p <= 4) << p;
    }
    EXPECT_EQ(records[6]["pages"], 5);
    EXPECT_EQ(records[6]["refused"], 3);
}

TEST(ReadpagePages, ADamagedTiffDirectoryIsOnePageRefusedAndThePagesAfterItAreRead) {
    const std::string d = make_temp_dir();
    const std::string page = test::one_line_page(d);
    const std::string text = readpage(d, {"--no-context", page}).out;
    // The second directory's tags made unknown ones: its image has no size.
    const std::string tiff = three_page_tiff(d, page, [](std::string& b, size_t i, uint32_t at) {
        if (i != 1) return;
        uint32_t unknown = 0xfff0;
        each_entry(b, at, [&](size_t entry, uint32_t) { put_u16(b, entry, unknown++); });
    });
    const test::ProgramRun r = readpage(d, {"--no-context", tiff});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, std::string(text).append("\f\f").append(text));
    EXPECT_EQ(r.err, "readpage: page 2 of " + tiff + ": the image cannot be decoded\n");
}

TEST(ReadpagePages, ATiffPageLargerThanTheLimitIsRefusedByItsHeader) {
    const std::string d = make_temp_dir();
    const std::string page = test::one_line_page(d);
    const std::string text = readpage(d, {"--no-context", page}).out;
    // The second directory's width and height (tags 256, 257) made 40,000.
    const std::string tiff = three_page_tiff(d, page, [](std::string& b, size_t i, uint32_t at) {
        if (i != 1) return;
        each_entry(b, at, [&](size_t entry, uint32_t tag) {
            if (tag != 256 && tag != 257) return;
            for (int k = 8; k < 12; ++k) b[entry + size_t(k)] = 0;
            put_u16(b, entry + 8, 40000);
        });
    });
    const test::ProgramRun r = readpage(d, {"--no-context", tiff});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, std::string(text).append("\f\f").append(text));
    EXPECT_EQ(r.err, "readpage: page 2 of " + tiff +
                         ": 40000 x 40000 pixels, more than the limit of 100000000\n");
}

}  // namespace
}  // namespace match
