/*
 * Picks the cheapest spelling of a run of letters from each character's candidates, by a Viterbi
 * search whose state is the last two candidates. A spelling costs the sum of its candidates' own
 * costs, its case changes and the negative logs of its trigrams, word edges included. Layers are
 * filled from left to right, the closing edge is added at the end, and the choice is followed back
 * through the cells. An empty result means that the run stays as read.
 */
#include "page/words/trigram_choice.h"

#include <array>
#include <limits>

#include "page/words/words_params.h"

namespace match {
namespace {

bool is_upper(char32_t c) {
    return c >= U'A' && c <= U'Z';
}
bool is_letter(char32_t c) {
    return (c >= U'a' && c <= U'z') || is_upper(c);
}
char lower(char32_t c) {
    return static_cast<char>(is_upper(c) ? c - U'A' + U'a' : c);
}

struct Candidate {
    char32_t ch = 0;
    double cost = 0.0;  // for its place
};
using Candidates = std::vector<Candidate>;

// A candidate's cost: by the ranking's probabilities when known, else by
// its place.
Candidates candidates_of(const ReadChar& c) {
    // The reading itself is candidate 0 at no cost and counts towards kTrigramDepth, so the
    // indices fit a Layer.
    Candidates out{{c.ch, 0.0}};
    for (size_t k = 0; k < c.alternatives.size() && out.size() < kTrigramDepth.value; ++k) {
        if (!is_letter(c.alternatives[k])) continue;
        const auto nats = alternative_nats(c, k + 1);
        // k + 1 is the alternative's original place: one that stands behind a skipped digit still
        // pays for the digit's place.
        out.push_back(
            {c.alternatives[k], nats ? kTrigramNatCost.value * *nats
                                     : kTrigramPlaceCost.value * static_cast<double>(k + 1)});
    }
    return out;
}

// The case rule of the lexicon search: a capital may be followed by small
// letters, otherwise the case stays.
double case_cost(size_t at, char32_t before, char32_t c) {
    // From the first letter to the second only small to capital costs; later any change does.
    // "The" pays nothing, "tHe" pays for two changes.
    const bool change =
        at == 1 ? !is_upper(before) && is_upper(c) : is_upper(before) != is_upper(c);
    return change ? kTrigramCaseChangeNats.value : 0.0;
}

// The best reading ending in candidates (a, b) at one position: its cost and
// where it came from.
struct Cell {
    double cost = std::numeric_limits<double>::infinity();
    size_t from = 0;
};
using Layer =
    std::array<std::array<Cell, kTrigramDepth.value>, kTrigramDepth.value>;  // [before][this]

}  // namespace

std::vector<char32_t> trigram_reading(std::span<const ReadChar> run, const CharTrigrams& trigrams) {
    if (run.size() < 2 || trigrams.empty()) return {};
    std::vector<Candidates> cands;
    for (const ReadChar& c : run) {
        // One character that is no letter gives up the whole run; lower() and the case rule expect
        // letters.
        if (!is_letter(c.ch)) return {};
        cands.push_back(candidates_of(c));
    }
    std::vector<Layer> layers(run.size());
    // Position 0: "before" is the edge, held in slot 0.
    for (size_t b = 0; b < cands[0].size(); ++b)
        layers[0][0][b].cost =
            cands[0][b].cost - trigrams.log_p(kWordEdge, kWordEdge, lower(cands[0][b].ch));
    for (size_t i = 1; i < run.size(); ++i) {
        // At position 1 the letter two back is the edge, so only slot 0 of the layer before is
        // filled.
        const size_t befores = i == 1 ? 1 : cands[i - 2].size();
        for (size_t a = 0; a < befores; ++a) {
            const char la = i == 1 ? kWordEdge : lower(cands[i - 2][a].ch);
            for (size_t b = 0; b < cands[i - 1].size(); ++b) {
                const Cell& here = layers[i - 1][a][b];
                const char32_t cb = cands[i - 1][b].ch;
                for (size_t c = 0; c < cands[i].size(); ++c) {
                    const char32_t cc = cands[i][c].ch;
                    const double cost = here.cost + cands[i][c].cost + case_cost(i, cb, cc) -
                                        trigrams.log_p(la, lower(cb), lower(cc));
                    Cell& next = layers[i][b][c];
                    // On a tie the earlier candidate is kept, since only a strictly lower cost
                    // replaces it.
                    if (cost < next.cost) next = {cost, a};
                }
            }
        }
    }
    const size_t last = run.size() - 1;
    double best = std::numeric_limits<double>::infinity();
    size_t ba = 0, bb = 0;
    for (size_t a = 0; a < cands[last - 1].size(); ++a)
        for (size_t b = 0; b < cands[last].size(); ++b) {
            const double cost =
                layers[last][a][b].cost -
                trigrams.log_p(lower(cands[last - 1][a].ch), lower(cands[last][b].ch), kWordEdge);
            if (cost < best) best = cost, ba = a, bb = b;
        }
    std::vector<size_t> pick(run.size());
    pick[last] = bb;
    pick[last - 1] = ba;
    // from in layer i is the candidate at position i - 2. With four letters pick[3] and pick[2]
    // are known, and the loop sets pick[1], then pick[0]; with two letters it does not run.
    for (size_t i = last; i >= 2; --i) pick[i - 2] = layers[i][pick[i - 1]][pick[i]].from;
    std::vector<char32_t> out;
    bool changed = false;
    for (size_t i = 0; i < run.size(); ++i) {
        out.push_back(cands[i][pick[i]].ch);
        changed = changed || pick[i] != 0;
    }
    return changed ? out : std::vector<char32_t>{};
}

}  // namespace match
