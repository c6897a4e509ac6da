/*
 * Checks how decode_key turns a first byte and the bytes after it into one key, with a scripted
 * reader in place of a terminal. Each table case passes its first byte directly and queues the
 * rest in Bytes, which decode_key calls with a timeout for each further byte. Afterwards the queue
 * shows what was left alone and the recorded waits show how long it was ready to wait.
 */
#include "platform/key_sequence.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace match {
namespace {

// Bytes that are already there, then nothing (every later wait times out).
struct Bytes {
    std::deque<int> left;
    std::vector<int> waits;
    int operator()(int timeout_ms) {
        waits.push_back(timeout_ms);
        if (left.empty()) return -1;
        const int b = left.front();
        left.pop_front();
        return b;
    }
};

// unread is a byte that was read but belongs to the next key, or -1. For escape, 'x', 'y' the 'x'
// has to be read to rule out a sequence, so it comes back in unread while 'y' stays queued: left
// is 1.
struct SequenceCase {
    const char* name;
    std::string bytes;  // the first one is the byte already read
    int key;
    int unread;
    std::size_t left;  // bytes that stay for later keys
};

void PrintTo(const SequenceCase& c, std::ostream* out) {
    *out << c.name;
}

class KeySequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(KeySequence, DecodesOneKeyAndTakesOnlyItsBytes) {
    const SequenceCase& c = GetParam();
    Bytes bytes;
    for (std::size_t i = 1; i < c.bytes.size(); ++i)
        bytes.left.push_back(static_cast<unsigned char>(c.bytes[i]));
    // The cast keeps high bytes positive, apart from the -1 of a timeout. std::ref makes
    // decode_key use this very object, so its queue and waits can be checked afterwards.
    const DecodedKey decoded = decode_key(static_cast<unsigned char>(c.bytes[0]), std::ref(bytes));
    EXPECT_EQ(decoded.key, c.key);
    EXPECT_EQ(decoded.unread, c.unread);
    EXPECT_EQ(bytes.left.size(), c.left);
    for (int wait : bytes.waits) EXPECT_EQ(wait, kSequenceGapMs);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeySequence,
    ::testing::Values(SequenceCase{"PlainByteReadsNothingMore", "ab", 'a', -1, 1},
                      SequenceCase{"LoneEscape", "\x1b", 27, -1, 0},
                      SequenceCase{"EscapeThenLetter", "\x1bxy", 27, 'x', 1},
                      SequenceCase{"EscapeThenEscape", "\x1b\x1b[A", 27, 27, 2},
                      SequenceCase{"Arrow", "\x1b[Ab", kSequenceKey, -1, 1},
                      SequenceCase{"SS3Key", "\x1bOPb", kSequenceKey, -1, 1},
                      SequenceCase{"ParametersAndFinal", "\x1b[1;5Cb", kSequenceKey, -1, 1},
                      SequenceCase{"TildeFinal", "\x1b[24~b", kSequenceKey, -1, 1},
                      SequenceCase{"ConsoleF1", "\x1b[[Ab", kSequenceKey, -1, 1},
                      SequenceCase{"CutShort", "\x1b[12", kSequenceKey, -1, 0},
                      SequenceCase{"IntroducerOnly", "\x1b[", kSequenceKey, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeySequence, EndlessParametersStopAfterABoundedRead) {
    Bytes bytes;
    bytes.left = {'['};
    // A byte is added before each read, so no timeout can end the sequence; only a limit inside
    // decode_key can.
    const DecodedKey decoded = decode_key(27, [&](int ms) {
        bytes.left.push_back('1');  // a stream that never sends a final byte
        return bytes(ms);
    });
    EXPECT_EQ(decoded.key, kSequenceKey);
    EXPECT_LT(bytes.waits.size(), 100u);
}

}  // namespace
}  // namespace match
