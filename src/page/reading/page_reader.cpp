#include "page/reading/page_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "input/char_names.h"
#include "page/characters/char_choice.h"
#include "page/characters/char_framing.h"
#include "page/characters/char_merging.h"
#include "page/characters/char_recognition.h"
#include "page/characters/char_splitting.h"
#include "page/layout/char_geometry.h"
#include "page/layout/word_gaps.h"
#include "page/marks/char_marks.h"
#include "page/marks/hook_dots.h"
#include "page/reading/page_adaptation.h"
#include "page/words/common_words.h"
#include "page/words/word_context.h"
#include "page/words/word_joins.h"

namespace match {
namespace {

// One character of the layout on its way to being read.
struct Pending {
    size_t block = 0, line = 0, index = 0;
    std::optional<char32_t> mark;
    int64_t frame = -1;  // its frame among the recognised ones
};

std::vector<Pending> pending_chars(const PageLayout& layout, std::vector<Bitmap>& frames) {
    std::vector<Pending> out;
    for (size_t b = 0; b < layout.blocks.size(); ++b) {
        for (size_t l = 0; l < layout.blocks[b].lines.size(); ++l) {
            const TextLine& line = layout.blocks[b].lines[l];
            for (size_t i = 0; i < line.chars.size(); ++i) {
                Pending p{b, l, i, mark_of(layout.pieces, line.chars[i], line.metrics), -1};
                if (!p.mark) {
                    p.frame = static_cast<int64_t>(frames.size());
                    frames.push_back(frame_for(char_glyph(layout.pieces, line.chars[i]),
                                               line.metrics.cap_height));
                }
                out.push_back(p);
            }
        }
    }
    return out;
}

// The layout with its characters on their way to being read: the pending
// characters, their frames and what the recognition made of them, in step.
struct Reading {
    PageLayout layout;
    std::vector<Pending> pending;
    std::vector<Bitmap> frames;
    std::vector<Recognised> recognised;
};

// A cut of a wide character that its fit alone did not call for, kept for
// the word list to take: its pieces and what they were recognised as.
struct OptionalSplit {
    PageChar left, right;
    Recognised left_read, right_read;
};

using BoxKey = std::array<int32_t, 4>;
BoxKey key_of(const Box& b) {
    return {b.top, b.left, b.bottom, b.right};
}
using OptionalSplits = std::map<BoxKey, OptionalSplit>;

// A cut of a character tried: its two pieces and their frames' places.
struct Trial {
    size_t pending = 0;
    PageChar left, right;
    size_t frame = 0;  // left's frame; right's is the next
};

// Whether the best-ranked character does not fit the place of ch on its line
// (two touching letters read as one capital, say).
bool misplaced(const Reading& rd, const PageChar& ch, const Recognised& r, const LineMetrics& m,
               const PageTemplates& templates) {
    if (!r.fitted || r.order.empty()) return false;
    const char32_t best = templates.chars[size_t(r.order.front())];
    return !fits_place(place_of(rd.layout.pieces, ch, m), expected_place(best));
}

// The cuts of ch to try, their frames added to frames.
void add_trials(const PagePieces& pieces, const PageChar& ch, double cap_height, size_t pending,
                std::vector<Trial>& trials, std::vector<Bitmap>& frames) {
    for (int32_t col : cut_columns(char_glyph(pieces, ch))) {
        auto [left, right] = split_at(pieces, ch, col);
        if (left.box.empty() || right.box.empty()) continue;
        trials.push_back({pending, left, right, frames.size()});
        frames.push_back(frame_for(char_glyph(pieces, left), cap_height));
        frames.push_back(frame_for(char_glyph(pieces, right), cap_height));
    }
}

// A cut's fit: its worse piece's.
float cut_fit(const std::vector<Recognised>& tried, const Trial& t) {
    return std::max(fit_energy(tried[t.frame]), fit_energy(tried[t.frame + 1]));
}

// Per character, the trial whose cut fits best, and its fit.
using BestCuts = std::map<size_t, std::pair<size_t, float>>;

void keep_better(BestCuts& best, size_t character, size_t trial, float fit) {
    const auto at = best.find(character);
    if (at == best.end() || fit < at->second.second) best[character] = {trial, fit};
}

// A wide character whose cut only the word list could take (its fit does
// not call for one): its cuts are tried only once the first reading shows
// that its word could take one.
struct Deferred {
    PageChar ch;
    double cap_height = 0.0;
};
using DeferredOffers = std::map<BoxKey, Deferred>;

// The cuts to try now; with the word list, the characters whose cut only
// it could take go to deferred instead.
std::vector<Trial> split_trials(const Reading& rd, const PageTemplates& templates, bool optional,
                                std::vector<Bitmap>& frames, DeferredOffers& deferred) {
    std::vector<Trial> trials;
    for (size_t i = 0; i < rd.pending.size(); ++i) {
        const Pending& p = rd.pending[i];
        if (p.frame < 0) continue;
        const TextLine& line = rd.layout.blocks[p.block].lines[p.line];
        const PageChar& ch = line.chars[p.index];
        const Recognised& r = rd.recognised[size_t(p.frame)];
        if (worth_splitting(ch, r, line.metrics, misplaced(rd, ch, r, line.metrics, templates)))
            add_trials(rd.layout.pieces, ch, line.metrics.cap_height, i, trials, frames);
        else if (optional && worth_offering(ch, r, line.metrics))
            deferred[key_of(ch.box)] = {ch, line.metrics.cap_height};
    }
    return trials;
}

// What takes the place of `consumed` pending characters from one on.
struct Replacement {
    size_t consumed = 1;
    std::vector<PageChar> chars;
    std::vector<Bitmap> frames;
    std::vector<Recognised> recognised;
};

// The reading with characters replaced (keyed by their first pending index),
// the word starts of every line found again.
Reading rebuilt(Reading rd, const std::map<size_t, Replacement>& replacements) {
    Reading out;
    out.layout.pieces = std::move(rd.layout.pieces);
    size_t next = 0, skip = 0;  // the next pending character, in layout order
    for (TextBlock& block : rd.layout.blocks) {
        TextBlock nb{block.box, {}};
        for (TextLine& line : block.lines) {
            TextLine nl{line.box, {}, line.metrics, {}};
            for (PageChar& ch : line.chars) {
                const Pending& p = rd.pending[next];
                const auto add = [&](PageChar c, std::optional<char32_t> mark, const Bitmap* frame,
                                     const Recognised* r) {
                    Pending np{out.layout.blocks.size(), nb.lines.size(), nl.chars.size(), mark,
                               -1};
                    if (frame != nullptr) {
                        np.frame = static_cast<int64_t>(out.frames.size());
                        out.frames.push_back(*frame);
                        out.recognised.push_back(*r);
                    }
                    out.pending.push_back(np);
                    nl.chars.push_back(std::move(c));
                };
                if (const auto at = replacements.find(next); at != replacements.end()) {
                    const Replacement& r = at->second;
                    for (size_t k = 0; k < r.chars.size(); ++k)
                        add(r.chars[k], std::nullopt, &r.frames[k], &r.recognised[k]);
                    skip = r.consumed - 1;
                } else if (skip > 0) {
                    --skip;
                } else if (p.frame >= 0) {
                    add(std::move(ch), std::nullopt, &rd.frames[size_t(p.frame)],
                        &rd.recognised[size_t(p.frame)]);
                } else {
                    add(std::move(ch), p.mark, nullptr, nullptr);
                }
                ++next;
            }
            nl.word_starts = word_starts(nl);
            nb.lines.push_back(std::move(nl));
        }
        out.layout.blocks.push_back(std::move(nb));
    }
    return out;
}

// Touching characters split where a cut fits clearly better than the whole.
Reading split_touching(Reading rd, const PageTemplates& templates, const ReaderSettings& settings,
                       OptionalSplits& optional, DeferredOffers& deferred) {
    std::vector<Bitmap> frames;
    const std::vector<Trial> trials =
        split_trials(rd, templates, settings.lexicon != nullptr, frames, deferred);
    if (trials.empty()) return rd;
    const std::vector<Recognised> tried =
        recognise_frames(frames, templates, settings.weights, settings.threads);
    BestCuts best;  // pending -> trial, its fit
    BestCuts offered;
    for (size_t k = 0; k < trials.size(); ++k) {
        const Trial& t = trials[k];
        const Pending& p = rd.pending[t.pending];
        const LineMetrics& m = rd.layout.blocks[p.block].lines[p.line].metrics;
        const PageChar& ch = rd.layout.blocks[p.block].lines[p.line].chars[p.index];
        const Recognised& r = rd.recognised[size_t(p.frame)];
        const float fit = cut_fit(tried, t);
        const float whole = fit_energy(r);
        // A whole read as a character that does not fit its place is cut
        // where both pieces fit well and each piece's reading fits its place.
        const bool whole_misplaced = misplaced(rd, ch, r, m, templates);
        const bool placed = whole_misplaced && fit <= kPlacedSplitFit &&
                            !misplaced(rd, t.left, tried[t.frame], m, templates) &&
                            !misplaced(rd, t.right, tried[t.frame + 1], m, templates);
        const bool cut =
            worth_splitting(ch, r, m, whole_misplaced) && (fit < kSplitGain * whole || placed);
        keep_better(cut ? best : offered, t.pending, k, fit);
    }
    for (const auto& [pending, trial] : offered) {
        if (best.contains(pending)) continue;
        const Trial& t = trials[trial.first];
        const Pending& p = rd.pending[pending];
        const PageChar& ch = rd.layout.blocks[p.block].lines[p.line].chars[p.index];
        optional[key_of(ch.box)] = {t.left, t.right, tried[t.frame], tried[t.frame + 1]};
    }
    if (best.empty()) return rd;
    std::map<size_t, Replacement> rep;
    for (const auto& [pending, trial] : best) {
        const Trial& t = trials[trial.first];
        rep[pending] = {1,
                        {t.left, t.right},
                        {frames[t.frame], frames[t.frame + 1]},
                        {tried[t.frame], tried[t.frame + 1]}};
    }
    return rebuilt(std::move(rd), rep);
}

// Broken letters: neighbours read as one where their union fits clearly
// better than either piece.
Reading merge_broken(Reading rd, const PageTemplates& templates, const ReaderSettings& settings) {
    std::vector<Bitmap> frames;
    std::vector<std::pair<size_t, PageChar>> trials;  // the left one's pending index, the union
    for (size_t i = 0; i + 1 < rd.pending.size(); ++i) {
        const Pending& p = rd.pending[i];
        const Pending& q = rd.pending[i + 1];
        if (p.frame < 0 || q.frame < 0 || p.block != q.block || p.line != q.line) continue;
        const TextLine& line = rd.layout.blocks[p.block].lines[p.line];
        const PageChar& a = line.chars[p.index];
        const PageChar& b = line.chars[q.index];
        if (!worth_merging(a, rd.recognised[size_t(p.frame)], b, rd.recognised[size_t(q.frame)],
                           line.metrics))
            continue;
        trials.emplace_back(i, merged(a, b));
        frames.push_back(
            frame_for(char_glyph(rd.layout.pieces, trials.back().second), line.metrics.cap_height));
    }
    if (trials.empty()) return rd;
    const std::vector<Recognised> tried =
        recognise_frames(frames, templates, settings.weights, settings.threads);
    std::map<size_t, Replacement> rep;
    size_t taken_to = 0;  // pending characters before this are merged already
    for (size_t k = 0; k < trials.size(); ++k) {
        const size_t i = trials[k].first;
        if (i < taken_to) continue;
        const Recognised& ra = rd.recognised[size_t(rd.pending[i].frame)];
        const Recognised& rb = rd.recognised[size_t(rd.pending[i + 1].frame)];
        if (!merge_fits_better(tried[k], ra, rb)) continue;
        rep[i] = {2, {trials[k].second}, {frames[k]}, {tried[k]}};
        taken_to = i + 2;
    }
    return rep.empty() ? rd : rebuilt(std::move(rd), rep);
}

ReadLine empty_line(const TextLine& line) {
    ReadLine out{line.box, line.metrics, {}};
    for (size_t w = 0; w < line.word_starts.size(); ++w) out.words.emplace_back();
    return out;
}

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
            out.back().ch = U'"';
            out.back().box = box_union(out.back().box, c.box);
            continue;
        }
        out.push_back(std::move(c));
    }
    word.chars = std::move(out);
}

}  // namespace

