/*
 * Turns a character's cut columns into trials whose two halves are framed side by side, so that
 * once the caller has recognised the frames in order, one index leads from a trial to both
 * readings and its fit.
 */
#include "page/reading/cut_trials.h"

#include <algorithm>

#include "page/characters/char_framing.h"
#include "page/characters/char_splitting.h"
#include "page/layout/glyph_cuts.h"
#include "page/layout/page_layout.h"

namespace match {

void add_cut_trials(const PagePieces& pieces, const PageChar& ch, double cap_height, size_t owner,
                    std::vector<CutTrial>& trials, std::vector<Bitmap>& frames) {
    for (int32_t col : cut_columns(char_glyph(pieces, ch))) {
        auto [left, right] = split_at(pieces, ch, col);
        // Skipped before anything is pushed, so frames stay in pairs.
        if (left.box.empty() || right.box.empty()) continue;
        // frames.size() is taken before the two pushes: with 6 frames held, left is 6 and right 7.
        trials.push_back({owner, left, right, frames.size()});
        frames.push_back(frame_for(char_glyph(pieces, left), cap_height));
        frames.push_back(frame_for(char_glyph(pieces, right), cap_height));
    }
}

float cut_fit(const std::vector<CharRecognition>& tried, const CutTrial& t) {
    // Energy is better when lower, so the larger is the worse piece's.
    return std::max(fit_energy(tried[t.frame]), fit_energy(tried[t.frame + 1]));
}

void keep_better(BestCuts& best, size_t owner, size_t trial, float fit) {
    const auto at = best.find(owner);
    // On a tie the earlier trial stays.
    if (at == best.end() || fit < at->second.second) best[owner] = {trial, fit};
}

// The pointers hold only while frames neither grows nor goes away.
std::vector<const Bitmap*> frame_pointers(const std::vector<Bitmap>& frames) {
    std::vector<const Bitmap*> out;
    out.reserve(frames.size());
    for (const Bitmap& f : frames) out.push_back(&f);
    return out;
}

}  // namespace match
