/*
 * Reads a page's ink into blocks, lines, words and characters, and writes the result as text.
 * Marks are settled from the layout alone, while the other characters are framed and recognised in
 * one batch. The results then go back to their words in layout order, quotes are joined, and the
 * lexicon, if there is one, is applied last.
 */
#include "page_read.h"

#include "char_choice.h"
#include "char_framing.h"
#include "char_geometry.h"
#include "char_list.h"
#include "char_marks.h"
#include "page_recognition.h"
#include "word_context.h"

namespace match {
namespace {

// One character of the layout on its way to being read.
struct Pending {
    size_t block = 0, line = 0, index = 0;
    std::optional<char32_t> mark;
    // Stays -1 for a mark; otherwise it indexes both the frames and their recognised results,
    // which must therefore keep the same order.
    int64_t frame = -1;  // its frame among the recognised ones
};

// Fills frames as it goes. Characters come out in layout order, so read_page can simply append
// each to its word.
std::vector<Pending> pending_chars(const PageLayout& layout, std::vector<Bitmap>& frames) {
    std::vector<Pending> out;
    for (size_t b = 0; b < layout.blocks.size(); ++b) {
        for (size_t l = 0; l < layout.blocks[b].lines.size(); ++l) {
            const TextLine& line = layout.blocks[b].lines[l];
            for (size_t i = 0; i < line.chars.size(); ++i) {
                Pending p{b, l, i, mark_of(layout.pieces, line.chars[i], line.metrics), -1};
                if (!p.mark) {
                    // Taken before the push, the size is the index the new frame is about to get.
                    p.frame = static_cast<int64_t>(frames.size());
                    frames.push_back(
                        frame_for(char_glyph(layout.pieces, line.chars[i]), line.metrics.cap_height));
                }
                out.push_back(p);
            }
        }
    }
    return out;
}

// Makes one empty word for each word start, so that the index from word_of finds its word already
// there.
ReadLine empty_line(const TextLine& line) {
    ReadLine out{line.box, line.metrics, {}};
    for (size_t w = 0; w < line.word_starts.size(); ++w) out.words.emplace_back();
    return out;
}

// Finds the last word that starts at or before the character: with starts 0, 4 and 9, character 3
// is in word 0, character 4 in word 1 and character 12 in word 2.
size_t word_of(const TextLine& line, size_t index) {
    size_t w = 0;
    while (w + 1 < line.word_starts.size() && line.word_starts[w + 1] <= index) ++w;
    return w;
}

// Two single quotes close together become one double quote.
void join_quotes(ReadWord& word, double x_height) {
    std::vector<ReadChar> out;
    for (ReadChar& c : word.chars) {
        if (!out.empty() && out.back().ch == U'\'' && c.ch == U'\'' &&
            c.box.left - out.back().box.right <= kQuotePairGap * x_height) {
            // Only the character and its box change; the first quote's confidence stays. As the
            // joined character is no longer a single quote, a third one in a row remains separate.
            out.back().ch = U'"';
            out.back().box = box_union(out.back().box, c.box);
            continue;
        }
        out.push_back(std::move(c));
    }
    word.chars = std::move(out);
}

}  // namespace

size_t ReadPage::char_count() const {
    size_t n = 0;
    for (const ReadBlock& b : blocks)
        for (const ReadLine& l : b.lines)
            for (const ReadWord& w : l.words) n += w.chars.size();
    return n;
}

ReadPage read_page(const Bitmap& ink, const PageTemplates& templates, const ReaderSettings& settings) {
    const PageLayout layout = find_layout(ink);
    std::vector<Bitmap> frames;
    const std::vector<Pending> pending = pending_chars(layout, frames);
    const std::vector<Recognised> recognised =
        recognise_frames(frames, templates, settings.weights, settings.threads);
    ReadPage page;
    page.rows = ink.rows;
    page.cols = ink.cols;
    for (const TextBlock& block : layout.blocks) {
        ReadBlock rb{block.box, {}};
        for (const TextLine& line : block.lines) rb.lines.push_back(empty_line(line));
        page.blocks.push_back(std::move(rb));
    }
    for (const Pending& p : pending) {
        const TextLine& line = layout.blocks[p.block].lines[p.line];
        const PageChar& ch = line.chars[p.index];
        ReadChar rc;
        if (p.mark) {
            rc.ch = *p.mark;
            rc.confidence = 1.0f;
        } else {
            rc = choose_char(recognised[size_t(p.frame)], place_of(layout.pieces, ch, line.metrics),
                             templates);
        }
        rc.box = ch.box;
        ReadWord& word = page.blocks[p.block].lines[p.line].words[word_of(line, p.index)];
        word.box = box_union(word.box, ch.box);
        word.chars.push_back(std::move(rc));
    }
    // Joining comes before the lexicon step, so that step sees a double quote as one character;
    // the allowed gap scales with each line's own x-height.
    for (ReadBlock& b : page.blocks)
        for (ReadLine& l : b.lines)
            for (ReadWord& w : l.words) join_quotes(w, l.metrics.x_height);
    if (settings.lexicon != nullptr && !settings.lexicon->empty())
        apply_context(page, *settings.lexicon);
    return page;
}

std::string page_text(const ReadPage& page) {
    std::string text;
    for (size_t b = 0; b < page.blocks.size(); ++b) {
        // Every line already ends in a line break, so this one leaves a blank line between blocks:
        // one-line blocks "ab" and "cd" give "ab", an empty line, then "cd".
        if (b > 0) text += '\n';
        for (const ReadLine& line : page.blocks[b].lines) {
            for (size_t w = 0; w < line.words.size(); ++w) {
                if (w > 0) text += ' ';
                for (const ReadChar& c : line.words[w].chars) text += encode_utf8(c.ch);
            }
            text += '\n';
        }
    }
    return text;
}

}  // namespace match
