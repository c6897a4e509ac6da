/*
 * Feeds small byte streams to the word and record readers and pins down what they return when the
 * data runs out. A record is a count word followed by that many pairs of words. A word that cannot
 * be read in full comes back as -1, and the record reader passes this on: a missing count gives a
 * record with count -1 and no points, missing coordinates become -1 each.
 */
#include "input/support_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "common/fixture_files.h"

namespace match {
namespace {

using match::testing::stream_of;

// Low byte first. The masks take the lowest 16 bits, so a negative value comes out in two's
// complement.
std::vector<uint8_t> words(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    return out;
}

TEST(SupportFile, WordsAreLittleEndianSigned) {
    // FE FF is 0xFFFE, or -2, and 00 80 is 0x8000, the lowest value. A stored FF FF would read as
    // -1 too, so the value alone does not tell the end of the data.
    auto f = stream_of({0x34, 0x12, 0xFE, 0xFF, 0x00, 0x80});
    EXPECT_EQ(read_word(f.get()), 0x1234);
    EXPECT_EQ(read_word(f.get()), -2);
    EXPECT_EQ(read_word(f.get()), -32768);
    EXPECT_EQ(read_word(f.get()), -1);  // past the end
}

TEST(SupportFile, ALastOddByteReadsAsMinusOne) {
    auto f = stream_of({0x05, 0x00, 0x07});
    EXPECT_EQ(read_word(f.get()), 5);
    EXPECT_EQ(read_word(f.get()), -1);
    EXPECT_EQ(read_word(f.get()), -1);
}

TEST(SupportFile, RecordsReadInOrderAndMissingOnesCountMinusOne) {
    auto bytes = words({2, 10, 20, 30, 40, 1, 5, 6, 3, 1, 2});
    bytes.push_back(0x09);  // cut short: the third record's points read -1
    auto f = stream_of(bytes);
    const auto records = read_support_records(f.get(), 4);
    ASSERT_EQ(records.size(), 4u);
    using P = std::vector<std::pair<int16_t, int16_t>>;
    EXPECT_EQ(records[0].count, 2);
    EXPECT_EQ(records[0].points, (P{{10, 20}, {30, 40}}));
    EXPECT_EQ(records[1].points, (P{{5, 6}}));
    EXPECT_EQ(records[2].count, 3);
    EXPECT_EQ(records[2].points, (P{{1, 2}, {-1, -1}, {-1, -1}}));
    EXPECT_EQ(records[3].count, -1);
    EXPECT_TRUE(records[3].points.empty());
}

TEST(SupportFile, ReadingStartsAtTheFirstRecordWhateverWasReadBefore) {
    auto f = stream_of(words({1, 7, 8}));
    // Moves the stream on by one word. Without a return to the start, the reader would take the 7
    // as a count.
    read_word(f.get());
    EXPECT_EQ(read_support_records(f.get(), 1)[0].points.front().first, 7);
}

TEST(SupportFile, AnOversizedRecordStopsTheReading) {
    // 301 is one over the most points a record may have. Its points are not skipped to find the
    // next record, so the second one counts as missing although words follow.
    auto f = stream_of(words({301, 1, 2, 1, 5, 5}));
    const auto records = read_support_records(f.get(), 2);
    EXPECT_EQ(records[0].count, 301);
    EXPECT_TRUE(records[0].points.empty());
    EXPECT_EQ(records[1].count, -1);
}

}  // namespace
}  // namespace match