std::optional<double> alternative_nats(const ReadChar& c, size_t k) {
    if (c.alternative_confidence.size() != c.alternatives.size()) return std::nullopt;
    if (k == 0) return 0.0;
    if (k > c.alternatives.size()) return std::nullopt;
    constexpr double kFloor = 1e-4;  // a probability below this counts as this
    return std::log(std::max<double>(c.confidence, kFloor) /
                    std::max<double>(c.alternative_confidence[k - 1], kFloor));
}

size_t ReadPage::char_count() const {
    size_t n = 0;
    for (const ReadBlock& b : blocks)
        for (const ReadLine& l : b.lines)
            for (const ReadWord& w : l.words) n += w.chars.size();
    return n;
}

namespace {

// The layout's characters as read: marks as told, the others by their frames.
std::vector<ReadChar> choose_all(const PageLayout& layout, const std::vector<Pending>& pending,
                                 const std::vector<Recognised>& recognised,
                                 const PageTemplates& templates) {
    std::vector<ReadChar> out;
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
            if (p.index > 0 &&
                dot_in_neighbour(layout.pieces, line.chars[p.index - 1], ch, line.metrics))
                offer_dotted_i(rc);
        }
        rc.box = ch.box;
        out.push_back(std::move(rc));
    }
    return out;
}

