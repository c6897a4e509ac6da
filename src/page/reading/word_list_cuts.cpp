/*
 * Cuts are tried in one batch and taken in a separate pass. try_deferred_cuts gathers frames from
 * the words that could take a cut, has them all recognised in one call, and stores each
 * character's best pair of pieces in its source.cut. take_word_list_cuts then offers the stored
 * pairs to take_split with the word list, so deferred characters have a pair to offer only if the
 * first pass has run.
 */
#include "page/reading/word_list_cuts.h"

#include <vector>

#include "page/reading/char_readings.h"
#include "page/reading/cut_trials.h"
#include "page/words/each_word.h"
#include "page/words/word_context.h"

namespace match {
namespace {

// A deferred character whose cuts are tried, and its line's metrics.
struct Owner {
    // Points into the page, so no word's chars may be added or removed until the pieces are
    // stored.
    ReadChar* c = nullptr;
    const LineMetrics* metrics = nullptr;
};

bool may_take_a_cut(const ReadWord& w, const Lexicon& lexicon, bool sentence_start) {
    for (size_t i = 0; i < w.chars.size(); ++i) {
        const CharSource& s = w.chars[i].source;
        if ((s.cut_deferred || !s.cut.empty()) && split_may_pay(w, i, lexicon, sentence_start))
            return true;
    }
    return false;
}

bool any_deferred(const ReadPage& page) {
    for (const ReadBlock& b : page.blocks)
        for (const ReadLine& l : b.lines)
            for (const ReadWord& w : l.words)
                for (const ReadChar& c : w.chars)
                    if (c.source.cut_deferred) return true;
    return false;
}

}  // namespace

void try_deferred_cuts(ReadPage& page, const PagePieces& pieces, const PassContext& ctx) {
    // Returns before the lexicon is dereferenced, so a page with nothing deferred needs none.
    if (!any_deferred(page)) return;
    const Lexicon& lexicon = *ctx.settings.lexicon;
    std::vector<CutTrial> trials;
    std::vector<Bitmap> frames;
    std::vector<Owner> owners;
    each_word(page, [&](ReadLine& line, ReadWord& w, bool sentence_start) {
        if (!may_take_a_cut(w, lexicon, sentence_start)) return;
        for (ReadChar& c : w.chars) {
            if (!c.source.cut_deferred) continue;
            // owners.size() is the index this character gets from the push_back below, even when
            // it yields no trial, so the two must stay paired.
            add_cut_trials(pieces, c.source.ink, line.metrics.cap_height, owners.size(), trials,
                           frames);
            owners.push_back({&c, &line.metrics});
        }
    });
    if (trials.empty()) return;
    const std::vector<CharRecognition> tried = recognise(ctx, frame_pointers(frames));
    BestCuts best;
    for (size_t k = 0; k < trials.size(); ++k)
        keep_better(best, trials[k].owner, k, cut_fit(tried, trials[k]));
    // A character with no entry in best is not visited and stays deferred.
    for (const auto& [owner, trial] : best) {
        const CutTrial& t = trials[trial.first];
        const Owner& o = owners[owner];
        // A trial's two frames lie side by side: the left piece's at t.frame, the right's just
        // after it.
        o.c->source.cut = {
            read_piece(t.left, tried[t.frame], *o.metrics, pieces, ctx.templates),
            read_piece(t.right, tried[t.frame + 1], *o.metrics, pieces, ctx.templates)};
        o.c->source.cut_deferred = false;
    }
}

void take_word_list_cuts(ReadPage& page, const Lexicon& lexicon) {
    each_word(page, [&](ReadLine&, ReadWord& w, bool sentence_start) {
        for (size_t i = 0; i < w.chars.size(); ++i) {
            if (w.chars[i].source.cut.size() != 2) continue;
            // Copied out first, as the pair lives inside the w.chars that a split changes.
            ReadChar left = w.chars[i].source.cut[0];
            ReadChar right = w.chars[i].source.cut[1];
            // The extra step passes over the right piece, so a piece just made is not split again.
            if (take_split(w, i, std::move(left), std::move(right), lexicon, sentence_start)) ++i;
        }
    });
}

}  // namespace match
