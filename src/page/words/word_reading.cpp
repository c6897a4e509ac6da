/*
 * Each word's characters are read again as whole runs instead of one at a time. read_in_context
 * drives this: a word is split at its marks, every run becomes a lattice with one arc per
 * character, the search picks a reading, and that reading is turned back into characters and put
 * in the run's place. One character may come back as two, so a word can grow, and its runs are
 * replaced only after all of them have been searched.
 */
#include "page/words/word_reading.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

#include "page/words/arc_scores.h"
#include "page/words/each_word.h"

namespace match {

bool from_frame(const ReadChar& c) {
    return c.source.frame.rows > 0;
}

// A mark ends a run and belongs to none: frame, frame, mark, frame gives [0, 2) and [3, 4).
std::vector<std::pair<size_t, size_t>> frame_runs(std::span<const ReadChar> chars) {
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < chars.size();) {
        if (!from_frame(chars[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < chars.size() && from_frame(chars[j])) ++j;
        out.emplace_back(i, j);
        i = j;
    }
    return out;
}

bool looks_numeric(std::span<const ReadChar> chars) {
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].ch;
        if (c >= U'0' && c <= U'9') return true;
        // The point or comma needs a neighbour on both sides, so one that opens or closes the word
        // does not make it numeric.
        if ((c == U',' || c == U'.') && i > 0 && i + 1 < chars.size() && from_frame(chars[i - 1]) &&
            from_frame(chars[i + 1]))
            return true;
    }
    return false;
}

// For example, a at 0.7 with alternatives b 0.2 and c 0.1, read as c, becomes c at 0.1 with
// alternatives a 0.7 and b 0.2.
void take_reading(ReadChar& c, char32_t reading, float p) {
    if (c.ch == reading) return;
    const auto at = std::find(c.alternatives.begin(), c.alternatives.end(), reading);
    // Probabilities move only where there is one for each alternative; otherwise the confidence
    // stays as it was. The position found indexes both lists, so this has to come before the
    // alternatives change.
    if (c.alternative_confidence.size() == c.alternatives.size()) {
        const auto k = at - c.alternatives.begin();
        const float taken = at == c.alternatives.end() ? p : c.alternative_confidence[size_t(k)];
        if (at != c.alternatives.end())
            c.alternative_confidence.erase(c.alternative_confidence.begin() + k);
        c.alternative_confidence.insert(c.alternative_confidence.begin(), c.confidence);
        c.confidence = taken;
    }
    if (at != c.alternatives.end()) c.alternatives.erase(at);
    c.alternatives.insert(c.alternatives.begin(), c.ch);
    c.ch = reading;
    if (c.alternative_confidence.size() > c.alternatives.size())
        c.alternative_confidence.resize(c.alternatives.size());
}

void read_as(ReadChar c, const ArcCandidate& read, std::vector<ReadChar>& out) {
    // Nats are -log of a probability: 0 gives 1, and 0.69 gives about 0.5.
    const auto p = static_cast<float>(std::exp(-read.nats));
    if (read.second == 0) {
        take_reading(c, read.ch, p);
        out.push_back(std::move(c));
        return;
    }
    ReadChar left;
    left.box = c.box;
    // The halves meet without overlap: a box starting at 10 with 9 columns has its left half end
    // at 13 and its right half begin at 14.
    left.box.right = c.box.left + c.box.cols() / 2 - 1;
    left.ch = read.ch;
    left.confidence = p;
    left.source.ink = c.source.ink;
    left.source.shape = c.ch;
    ReadChar right = left;
    right.box.left = left.box.right + 1;
    right.box.right = c.box.right;
    right.ch = read.second;
    out.push_back(std::move(left));
    out.push_back(std::move(right));
}

// Where chars is longer than the range, everything from `to` on shifts, and positions held past it
// go stale.
void replace_run(ReadWord& w, size_t from, size_t to, std::vector<ReadChar> chars) {
    w.chars.erase(w.chars.begin() + static_cast<ptrdiff_t>(from),
                  w.chars.begin() + static_cast<ptrdiff_t>(to));
    w.chars.insert(w.chars.begin() + static_cast<ptrdiff_t>(from),
                   std::make_move_iterator(chars.begin()), std::make_move_iterator(chars.end()));
}

// Arc i covers character i, which lets read_in_context use an arc's index as an index into the
// run.
WordLattice lattice_as_cut(std::span<const ReadChar> run) {
    WordLattice lattice;
    lattice.nodes = run.size() + 1;
    for (size_t i = 0; i < run.size(); ++i)
        lattice.arcs.push_back({i, i + 1, arc_candidates(run[i]), 0.0});
    return lattice;
}

void read_in_context(ReadPage& page, const WordReader& reader) {
    each_word(page, [&](ReadLine&, ReadWord& w, bool sentence_start) {
        std::vector<std::tuple<size_t, size_t, std::vector<ReadChar>>> runs_read;
        bool first = true;
        const bool numeric = looks_numeric(w.chars);
        for (const auto& [from, to] : frame_runs(w.chars)) {
            // The span points into w.chars, so the word must keep its size until the run's reading
            // has been copied out.
            const std::span<ReadChar> run(w.chars.data() + from, to - from);
            WordLattice lattice = lattice_as_cut(run);
            if (reader.model != nullptr)
                for (LatticeArc& a : lattice.arcs)
                    a.candidates = with_stand_ins(std::move(a.candidates), *reader.model);
            // Only the word's first run can stand at the start of a sentence, even where that run
            // finds no reading.
            const RunReading r = read_run(lattice, reader, {sentence_start && first, numeric});
            first = false;
            if (!r.found) continue;
            std::vector<ReadChar> read;
            for (size_t k = 0; k < r.best.arcs.size(); ++k)
                read_as(run[r.best.arcs[k]], r.best.reads[k], read);
            runs_read.emplace_back(from, to, std::move(read));
        }
        // Right to left, so that the runs before stay where they are.
        for (auto it = runs_read.rbegin(); it != runs_read.rend(); ++it)
            replace_run(w, std::get<0>(*it), std::get<1>(*it), std::move(std::get<2>(*it)));
    });
}

}  // namespace match
