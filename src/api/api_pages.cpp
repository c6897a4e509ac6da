/*
 * Converts pages between the reader's model and the public one, level by level from page through
 * block, line and word to character. The way out adds what callers want ready made, such as a
 * word's text and confidence; the way back rebuilds only what the reader's model holds. The two
 * directions must stay in step, because the output writers work on pages that have made the round
 * trip.
 */
#include "api_pages.h"

#include "input/utf8.h"
#include "page/outputs/markup.h"

namespace match::api {
namespace {

readpage::Box public_box(const Box& b) {
    return {b.left, b.top, b.cols(), b.rows()};
}

// The reader's box names its last row and column, which lie inside it, hence the minus one: top 10
// with height 5 ends at row 14. The reader's order is also top before left, the reverse of the
// public box.
Box reader_box(const readpage::Box& b) {
    return {b.top, b.left, b.top + b.height - 1, b.left + b.width - 1};
}

// Keeps only the first code point, as a reader's character holds just one; text that decodes to
// nothing becomes kUnknownChar.
char32_t code_of(const std::string& text) {
    const std::vector<char32_t> codes = decode_utf8(text);
    return codes.empty() ? kUnknownChar : codes[0];
}

readpage::Char public_char(const ReadChar& c) {
    readpage::Char out{encode_utf8(c.ch), public_box(c.box), c.confidence, {}};
    // Confidences are used only when there is one for each alternative. Otherwise the candidates
    // go out with no confidence, rather than some paired with the wrong one.
    const bool probable = c.alternative_confidence.size() == c.alternatives.size();
    for (size_t k = 0; k < c.alternatives.size(); ++k) {
        readpage::Candidate cand{encode_utf8(c.alternatives[k]), std::nullopt};
        if (probable) cand.confidence = c.alternative_confidence[k];
        out.candidates.push_back(std::move(cand));
    }
    return out;
}

ReadChar reader_char(const readpage::Char& c) {
    ReadChar out;
    out.box = reader_box(c.box);
    out.ch = code_of(c.text);
    out.confidence = c.confidence;
    // One candidate without a confidence leaves the whole list empty, which public_char reads as
    // no confidences at all. With no candidates this stays true and nothing is added.
    bool probable = true;
    for (const readpage::Candidate& cand : c.candidates) {
        out.alternatives.push_back(code_of(cand.text));
        probable = probable && cand.confidence.has_value();
    }
    if (probable)
        for (const readpage::Candidate& cand : c.candidates)
            out.alternative_confidence.push_back(*cand.confidence);
    return out;
}

readpage::Word public_word(const ReadWord& w) {
    readpage::Word out{word_text(w), public_box(w.box), 1.0f, {}};
    for (const ReadChar& c : w.chars) {
        out.chars.push_back(public_char(c));
        // A word is as sure as its least sure character: 0.9, 0.6 and 0.8 give 0.6. A word without
        // characters keeps the starting 1.0.
        out.confidence = std::min(out.confidence, c.confidence);
    }
    return out;
}

readpage::Line public_line(const ReadLine& l) {
    readpage::Line out{public_box(l.box),
                       {l.metrics.base0, l.metrics.slope},
                       l.metrics.x_height,
                       l.metrics.cap_height,
                       {}};
    for (const ReadWord& w : l.words) out.words.push_back(public_word(w));
    return out;
}

}  // namespace

// The source and index come from the caller, since the reader's page does not carry them;
// reader_pages brings them back for the writers beside the page.
readpage::Page public_page(const ReadPage& page, const std::string& source, int index) {
    readpage::Page out;
    out.source = source;
    out.index = index;
    out.width = page.cols;
    out.height = page.rows;
    out.skew_degrees = page.skew_degrees;
    out.turned_degrees = page.turn_degrees;
    out.sauvola_k = page.sauvola_factor;
    out.hairlines_joined = page.hairlines_joined;
    for (const ReadBlock& b : page.blocks) {
        readpage::Block block{public_box(b.box), {}};
        for (const ReadLine& l : b.lines) block.lines.push_back(public_line(l));
        out.blocks.push_back(std::move(block));
    }
    return out;
}

ReadPage reader_page(const readpage::Page& page) {
    ReadPage out;
    out.rows = page.height;
    out.cols = page.width;
    out.skew_degrees = page.skew_degrees;
    out.turn_degrees = page.turned_degrees;
    out.sauvola_factor = page.sauvola_k;
    out.hairlines_joined = page.hairlines_joined;
    for (const readpage::Block& b : page.blocks) {
        ReadBlock block{reader_box(b.box), {}};
        for (const readpage::Line& l : b.lines) {
            ReadLine line{reader_box(l.box),
                          {l.baseline.row, l.baseline.slope, l.x_height, l.cap_height},
                          {}};
            for (const readpage::Word& w : l.words) {
                // The word's own text and confidence are not carried back, so a change made to
                // them in a public page does not reach the writers; a change to its characters
                // does.
                ReadWord word{reader_box(w.box), {}};
                for (const readpage::Char& c : w.chars) word.chars.push_back(reader_char(c));
                line.words.push_back(std::move(word));
            }
            block.lines.push_back(std::move(line));
        }
        out.blocks.push_back(std::move(block));
    }
    return out;
}

std::vector<SourcedPage> reader_pages(std::span<const readpage::Page> pages) {
    std::vector<SourcedPage> out;
    // The index is the page's place in its own source, the number its place in this span from 1:
    // two files of one page each have indexes 0 and 0 but numbers 1 and 2.
    for (size_t i = 0; i < pages.size(); ++i)
        out.push_back({reader_page(pages[i]), pages[i].source, pages[i].index, int(i + 1)});
    return out;
}

}  // namespace match::api
