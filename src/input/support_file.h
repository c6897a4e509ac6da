// The support file: template records of little-endian 16-bit words, a count
// followed by that many (row, column) points. Reading past the end of the
// file (a last odd byte included) yields the word -1. The first char_num
// records are read once and kept; every frame starts again from record 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace match {

struct TemplateRecord {
    int16_t count = -1;                               // as read; -1 past the end of the file
    std::vector<std::pair<int16_t, int16_t>> points;  // (pos_x, pos_y), min(count, limit) of them
};

// Reads the next word; -1 when fewer than two bytes are left.
int16_t read_word(std::FILE* in);

// Reads char_num records from the start of the stream. A record whose count
// exceeds kMaxSupport is kept with no points: loading it is refused, and the
// records after it can no longer be found, so they read as missing.
std::vector<TemplateRecord> read_support_records(std::FILE* in, int char_num);

}  // namespace match
