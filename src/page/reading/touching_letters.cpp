#include "page/reading/touching_letters.h"

#include <set>
#include <utility>
#include <vector>

#include "page/characters/char_splitting.h"
#include "page/layout/char_geometry.h"
#include "page/reading/cut_trials.h"

namespace match {
namespace {

// A framed character of the page and the line it is on.
struct Placed {
    LineRecord* line = nullptr;
    size_t at = 0;

    CharRecord& record() const { return line->chars[at]; }
};

// Whether the best-ranked character does not fit the place of ch on its line
// (two touching letters read as one capital, say).
bool misplaced(const PagePieces& pieces, const PageChar& ch, const CharRecognition& r,
               const LineMetrics& m, const PageTemplates& templates) {
    if (!r.fitted || r.order.empty()) return false;
    const char32_t best = templates.chars[size_t(r.order.front())];
    return !fits_place(place_of(pieces, ch, m), expected_place(best));
}

// The cuts to try now; with a word list, the characters whose cut only it
// could take are marked deferred instead.
std::vector<CutTrial> cut_trials(PageRecord& page, const PassContext& ctx,
                                 std::vector<Placed>& owners, std::vector<Bitmap>& frames) {
    const bool offers = ctx.settings.lexicon != nullptr;
    std::vector<CutTrial> trials;
    for (BlockRecord& block : page.blocks)
        for (LineRecord& line : block.lines)
            for (size_t i = 0; i < line.chars.size(); ++i) {
                CharRecord& r = line.chars[i];
                if (!r.framed()) continue;
                const LineMetrics& m = line.metrics;
                const bool wrong = misplaced(page.pieces, r.ink, r.fits, m, ctx.templates);
                if (worth_splitting(r.ink, r.fits, m, wrong)) {
                    add_cut_trials(page.pieces, r.ink, m.cap_height, owners.size(), trials, frames);
                    owners.push_back({&line, i});
                } else if (offers && worth_offering(r.ink, r.fits, m)) {
                    r.cut_deferred = true;
                }
            }
    return trials;
}

// The line with each cut character in the place of its two pieces.
void replace_cut(LineRecord& line, const std::set<size_t>& cut,
                 std::vector<std::pair<CharRecord, CharRecord>>& pieces) {
    std::vector<CharRecord> chars;
    size_t next = 0;
    for (size_t i = 0; i < line.chars.size(); ++i) {
        if (!cut.contains(i)) {
            chars.push_back(std::move(line.chars[i]));
            continue;
        }
        chars.push_back(std::move(pieces[next].first));
        chars.push_back(std::move(pieces[next++].second));
    }
    line.chars = std::move(chars);
}

CharRecord piece(PageChar ink, Bitmap frame, CharRecognition fits) {
    CharRecord r;
    r.ink = std::move(ink);
    r.frame = std::move(frame);
    r.fits = std::move(fits);
    return r;
}

}  // namespace

void cut_touching_letters(PageRecord& page, const PassContext& ctx) {
    std::vector<Placed> owners;
    std::vector<Bitmap> frames;
    const std::vector<CutTrial> trials = cut_trials(page, ctx, owners, frames);
    if (trials.empty()) return;
    std::vector<CharRecognition> tried = recognise(ctx, frame_pointers(frames));
    BestCuts best, offered;
    for (size_t k = 0; k < trials.size(); ++k) {
        const CutTrial& t = trials[k];
        const CharRecord& r = owners[t.owner].record();
        const LineMetrics& m = owners[t.owner].line->metrics;
        const float fit = cut_fit(tried, t);
        // A whole read as a character that does not fit its place is cut
        // where both pieces fit well and each piece's reading fits its place.
        const bool whole_misplaced = misplaced(page.pieces, r.ink, r.fits, m, ctx.templates);
        const bool placed = whole_misplaced && fit <= kPlacedSplitFit.value &&
                            !misplaced(page.pieces, t.left, tried[t.frame], m, ctx.templates) &&
                            !misplaced(page.pieces, t.right, tried[t.frame + 1], m, ctx.templates);
        const bool cut = worth_splitting(r.ink, r.fits, m, whole_misplaced) &&
                         (fit < kSplitGain.value * fit_energy(r.fits) || placed);
        keep_better(cut ? best : offered, t.owner, k, fit);
    }
    for (const auto& [owner, trial] : offered) {
        if (best.contains(owner)) continue;
        const CutTrial& t = trials[trial.first];
        owners[owner].record().cut =
            OfferedCut{t.left, t.right, tried[t.frame], tried[t.frame + 1]};
    }
    // Each line's cuts, left to right (owners are numbered in page order).
    LineRecord* line = nullptr;
    std::set<size_t> at;
    std::vector<std::pair<CharRecord, CharRecord>> pieces;
    for (const auto& [owner, trial] : best) {
        const CutTrial& t = trials[trial.first];
        if (owners[owner].line != line) {
            if (line != nullptr) replace_cut(*line, at, pieces);
            line = owners[owner].line;
            at.clear();
            pieces.clear();
        }
        at.insert(owners[owner].at);
        pieces.emplace_back(
            piece(t.left, std::move(frames[t.frame]), std::move(tried[t.frame])),
            piece(t.right, std::move(frames[t.frame + 1]), std::move(tried[t.frame + 1])));
    }
    if (line != nullptr) replace_cut(*line, at, pieces);
}

}  // namespace match