ReadPage assemble(const PageLayout& layout, const std::vector<Pending>& pending,
                  std::vector<ReadChar> chars, const Bitmap& ink) {
    ReadPage page;
    page.rows = ink.rows;
    page.cols = ink.cols;
    for (const TextBlock& block : layout.blocks) {
        ReadBlock rb{block.box, {}};
        for (const TextLine& line : block.lines) rb.lines.push_back(empty_line(line));
        page.blocks.push_back(std::move(rb));
    }
    for (size_t i = 0; i < pending.size(); ++i) {
        const Pending& p = pending[i];
        const TextLine& line = layout.blocks[p.block].lines[p.line];
        ReadWord& word = page.blocks[p.block].lines[p.line].words[word_of(line, p.index)];
        word.box = box_union(word.box, chars[i].box);
        word.chars.push_back(std::move(chars[i]));
    }
    return page;
}

bool is_plain_letter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Characters read with confidence: those of words that the word list holds
// as first read, unchanged by the context, of at least four letters or one
// of the common words (a short rare word is too easily a misreading).
std::vector<uint8_t> confident_chars(const ReadPage& page, const std::vector<ReadChar>& first,
                                     const Lexicon& lexicon) {
    std::vector<uint8_t> sure(first.size(), 0);
    size_t at = 0;
    for (const ReadBlock& b : page.blocks)
        for (const ReadLine& l : b.lines)
            for (const ReadWord& w : l.words) {
                std::string lower;
                bool plain = w.chars.size() >= 2;
                for (size_t i = 0; i < w.chars.size(); ++i) {
                    const char32_t c = w.chars[i].ch;
                    plain = plain && is_plain_letter(c) && c == first[at + i].ch;
                    if (plain) lower += static_cast<char>(c >= U'a' ? c : c - U'A' + U'a');
                }
                if (plain && (lower.size() >= 4 || is_common_word(lower)) &&
                    lexicon.contains(lower))
                    for (size_t i = 0; i < w.chars.size(); ++i) sure[at + i] = 1;
                at += w.chars.size();
            }
    return sure;
}

