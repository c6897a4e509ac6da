/*
 * Loads a binary word model and answers two questions from it: how likely a symbol is after those
 * before it, and which characters a reading may stand for. WordModel::parse takes the bytes
 * strictly in file order through Reader, which throws at the first value that does not fit.
 * N-grams and context weights go into two hash tables keyed by their packed symbols, and the
 * confusions into one sorted list. The lookups rely on what parse has checked and sorted, so a
 * change to either side must keep the other in step.
 */
#include "page/words/word_model.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <tuple>

#include "input/text_file.h"

namespace match {
namespace {

constexpr char kMagic[8] = {'R', 'P', 'W', 'O', 'R', 'D', 'M', 'D'};
constexpr uint32_t kVersion = 1;
// Bounds on what a model may hold: far above the bundled one's, far below
// what would take the reader's memory.
constexpr uint32_t kMaxGrams = 8'000'000;
constexpr uint32_t kMaxConfusions = 100'000;
// A key packs symbols as base 29 digits, each stored as symbol + 1 so that no digit is 0. The edge
// followed by a (symbols 0 and 1) gives 1 * 29 + 2 = 31. Six symbols stay below 29^6 =
// 594,823,321, which fits 32 bits; seven would not.
constexpr uint32_t kBase = WordModel::kSymbols + 1;

struct Reader {
    std::span<const uint8_t> bytes;
    const std::string& name;
    size_t at = 0;

    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("word model " + name + ": " + why);
    }
    const uint8_t* take(size_t n) {
        // Compared by what is left, since at + n could wrap; at never passes the end, so the
        // subtraction cannot.
        if (bytes.size() - at < n) fail("cut short");
        const uint8_t* p = bytes.data() + at;
        at += n;
        return p;
    }
    uint32_t u32() {
        const uint8_t* p = take(4);
        // Put together byte by byte, low byte first, so the result does not depend on the
        // machine's byte order.
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int16_t i16() {
        const uint8_t* p = take(2);
        return static_cast<int16_t>(uint16_t(p[0]) | uint16_t(uint16_t(p[1]) << 8));
    }
};

// The number of symbols of a key, or 0 when it is not one of a model of
// that order (a digit 0, or longer than the order).
int key_length(uint32_t key, int order) {
    int n = 0;
    while (key > 0) {
        // Key 31 gives the digits 2 and 1, so length 2; key 29 ends in a digit 0 and is refused.
        // Key 0 skips the loop and also returns 0.
        if (key % kBase == 0) return 0;
        key /= kBase;
        ++n;
    }
    return n <= order ? n : 0;
}

size_t table_size(size_t n) {
    // A power of two, as slot_of's mask needs, and at least twice the entries: 9 entries take 32
    // slots. The free slots are what ends the probing in put and find.
    size_t size = 16;
    while (size < 2 * n) size *= 2;
    return size;
}

uint32_t slot_of(uint32_t key, size_t size) {
    return static_cast<uint32_t>((key * 2654435761u) & (size - 1));
}

// Keys of one table: ascending, each a key of the model.
std::vector<uint32_t> read_keys(Reader& in, uint32_t n, int order, int least, const char* what) {
    std::vector<uint32_t> keys(n);
    for (uint32_t i = 0; i < n; ++i) {
        keys[i] = in.u32();
        const int length = key_length(keys[i], order);
        if (length < least) in.fail(std::string("a key of its ") + what + " is not one");
        // Strictly ascending also rules out duplicates, which put would store in two slots without
        // noticing.
        if (i > 0 && keys[i] <= keys[i - 1])
            in.fail(std::string("its ") + what + " are not in order");
    }
    return keys;
}

}  // namespace

void WordModel::put(std::vector<uint32_t>& keys, std::vector<int16_t>& values, uint32_t key,
                    int16_t value) {
    // The key must be nonzero and not yet in the table; a taken slot sends it on to the next,
    // wrapping round at the end.
    size_t slot = slot_of(key, keys.size());
    while (keys[slot] != 0) slot = (slot + 1) & (keys.size() - 1);
    keys[slot] = key;
    values[slot] = value;
}

const int16_t* WordModel::find(const std::vector<uint32_t>& keys,
                               const std::vector<int16_t>& values, uint32_t key) {
    // A default-made model has no slots, and the mask below would be meaningless for size 0.
    if (keys.empty()) return nullptr;
    size_t slot = slot_of(key, keys.size());
    while (keys[slot] != 0) {
        if (keys[slot] == key) return &values[slot];
        slot = (slot + 1) & (keys.size() - 1);
    }
    return nullptr;
}

double WordModel::log_p(std::span<const uint8_t> before, int s) const {
    if (empty() || s < 0 || s >= kSymbols) return 0.0;
    const size_t context = std::min(before.size(), static_cast<size_t>(order_ - 1));
    const std::span<const uint8_t> h = before.subspan(before.size() - context);
    double backoff = 0.0;
    // Starts with the longest context and drops the oldest symbol each time an n-gram is missing,
    // adding that context's backoff weight if it has one. With a weight of -300 and the shorter
    // n-gram at -1200 the result is -0.3 - 1.2 = -1.5.
    for (size_t from = 0; from <= context; ++from) {
        uint32_t ctx = 0;
        for (size_t i = from; i < context; ++i) ctx = ctx * kBase + h[i] + 1;
        const uint32_t key = ctx * kBase + static_cast<uint32_t>(s) + 1;
        if (const int16_t* v = find(keys_, values_, key)) return backoff + *v / 1000.0;
        if (ctx != 0)
            if (const int16_t* b = find(context_keys_, context_values_, ctx))
                backoff += *b / 1000.0;
    }
    return backoff;  // not reached: every unigram is in the model
}

uint8_t channel_band(double probability) {
    uint8_t band = 0;
    // Counts the bounds reached: 0.5 gives band 0, 0.7 gives 1 and 0.98 gives 2.
    for (const double b : kChannelBands) band += probability >= b ? 1 : 0;
    return band;
}

std::span<const WordModel::Confusion> WordModel::stands_for(char32_t reading,
                                                            double probability) const {
    const uint8_t band = channel_band(probability);
    const auto key = [](const Confusion& c) { return std::pair(c.reading, c.band); };
    // The search compares reading and band only, so the order by cost inside a band does not
    // disturb it. The span returned points into the model and is empty when nothing matches.
    const auto lo = std::lower_bound(
        confusions_.begin(), confusions_.end(), std::pair(reading, band),
        [&](const Confusion& c, const std::pair<char32_t, uint8_t>& k) { return key(c) < k; });
    auto hi = lo;
    while (hi != confusions_.end() && key(*hi) == std::pair(reading, band)) ++hi;
    return {lo, hi};
}

WordModel WordModel::parse(std::span<const uint8_t> bytes, const std::string& name) {
    Reader in{bytes, name};
    if (std::memcmp(in.take(sizeof kMagic), kMagic, sizeof kMagic) != 0)
        in.fail("not a word model");
    if (in.u32() != kVersion) in.fail("a version this reader does not know");
    const uint32_t order = in.u32();
    if (order < 2 || order > static_cast<uint32_t>(kMaxOrder)) in.fail("an order out of range");
    if (in.u32() != static_cast<uint32_t>(kSymbols)) in.fail("other symbols");
    const uint32_t grams = in.u32(), contexts = in.u32(), confusions = in.u32();
    if (grams > kMaxGrams || contexts > kMaxGrams || confusions > kMaxConfusions)
        in.fail("more entries than a word model holds");
    // A table entry is a 4-byte key and a 2-byte value; a confusion is three 4-byte characters, a
    // 2-byte cost, the band and one more byte. The exact match is required before any table is
    // sized by these counts.
    const size_t body = size_t{6} * grams + size_t{6} * contexts + size_t{16} * confusions;
    if (bytes.size() - in.at != body) in.fail("not the size its header gives");
    WordModel m;
    m.order_ = static_cast<int>(order);
    // All keys come first, then their values in the same order, so the keys are held until the
    // values are read.
    const std::vector<uint32_t> gram_keys = read_keys(in, grams, m.order_, 1, "n-grams");
    m.keys_.assign(table_size(grams), 0);
    m.values_.assign(m.keys_.size(), 0);
    size_t unigrams = 0;
    for (uint32_t k : gram_keys) {
        const int16_t v = in.i16();
        if (v > 0) in.fail("a probability above one");
        put(m.keys_, m.values_, k, v);
        unigrams += key_length(k, m.order_) == 1 ? 1 : 0;
    }
    // One-symbol keys are distinct and lie in 1 to 28, so a count of 28 means that all are there.
    // This is what lets log_p end at the latest with the symbol alone.
    if (unigrams != static_cast<size_t>(kSymbols)) in.fail("not every symbol on its own");
    // A context is at most order - 1 symbols long, the longest that log_p looks up.
    const std::vector<uint32_t> context_keys = read_keys(in, contexts, m.order_ - 1, 1, "contexts");
    m.context_keys_.assign(table_size(contexts), 0);
    m.context_values_.assign(m.context_keys_.size(), 0);
    // A backoff weight is no probability, so a positive one is accepted here.
    for (uint32_t k : context_keys) put(m.context_keys_, m.context_values_, k, in.i16());
    for (uint32_t i = 0; i < confusions; ++i) {
        Confusion c;
        c.reading = in.u32();
        c.truth = in.u32();
        c.second = in.u32();
        const int16_t cost = in.i16();
        c.band = *in.take(1);
        in.take(1);
        // A second of 0 means a single true character, and only then is a truth equal to the
        // reading refused. The band may equal the number of bounds, as two bounds make three
        // bands.
        if (c.reading == 0 || c.reading > 0x10FFFF || c.truth == 0 || c.truth > 0x10FFFF ||
            c.second > 0x10FFFF || (c.reading == c.truth && c.second == 0) || cost < 0 ||
            c.band > std::size(kChannelBands))
            in.fail("a confusion it cannot hold");
        if (!m.confusions_.empty()) {
            const Confusion& p = m.confusions_.back();
            const auto key = [](const Confusion& x) {
                return std::tuple(x.reading, x.band, x.truth, x.second);
            };
            // Compared with the entry before it in the file, so the sort by cost has to wait until
            // all are read.
            if (key(c) <= key(p)) in.fail("its confusions are not in order");
        }
        c.nats = static_cast<float>(cost / 1000.0);
        m.confusions_.push_back(c);
    }
    // Cheapest first within a reading's band.
    for (auto lo = m.confusions_.begin(); lo != m.confusions_.end();) {
        auto hi = lo;
        while (hi != m.confusions_.end() && hi->reading == lo->reading && hi->band == lo->band)
            ++hi;
        // Stable, so equal costs keep their order by truth and second.
        std::stable_sort(lo, hi,
                         [](const Confusion& a, const Confusion& b) { return a.nats < b.nats; });
        lo = hi;
    }
    return m;
}

int model_symbol(char32_t c) {
    // Both cases of a letter share a symbol: a and A give 1, z and Z give 26. The edge's 0 is
    // never returned.
    if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a') + 1;
    if (c >= U'A' && c <= U'Z') return static_cast<int>(c - U'A') + 1;
    if (c >= U'0' && c <= U'9') return WordModel::kDigit;
    return -1;
}

WordModel load_word_model(const std::string& path) {
    const std::string text = read_file_within(path, kMaxWordModelBytes, "word model");
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    // The model keeps its own copies of what it needs, so the text may go when this returns.
    return WordModel::parse(std::span<const uint8_t>(data, text.size()), path);
}

}  // namespace match
