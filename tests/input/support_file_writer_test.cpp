// Support records written here must read back through the programs' reader
// point for point, and records the programs could not load are refused.
#include "input/support_file_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/fixture_files.h"
#include "input/support_file.h"
#include "state/capacities.h"

namespace match {
namespace {

using match::testing::stream_of;

// Each point goes one row down and two columns left, so no two are alike and a swapped or shifted
// pair would be noticed.
std::vector<GridPoint> line_of(int n, int row0, int col0) {
    std::vector<GridPoint> pts;
    for (int i = 0; i < n; ++i) pts.push_back({row0 + i, col0 - 2 * i});
    return pts;
}

TEST(SupportFileWriter, RecordsReadBackThroughTheProgramsReader) {
    // Covers an empty record, both ends of the 16-bit range and the largest count accepted. The
    // point (-1, -1) looks just like what the reader gives for missing data, so only the count
    // shows that it was really stored.
    const std::vector<std::vector<GridPoint>> records = {
        {},
        {{0, 0}},
        {{299, 299}, {0, 299}, {150, 7}},
        {{-32768, 32767}, {32767, -32768}, {-1, -1}},
        line_of(kMaxSupport, 10, 290),
    };
    std::vector<uint8_t> file;
    for (const auto& r : records) append_support_record(file, r);
    auto f = stream_of(file);
    // Asks for one record more than was written, to show that the writer leaves no stray words at
    // the end.
    const auto read = read_support_records(f.get(), int(records.size()) + 1);
    for (size_t k = 0; k < records.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(read[k].count, int(records[k].size()));
        // Stops here on a mismatch, as the loop below indexes both lists with the same i.
        ASSERT_EQ(read[k].points.size(), records[k].size());
        for (size_t i = 0; i < records[k].size(); ++i) {
            EXPECT_EQ(read[k].points[i].first, records[k][i].row);
            EXPECT_EQ(read[k].points[i].second, records[k][i].column);
        }
    }
    EXPECT_EQ(read.back().count, -1);  // nothing after the last record
}

TEST(SupportFileWriter, WordsAreLittleEndianCountThenRowColumnPairs) {
    std::vector<uint8_t> file;
    append_support_record(file, std::vector<GridPoint>{{0x0102, -2}, {300, 0x7F00}});
    // The count 2 comes first, then 0x0102 as 02 01, -2 as FE FF, 300 (0x012C) as 2C 01 and 0x7F00
    // as 00 7F.
    const std::vector<uint8_t> expected = {2, 0, 0x02, 0x01, 0xFE, 0xFF, 0x2C, 0x01, 0x00, 0x7F};
    EXPECT_EQ(file, expected);
}

// The value and the limit are texts that must both appear in the message of the exception.
struct Refusal {
    std::vector<GridPoint> points;
    const char* value;
    const char* limit;
};

TEST(SupportFileWriter, RefusesRecordsTheProgramsCannotLoad) {
    // In the first case the coordinates all fit, down to column -600, so only the count can be
    // refused. In the second the bad value is in the last point, after words that could have been
    // written already: the whole record has to be checked before anything is appended.
    const std::vector<Refusal> cases = {
        {line_of(kMaxSupport + 1, 0, 0), "301", "300"},
        {{{0, 0}, {32768, 0}}, "32768", "32767"},
        {{{0, -32769}}, "-32769", "-32768"},
    };
    for (const Refusal& c : cases) {
        // Starts with one byte, so that the check after the refusal also shows earlier contents
        // are left alone.
        std::vector<uint8_t> file = {7};
        try {
            append_support_record(file, c.points);
            ADD_FAILURE() << "accepted a record with " << c.value;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.value), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.limit), std::string::npos) << e.what();
        }
        EXPECT_EQ(file, std::vector<uint8_t>{7});  // nothing half-written
    }
}

}  // namespace
}  // namespace match