void finish(ReadPage& page) {
    for (ReadBlock& b : page.blocks)
        for (ReadLine& l : b.lines) {
            join_words(l);
            for (ReadWord& w : l.words) join_quotes(w, l.metrics.x_height);
        }
}

// visit(line, word, sentence_start) for every word of the page in reading
// order; a block begins a sentence, and . ! ? end one.
template <class Page, class Visit>
void each_word(Page& page, Visit&& visit) {
    for (auto& block : page.blocks) {
        bool sentence_start = true;
        for (auto& line : block.lines)
            for (auto& w : line.words) {
                visit(line, w, sentence_start);
                const char32_t last = w.chars.empty() ? U' ' : w.chars.back().ch;
                sentence_start = last == U'.' || last == U'!' || last == U'?';
            }
    }
}

// The deferred characters' cuts tried where their word, as first read,
// could take one (split_may_pay of any of its cuts, tried or deferred);
// each one's best cut joins the optional ones. Elsewhere the word list
// would take none, so the reading is the same as with every cut tried.
void offer_deferred(const ReadPage& page, const PagePieces& pieces, const DeferredOffers& deferred,
                    const PageTemplates& templates, const ReaderSettings& settings,
                    OptionalSplits& optional) {
    std::vector<Trial> trials;
    std::vector<Bitmap> frames;
    std::vector<const Deferred*> chars;  // the character of each trial's pending index
    each_word(page, [&](const ReadLine&, const ReadWord& w, bool sentence_start) {
        bool may_pay = false;
        for (size_t i = 0; i < w.chars.size() && !may_pay; ++i) {
            const BoxKey key = key_of(w.chars[i].box);
            may_pay = (deferred.contains(key) || optional.contains(key)) &&
                      split_may_pay(w, i, *settings.lexicon, sentence_start);
        }
        if (!may_pay) return;
        for (const ReadChar& c : w.chars) {
            const auto at = deferred.find(key_of(c.box));
            if (at == deferred.end()) continue;
            add_trials(pieces, at->second.ch, at->second.cap_height, chars.size(), trials, frames);
            chars.push_back(&at->second);
        }
    });
    if (trials.empty()) return;
    const std::vector<Recognised> tried =
        recognise_frames(frames, templates, settings.weights, settings.threads);
    BestCuts best;  // character -> trial, its fit
    for (size_t k = 0; k < trials.size(); ++k)
        keep_better(best, trials[k].pending, k, cut_fit(tried, trials[k]));
    for (const auto& [c, trial] : best) {
        const Trial& t = trials[trial.first];
        optional[key_of(chars[c]->ch.box)] = {t.left, t.right, tried[t.frame], tried[t.frame + 1]};
    }
}

