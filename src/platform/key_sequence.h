// Turns the bytes a terminal sends for one key into one key code. Arrow,
// function and editing keys arrive as Escape followed by '[' or 'O' and more
// bytes; they become kSequenceKey, so only the Escape key itself reads as
// Escape. Pure: the bytes come from a caller-supplied reader.
#pragma once

#include <functional>

namespace match {

// The code of a key the terminal sends as an escape sequence.
inline constexpr int kSequenceKey = 256;

// How long the next byte of a sequence may lag behind the Escape before the
// Escape counts as a key of its own.
inline constexpr int kSequenceGapMs = 50;

// Returns the next byte, waiting at most the given milliseconds; -1 if none.
using ByteReader = std::function<int(int timeout_ms)>;

struct DecodedKey {
    int key;
    int unread;  // a byte read past the key that belongs to the next key, or -1
};

// Decodes the key that starts with `first`, reading the rest through `next`.
DecodedKey decode_key(int first, const ByteReader& next);

}  // namespace match
