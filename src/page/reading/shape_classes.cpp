/*
 * Packs each bitmap into 64-bit words so that frames can be compared a word at a time, then sorts
 * them into classes in two stages. Frames with equal pixels are first gathered through a hash, and
 * each such group is then placed as a whole, by its first frame alone. Groups are taken largest
 * first, and one that matches no earlier leader founds a class, so the order of the groups decides
 * which frames lead.
 */
#include "page/reading/shape_classes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>

namespace match {
namespace {

// A frame's pixels packed 64 to a word, row by row.
struct Packed {
    int32_t rows = 0, cols = 0;
    std::vector<uint64_t> bits;
    int64_t ink = 0;

    bool operator==(const Packed& o) const {
        return rows == o.rows && cols == o.cols && bits == o.bits;
    }
};

// Each row starts on a new word, and the bits past its last column stay 0, so they never count as
// differences. With 70 columns a row takes 2 words, and column 69 is bit 5 of the second.
Packed packed(const Bitmap& b) {
    Packed p{b.rows, b.cols, {}, 0};
    const size_t words = (size_t(b.cols) + 63) / 64;
    p.bits.assign(size_t(b.rows) * words, 0);
    for (int32_t r = 0; r < b.rows; ++r)
        for (int32_t c = 0; c < b.cols; ++c)
            if (b.at(r, c)) {
                p.bits[size_t(r) * words + size_t(c) / 64] |= uint64_t{1} << (size_t(c) % 64);
                ++p.ink;
            }
    return p;
}

size_t hash_of(const Packed& p) {
    uint64_t h = 1469598103934665603ull ^ (uint64_t(uint32_t(p.rows)) << 32 | uint32_t(p.cols));
    for (const uint64_t w : p.bits) h = (h ^ w) * 1099511628211ull;
    return size_t(h);
}

// Needs frames of one size, which share checks first: the loop runs over a's words and indexes b
// with them.
int64_t differing(const Packed& a, const Packed& b) {
    int64_t n = 0;
    for (size_t i = 0; i < a.bits.size(); ++i) n += std::popcount(a.bits[i] ^ b.bits[i]);
    return n;
}

double share(const Packed& a, const Packed& b) {
    if (a.rows != b.rows || a.cols != b.cols) return 1.0;
    const int64_t ink = a.ink + b.ink;
    return ink == 0 ? 0.0 : double(differing(a, b)) / double(ink);
}

// The frames grouped by identical pixels, largest group first (then by
// their first frame).
std::vector<std::vector<size_t>> identical_groups(const std::vector<Packed>& frames) {
    std::unordered_map<size_t, std::vector<size_t>> by_hash;  // hash: indices into groups
    std::vector<std::vector<size_t>> groups;
    for (size_t i = 0; i < frames.size(); ++i) {
        std::vector<size_t>& same_hash = by_hash[hash_of(frames[i])];
        // Frames of different pixels can share a hash, so the pixels themselves decide.
        auto g = std::find_if(same_hash.begin(), same_hash.end(),
                              [&](size_t k) { return frames[groups[k].front()] == frames[i]; });
        if (g != same_hash.end()) {
            groups[*g].push_back(i);
        } else {
            same_hash.push_back(groups.size());
            groups.push_back({i});
        }
    }
    // Stable, so groups of equal size keep the order of their first frames.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return groups;
}

}  // namespace

double differing_share(const Bitmap& a, const Bitmap& b) {
    return share(packed(a), packed(b));
}

ShapeClasses shape_classes(std::span<const Bitmap* const> frames, double match) {
    std::vector<Packed> bits;
    bits.reserve(frames.size());
    for (const Bitmap* f : frames) bits.push_back(packed(*f));
    ShapeClasses out;
    out.class_of.assign(frames.size(), 0);
    // The leaders by their ink, for the search: a frame whose ink differs
    // from a leader's by more than the share allows cannot be in its class.
    std::multimap<int64_t, size_t> by_ink;
    for (const std::vector<size_t>& group : identical_groups(bits)) {
        const Packed& g = bits[group.front()];
        size_t joined = out.leader.size();
        double best = match;
        if (match > 0.0) {
            // Two frames differ in at least the difference of their ink counts, which bounds the
            // leaders worth comparing. With ink 100 and match 0.1, low is 81 and high 123;
            // rounding only widens the range.
            const auto low = int64_t(double(g.ink) * (1.0 - match) / (1.0 + match));
            const int64_t high = match < 0.5
                                     ? int64_t(double(g.ink) * (1.0 + match) / (1.0 - match)) + 1
                                     : std::numeric_limits<int64_t>::max();
            for (auto it = by_ink.lower_bound(low); it != by_ink.end() && it->first <= high; ++it) {
                const Packed& leader = bits[out.leader[it->second]];
                if (leader.rows != g.rows || leader.cols != g.cols) continue;
                const double s = share(g, leader);
                // joined starts above every class number, so a share of exactly match still joins;
                // later ties go to the earlier class.
                if (s < best || (s == best && it->second < joined)) {
                    best = s;
                    joined = it->second;
                }
            }
        }
        if (joined == out.leader.size()) {
            out.leader.push_back(group.front());
            by_ink.emplace(g.ink, joined);
        }
        for (const size_t i : group) out.class_of[i] = joined;
    }
    return out;
}

}  // namespace match
