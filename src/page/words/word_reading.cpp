#include "page/words/word_reading.h"

#include <algorithm>
#include <cmath>

#include "page/words/arc_scores.h"
#include "page/words/each_word.h"

namespace match {

bool from_frame(const ReadChar& c) {
    return c.source.frame.rows > 0;
}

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

void take_reading(ReadChar& c, char32_t reading, float p) {
    if (c.ch == reading) return;
    const auto at = std::find(c.alternatives.begin(), c.alternatives.end(), reading);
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

WordLattice lattice_as_cut(std::span<const ReadChar> run) {
    WordLattice lattice;
    lattice.nodes = run.size() + 1;
    for (size_t i = 0; i < run.size(); ++i)
        lattice.arcs.push_back({i, i + 1, arc_candidates(run[i]), 0.0});
    return lattice;
}

void read_in_context(ReadPage& page, const WordReader& reader) {
    each_word(page, [&](ReadLine&, ReadWord& w, bool sentence_start) {
        bool first = true;
        for (const auto& [from, to] : frame_runs(w.chars)) {
            const std::span<ReadChar> run(w.chars.data() + from, to - from);
            WordLattice lattice = lattice_as_cut(run);
            if (reader.model != nullptr)
                for (LatticeArc& a : lattice.arcs)
                    a.candidates = with_stand_ins(std::move(a.candidates), *reader.model);
            const RunReading r = read_run(lattice, reader, sentence_start && first);
            first = false;
            if (!r.found) continue;
            for (size_t k = 0; k < run.size(); ++k) {
                const LatticeArc& arc = lattice.arcs[r.best.arcs[k]];
                const auto c = std::find_if(arc.candidates.begin(), arc.candidates.end(),
                                            [&](const ArcCandidate& a) {
                                                return a.ch == r.best.text[k];
                                            });
                const float p =
                    c == arc.candidates.end() ? 0.0f : static_cast<float>(std::exp(-c->nats));
                take_reading(run[k], r.best.text[k], p);
            }
        }
    });
}

}  // namespace match