// Wide characters cut where the word list reads the word with the two
// pieces and not with the whole ("dat" with its d cut into f and l: "flat").
void split_by_words(ReadPage& page, const PageLayout& layout, const OptionalSplits& optional,
                    const PageTemplates& templates, const Lexicon& lexicon) {
    if (optional.empty()) return;
    each_word(page, [&](const ReadLine& line, ReadWord& w, bool sentence_start) {
        for (size_t i = 0; i < w.chars.size(); ++i) {
            const auto at = optional.find(key_of(w.chars[i].box));
            if (at == optional.end()) continue;
            const OptionalSplit& o = at->second;
            ReadChar left =
                choose_char(o.left_read, place_of(layout.pieces, o.left, line.metrics), templates);
            ReadChar right = choose_char(o.right_read,
                                         place_of(layout.pieces, o.right, line.metrics), templates);
            left.box = o.left.box;
            right.box = o.right.box;
            if (take_split(w, i, std::move(left), std::move(right), lexicon, sentence_start)) ++i;
        }
    });
}

}  // namespace

ReadPage read_page(const Bitmap& ink, const PageTemplates& templates,
                   const ReaderSettings& settings) {
    Reading rd;
    rd.layout = find_layout(ink);
    rd.pending = pending_chars(rd.layout, rd.frames);
    rd.recognised = recognise_frames(rd.frames, templates, settings.weights, settings.threads);
    if (settings.merge) rd = merge_broken(std::move(rd), templates, settings);
    OptionalSplits optional;
    DeferredOffers deferred;
    if (settings.split) rd = split_touching(std::move(rd), templates, settings, optional, deferred);
    const PageLayout& layout = rd.layout;
    const std::vector<Pending>& pending = rd.pending;
    const std::vector<Bitmap>& frames = rd.frames;
    std::vector<Recognised>& recognised = rd.recognised;
    std::vector<ReadChar> first = choose_all(layout, pending, recognised, templates);
    ReadPage page = assemble(layout, pending, first, ink);
    const bool context = settings.lexicon != nullptr && !settings.lexicon->empty();
    if (context) {
        if (!deferred.empty())
            offer_deferred(page, layout.pieces, deferred, templates, settings, optional);
        split_by_words(page, layout, optional, templates, *settings.lexicon);
        join_split_words(page, *settings.lexicon);
        apply_context(page, *settings.lexicon);
    }
    if (!settings.adapt || !context) {
        finish(page);
        return page;
    }
    // Second pass: the characters not read with confidence, again, with
    // templates made from those that were.
    const std::vector<uint8_t> sure = confident_chars(page, first, *settings.lexicon);
    std::vector<PageExample> examples;
    std::vector<size_t> again;  // frames to read again
    for (size_t i = 0; i < pending.size(); ++i) {
        if (pending[i].frame < 0) continue;
        if (sure[i] != 0)
            examples.push_back({first[i].ch, frames[size_t(pending[i].frame)]});
        else
            again.push_back(size_t(pending[i].frame));
    }
    const AdaptedTemplates adapted = adapted_templates(templates, examples);
    if (adapted.replaced == 0 || again.empty()) {
        finish(page);
        return page;
    }
    std::vector<Bitmap> rest;
    rest.reserve(again.size());
    for (size_t f : again) rest.push_back(frames[f]);
    const std::vector<Recognised> second =
        recognise_frames(rest, adapted.set, settings.weights, settings.threads);
    for (size_t k = 0; k < again.size(); ++k) recognised[again[k]] = second[k];
    std::vector<ReadChar> chars = choose_all(layout, pending, recognised, templates);
    page = assemble(layout, pending, std::move(chars), ink);
    apply_context(page, *settings.lexicon);
    finish(page);
    return page;
}

}  // namespace match
