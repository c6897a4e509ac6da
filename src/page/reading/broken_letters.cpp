/*
 * Tries each worthwhile pair of neighbours as one character: the unions are framed, recognised in
 * a single batch, and then judged in page order against the fits of their pieces. The trials of a
 * line stand together and their indexes refer to the line before any change, so a line is rebuilt
 * only once its last trial is judged.
 */
#include "page/reading/broken_letters.h"

#include <utility>
#include <vector>

#include "page/characters/char_framing.h"
#include "page/characters/char_merging.h"
#include "page/layout/page_layout.h"

namespace match {
namespace {

// The union of a line's characters at and after `at`, framed.
struct Trial {
    LineRecord* line = nullptr;
    size_t at = 0;
    PageChar whole;
    Bitmap frame;
};

// Pairs may overlap: three pieces in a row can give trials at 0 and at 1, and the caller settles
// which is taken.
std::vector<Trial> merge_trials(PageRecord& page) {
    std::vector<Trial> trials;
    for (BlockRecord& block : page.blocks)
        for (LineRecord& line : block.lines)
            for (size_t i = 0; i + 1 < line.chars.size(); ++i) {
                const CharRecord& a = line.chars[i];
                const CharRecord& b = line.chars[i + 1];
                if (!a.framed() || !b.framed() ||
                    !worth_merging(a.ink, a.fits, b.ink, b.fits, line.metrics))
                    continue;
                PageChar whole = merged(a.ink, b.ink);
                Bitmap frame = frame_for(char_glyph(page.pieces, whole), line.metrics.cap_height);
                trials.push_back({&line, i, std::move(whole), std::move(frame)});
            }
    return trials;
}

// The line with each taken union in the place of its two pieces.
void replace_pairs(LineRecord& line, std::vector<std::pair<size_t, CharRecord>>& taken) {
    // Needs the taken pairs in rising order and without overlap. With one taken at 1 in a line of
    // five, the result is piece 0, the union, piece 3 and piece 4.
    std::vector<CharRecord> chars;
    size_t next = 0;
    for (size_t i = 0; i < line.chars.size(); ++i) {
        if (next < taken.size() && taken[next].first == i) {
            chars.push_back(std::move(taken[next++].second));
            ++i;  // its right piece
            continue;
        }
        chars.push_back(std::move(line.chars[i]));
    }
    line.chars = std::move(chars);
}

}  // namespace

void mend_broken_letters(PageRecord& page, const PassContext& ctx) {
    std::vector<Trial> trials = merge_trials(page);
    if (trials.empty()) return;
    std::vector<const Bitmap*> frames;
    frames.reserve(trials.size());
    for (const Trial& t : trials) frames.push_back(&t.frame);
    std::vector<CharRecognition> tried = recognise(ctx, frames);
    // Left to right: a piece taken into a union is not offered to the next.
    LineRecord* line = nullptr;
    std::vector<std::pair<size_t, CharRecord>> taken;
    for (size_t k = 0; k < trials.size(); ++k) {
        Trial& t = trials[k];
        // The trials have moved on to another line, so the finished one can now be rebuilt.
        if (t.line != line) {
            if (line != nullptr) replace_pairs(*line, taken);
            taken.clear();
            line = t.line;
        }
        // A union taken at 3 uses up pieces 3 and 4, so a trial at 4 is passed over and one at 5
        // is the next allowed.
        if (!taken.empty() && t.at < taken.back().first + 2) continue;
        const CharRecord& a = line->chars[t.at];
        const CharRecord& b = line->chars[t.at + 1];
        if (!merge_fits_better(tried[k], a.fits, b.fits)) continue;
        CharRecord whole;
        whole.ink = std::move(t.whole);
        whole.frame = std::move(t.frame);
        whole.fits = std::move(tried[k]);
        taken.emplace_back(t.at, std::move(whole));
    }
    // The loop rebuilds a line only when the next begins, so the last is left to do here; line is
    // set, as there was at least one trial.
    replace_pairs(*line, taken);
}

}  // namespace match
