// glyph_frames: training samples for the glyph screen from a rendered page
// of known text, made as the page reader makes them: the page binarised,
// its layout found, each character framed (page/characters/char_framing)
// with its place on the line (page/characters/glyph_screen's features).
// Only the words the layout found character for character as the text has
// them are used, so every label is sure. Besides the characters, samples
// of "not one character": two neighbours of such a word framed as one (as
// letters that run together give) and pieces of a character cut across
// its columns at the reader's own cuts or across its rows (as a broken
// stroke gives).
//
//   glyph_frames PAGE TEXT OUT [--seed N] [--pairs P] [--cuts P] [--sauvola K]
//
// TEXT holds one line of the page per line, top to bottom: the row of its
// baseline in the page, a tab, then the line's words parted by blanks. The
// layout's lines, top to bottom, take the text's in order when there are as
// many; else each takes the text line whose baseline is nearest its own
// (within half the line pitch). P: the share of neighbours framed as a pair, and of characters
// cut into a piece. OUT is a file of fixed-size records (training/README.md):
// the label (code point; 0 for not one character), the kind (0 a
// character, 1 a pair, 2 a piece cut across its columns, 3 across its
// rows), the place features and the 64 x 64 frame, a bit a pixel.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "image/page_image.h"
#include "page/characters/char_framing.h"
#include "page/characters/char_merging.h"
#include "page/characters/glyph_screen.h"
#include "page/layout/char_geometry.h"
#include "page/layout/glyph_cuts.h"
#include "page/layout/page_layout.h"
#include "page/marks/char_marks.h"

namespace match {
namespace {

struct TextRow {
    double baseline = 0.0;
    std::vector<std::string> words;
};

std::vector<TextRow> text_rows(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<TextRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        TextRow r;
        r.baseline = std::strtod(line.substr(0, tab).c_str(), nullptr);
        std::istringstream words(line.substr(tab + 1));
        for (std::string w; words >> w;) r.words.push_back(w);
        if (!r.words.empty()) rows.push_back(r);
    }
    return rows;
}

// The C standard's example generator: the same samples on every machine.
struct Draw {
    uint64_t state;
    uint32_t next() {
        state = state * 1103515245u + 12345u;
        return uint32_t(state / 65536) % 32768u;
    }
    double uniform() { return next() / 32768.0; }
};

constexpr size_t kFrameSide = 64;
constexpr size_t kFrameBytes = kFrameSide * kFrameSide / 8;

struct Writer {
    std::ofstream out;
    size_t counts[4] = {0, 0, 0, 0};

