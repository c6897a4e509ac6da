#include "platform/key_sequence.h"

namespace match {
namespace {

constexpr int kEscapeByte = 27;
constexpr int kLongestSequence = 16;  // bytes after the introducer; guards a stuck stream

bool is_final_byte(int b) {
    return b >= 0x40 && b <= 0x7e;
}

// Control sequence: parameter and intermediate bytes up to one final byte.
// The Linux console's F1-F5 send "[[" and one letter.
void skip_control_sequence(const ByteReader& next) {
    int b = next(kSequenceGapMs);
    if (b == '[') {
        next(kSequenceGapMs);
        return;
    }
    for (int n = 0; b >= 0 && !is_final_byte(b) && n < kLongestSequence; ++n)
        b = next(kSequenceGapMs);
}

}  // namespace

DecodedKey decode_key(int first, const ByteReader& next) {
    if (first != kEscapeByte) return {first, -1};
    const int b = next(kSequenceGapMs);
    if (b == '[') {
        skip_control_sequence(next);
        return {kSequenceKey, -1};
    }
    if (b == 'O') {
        next(kSequenceGapMs);
        return {kSequenceKey, -1};
    }
    return {kEscapeByte, b};
}

}  // namespace match