    void add(char32_t label, uint8_t kind, const ScreenPlace& place, const Bitmap& frame) {
        if (frame.rows != int32_t(kFrameSide) || frame.cols != int32_t(kFrameSide)) return;
        if (ink_box(frame).empty()) return;
        const auto code = static_cast<uint32_t>(label);
        out.write(reinterpret_cast<const char*>(&code), 4);
        const std::array<uint8_t, 4> k{kind, 0, 0, 0};
        out.write(reinterpret_cast<const char*>(k.data()), 4);
        out.write(reinterpret_cast<const char*>(place.data()), sizeof(float) * place.size());
        std::array<uint8_t, kFrameBytes> bits{};
        for (size_t i = 0; i < kFrameSide * kFrameSide; ++i)
            if (frame.ink[i] != 0) bits[i / 8] = uint8_t(bits[i / 8] | (0x80u >> (i % 8)));
        out.write(reinterpret_cast<const char*>(bits.data()), bits.size());
        ++counts[kind];
    }
};

bool letter_or_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A piece of the character across its rows: the rows above (top) or from
// row `at` of its glyph, tight round its ink; its box in the page.
std::pair<Bitmap, Box> row_piece(const Bitmap& glyph, const Box& box, int32_t at, bool top) {
    Box part{top ? 0 : at, 0, top ? at - 1 : glyph.rows - 1, glyph.cols - 1};
    Bitmap piece = crop(glyph, part);
    const Box ink = ink_box(piece);
    if (ink.empty()) return {Bitmap(), Box{}};
    piece = crop(piece, ink);
    const Box in_page{box.top + part.top + ink.top, box.left + ink.left,
                      box.top + part.top + ink.bottom, box.left + ink.right};
    return {piece, in_page};
}

struct Rates {
    double pairs = 0.0, cuts = 0.0;
};

void frame_word(const PageLayout& layout, const TextLine& line, size_t first, size_t end,
                const std::string& word, const Rates& rates, Draw& draw, Writer& out) {
    const LineMetrics& m = line.metrics;
    const double cap = m.cap_height;
    std::vector<bool> framed(end - first, false);
    for (size_t i = first; i < end; ++i) {
        const PageChar& ch = line.chars[i];
        const char c = word[i - first];
        if (mark_of(layout.pieces, ch, m).has_value() || !letter_or_digit(c)) continue;
        framed[i - first] = true;
        const Bitmap glyph = char_glyph(layout.pieces, ch);
        out.add(char32_t(c), 0, screen_place(place_of(layout.pieces, ch, m)),
                frame_for(glyph, cap));
        if (draw.uniform() >= rates.cuts || glyph.cols < 4 || glyph.rows < 4) continue;
        if (draw.uniform() < 0.6) {
            // Across its columns: one of the reader's own cuts, or anywhere
            // in its middle half.
            std::vector<int32_t> cols = cut_columns(glyph);
            int32_t col = glyph.cols / 4 + int32_t(draw.next() % uint32_t(glyph.cols / 2 + 1));
            if (!cols.empty() && draw.uniform() < 0.5) col = cols[draw.next() % cols.size()];
            if (col <= 0 || col >= glyph.cols) continue;
            const auto [left, right] = split_at(layout.pieces, ch, ch.box.left + col);
            const PageChar& piece = draw.uniform() < 0.5 ? left : right;
            if (piece.box.empty() || piece.pieces.empty()) continue;
            out.add(kNotOneChar, 2, screen_place(place_of(layout.pieces, piece, m)),
                    frame_for(char_glyph(layout.pieces, piece), cap));
        } else {
            const int32_t at = glyph.rows / 4 + int32_t(draw.next() % uint32_t(glyph.rows / 2 + 1));
            const auto [piece, box] = row_piece(glyph, ch.box, at, draw.uniform() < 0.5);
            if (box.empty()) continue;
            out.add(kNotOneChar, 3, screen_place(place_of(box, m)), frame_for(piece, cap));
        }
    }
    for (size_t i = first; i + 1 < end; ++i) {
        if (!framed[i - first] || !framed[i + 1 - first] || draw.uniform() >= rates.pairs) continue;
        const PageChar both = merged(line.chars[i], line.chars[i + 1]);
        out.add(kNotOneChar, 1, screen_place(place_of(layout.pieces, both, m)),
                frame_for(char_glyph(layout.pieces, both), cap));
    }
}

// The text row whose baseline is nearest the line's, within half the pitch.
const TextRow* row_of(const TextLine& line, const std::vector<TextRow>& rows) {
    const double base = line.metrics.baseline_at((line.box.left + line.box.right) / 2.0);
    const TextRow* best = nullptr;
    double gap = 0.0;
    for (size_t k = 0; k < rows.size(); ++k) {
        const double d = std::fabs(rows[k].baseline - base);
        if (best == nullptr || d < gap) {
            best = &rows[k];
            gap = d;
        }
    }
    if (best == nullptr) return nullptr;
    double pitch = 1e9;
    for (size_t k = 1; k < rows.size(); ++k)
        pitch = std::min(pitch, std::fabs(rows[k].baseline - rows[k - 1].baseline));
    return gap < pitch / 2 ? best : nullptr;
}

int run(int argc, char** argv) {
    if (argc < 4) {
        std::fputs(
            "usage: glyph_frames PAGE TEXT OUT [--seed N] [--pairs P] [--cuts P] [--sauvola K]\n",
            stderr);
        return 2;
    }
    BinariseOptions binarise;
    Rates rates;
    Draw draw{1};
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const double v = std::strtod(argv[i + 1], nullptr);
        if (key == "--seed")
            draw.state = uint64_t(v);
        else if (key == "--pairs")
            rates.pairs = v;
        else if (key == "--cuts")
            rates.cuts = v;
        else if (key == "--sauvola")
            binarise.sauvola_factor = v;
        else
            throw std::runtime_error("unknown option " + key);
    }
    const InkPage page = read_ink_page(argv[1], 0, binarise);
    const PageLayout layout = find_layout(page.ink);
    const std::vector<TextRow> rows = text_rows(argv[2]);
    Writer out;
    out.out.open(argv[3], std::ios::binary);
    // Lines top to bottom; as many as the text's are taken in order (a
    // slight turn or perspective moves baselines but keeps their order),
    // else each by the nearest baseline.
    std::vector<const TextLine*> found;
    for (const TextBlock& b : layout.blocks)
        for (const TextLine& line : b.lines) found.push_back(&line);
    const auto base_of = [](const TextLine* l) {
        return l->metrics.baseline_at((l->box.left + l->box.right) / 2.0);
    };
    std::stable_sort(found.begin(), found.end(),
                     [&](const TextLine* a, const TextLine* b) { return base_of(a) < base_of(b); });
    size_t used = 0;
    for (size_t k = 0; k < found.size(); ++k) {
        const TextLine& line = *found[k];
        const TextRow* row = found.size() == rows.size() ? &rows[k] : row_of(line, rows);
        if (row == nullptr || line.word_starts.size() != row->words.size()) continue;
        ++used;
        for (size_t w = 0; w < row->words.size(); ++w) {
            const size_t first = line.word_starts[w];
            const size_t end =
                w + 1 < row->words.size() ? line.word_starts[w + 1] : line.chars.size();
            if (end - first == row->words[w].size())
                frame_word(layout, line, first, end, row->words[w], rates, draw, out);
        }
    }
    const size_t lines = found.size();
    if (!out.out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    std::fprintf(stderr, "%s: %zu characters, %zu pairs, %zu pieces from %zu of %zu lines\n",
                 argv[1], out.counts[0], out.counts[1], out.counts[2] + out.counts[3], used, lines);
    return 0;
}

}  // namespace
}  // namespace match

int main(int argc, char** argv) {
    try {
        return match::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glyph_frames: %s\n", e.what());
        return 1;
    }
}
