#include "page/reading/word_lattice.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "page/characters/char_framing.h"
#include "page/characters/char_merging.h"
#include "page/characters/char_splitting.h"
#include "page/layout/char_geometry.h"
#include "page/layout/page_layout.h"
#include "page/reading/char_readings.h"
#include "page/reading/cut_trials.h"
#include "page/reading/reading_params.h"
#include "page/words/arc_scores.h"
#include "page/words/each_word.h"
#include "page/words/word_reading.h"
#include "page/words/word_search.h"
#include "page/words/words_params.h"

namespace match {
namespace {

// Runs read together: their frames are held at once (a run's at most
// kRunFrames), enough of them to keep the pool's threads busy.
constexpr size_t kLatticeBatch = 256;

// A stretch framed for the lattice: two neighbours joined, or the pieces of
// a cut.
struct Join {
    size_t at = 0;  // the run's first glyph of the two
    PageChar whole;
    size_t frame = 0;
};
struct Cut {
    size_t at = 0;  // the run's glyph cut
    CutTrial trial;
};

// A run of a word's characters read from frames, with the glyphs of the
// record it was read from.
struct Run {
    ReadWord* word = nullptr;
    size_t from = 0, to = 0;  // in the word
    std::vector<const CharRecord*> glyphs;
    const LineMetrics* metrics = nullptr;
    RunPlace place;
    std::vector<Join> joins;
    std::vector<Cut> cuts;
    size_t frames = 0;
};

// Whether the best-ranked character does not fit the place of ch on its
// line (two touching letters read as one capital, say).
bool misplaced(const PagePieces& pieces, const PageChar& ch, const CharRecognition& r,
               const LineMetrics& m, const PageTemplates& templates) {
    if (!r.fitted || r.order.empty()) return false;
    const char32_t best = templates.chars[size_t(r.order.front())];
    return !fits_place(place_of(pieces, ch, m), expected_place(best));
}

// Whether two neighbours stand close enough to be one broken letter.
bool close_pair(const PageChar& a, const PageChar& b, const LineMetrics& m) {
    const int32_t gap = b.box.left - a.box.right - 1;
    if (gap > kLatticeGap.value * m.x_height) return false;
    const int32_t narrower = std::min(a.box.cols(), b.box.cols());
    if (-gap > kMergeOverlap.value * narrower) return false;
    return box_union(a.box, b.box).cols() <= kMergeWidth.value * m.cap_height;
}

// The runs of every word, each with the record's glyphs it was read from.
std::vector<Run> runs_of(ReadPage& page, const PageRecord& record) {
    std::vector<Run> runs;
    for (size_t b = 0; b < page.blocks.size(); ++b)
        for (size_t l = 0; l < page.blocks[b].lines.size(); ++l) {
            ReadLine& line = page.blocks[b].lines[l];
            const LineRecord& rec = record.blocks[b].lines[l];
            size_t at = 0;
            for (ReadWord& w : line.words) {
                for (const auto& [from, to] : frame_runs(w.chars)) {
                    Run r;
                    r.word = &w;
                    r.from = from;
                    r.to = to;
                    r.metrics = &line.metrics;
                    for (size_t i = from; i < to; ++i) r.glyphs.push_back(&rec.chars[at + i]);
                    runs.push_back(std::move(r));
                }
                at += w.chars.size();
            }
        }
    // Where each run stands: sentence starts as the word list reads them.
    size_t next = 0;
    each_word(page, [&](ReadLine&, ReadWord& w, bool sentence_start) {
        bool first = true;
        const bool numeric = looks_numeric(w.chars);
        while (next < runs.size() && runs[next].word == &w) {
            runs[next++].place = {sentence_start && first, numeric};
            first = false;
        }
    });
    return runs;
}

// Whether the run as cut reads as a listed word with most of the posterior;
// with no word list, true.
bool sure_as_cut(const Run& run, const WordReader& reader) {
    if (reader.lexicon == nullptr) return true;
    const std::span<const ReadChar> chars(run.word->chars.data() + run.from, run.to - run.from);
    WordLattice lattice = lattice_as_cut(chars);
    if (reader.model != nullptr)
        for (LatticeArc& a : lattice.arcs)
            a.candidates = with_stand_ins(std::move(a.candidates), *reader.model);
    const RunReading r = read_run(lattice, reader, run.place);
    if (!r.found) return false;
    bool letters = false;
    for (const char32_t c : r.best.text) letters = letters || model_symbol(c) > 0;
    if (!letters) return true;  // a number is read by its shapes
    return r.best.listed && r.posterior >= kDoubtPosterior.value;
}

// The stretches of the run worth framing, their frames added to frames.
void propose(Run& run, const PagePieces& pieces, const PassContext& ctx, bool doubt,
             std::vector<Bitmap>& frames) {
    const LineMetrics& m = *run.metrics;
    const size_t n = run.glyphs.size();
    const auto room = [&](size_t more) { return run.frames + more <= kRunFrames.value; };
    // By the shapes first, then by the doubt of the word.
    for (const bool by_doubt : {false, true}) {
        if (by_doubt && !doubt) break;
        if (ctx.settings.merge)
            for (size_t i = 0; i + 1 < n && room(1); ++i) {
                const CharRecord& a = *run.glyphs[i];
                const CharRecord& b = *run.glyphs[i + 1];
                const bool worth = by_doubt ? close_pair(a.ink, b.ink, m)
                                            : worth_merging(a.ink, a.fits, b.ink, b.fits, m);
                const bool had = std::any_of(run.joins.begin(), run.joins.end(),
                                             [&](const Join& j) { return j.at == i; });
                if (!worth || had) continue;
                PageChar whole = merged(a.ink, b.ink);
                frames.push_back(frame_for(char_glyph(pieces, whole), m.cap_height));
                run.joins.push_back({i, std::move(whole), frames.size() - 1});
                run.frames += 1;
            }
        if (ctx.settings.split)
            for (size_t i = 0; i < n; ++i) {
                const CharRecord& g = *run.glyphs[i];
                const bool worth =
                    by_doubt ? worth_offering(g.ink, g.fits, m)
                             : worth_splitting(g.ink, g.fits, m,
                                               misplaced(pieces, g.ink, g.fits, m, ctx.templates));
                const bool had = std::any_of(run.cuts.begin(), run.cuts.end(),
                                             [&](const Cut& c) { return c.at == i; });
                if (!worth || had) continue;
                std::vector<CutTrial> trials;
                std::vector<Bitmap> cut_frames;
                add_cut_trials(pieces, g.ink, m.cap_height, i, trials, cut_frames);
                if (!room(cut_frames.size())) continue;
                for (CutTrial& t : trials) {
                    t.frame += frames.size();
                    run.cuts.push_back({i, std::move(t)});
                }
                run.frames += cut_frames.size();
                for (Bitmap& f : cut_frames) frames.push_back(std::move(f));
            }
    }
}

// An arc's reading, what it is made of, and how it reads as a character.
struct ArcSource {
    std::optional<size_t> glyph;  // the run's glyph as it stands
    ReadChar read;                // otherwise: the stretch as read
};

ArcEvidence evidence(ArcEvidence::Kind kind, const CharRecognition& fits, const PageChar& ink,
                     const LineMetrics& m, bool clearly_better) {
    return {kind, fit_energy(fits), ink.box.cols(), m.x_height, clearly_better};
}

// The run's lattice: its glyphs, the joins and the cuts, in the order of
// the ink, and each arc's source.
WordLattice lattice_of(const Run& run, const std::vector<Bitmap>& frames,
                       const std::vector<CharRecognition>& tried, const PagePieces& pieces,
                       const PassContext& ctx, const WordReader& reader,
                       std::vector<ArcSource>& sources) {
    const LineMetrics& m = *run.metrics;
    const size_t n = run.glyphs.size();
    // Node numbers: each glyph's left edge, then its cuts' columns.
    std::vector<size_t> edge(n + 1);
    std::vector<size_t> cut_node(run.cuts.size());
    size_t nodes = 0;
    for (size_t i = 0; i <= n; ++i) {
        edge[i] = nodes++;
        for (size_t k = 0; k < run.cuts.size(); ++k)
            if (run.cuts[k].at == i) cut_node[k] = nodes++;
    }
    WordLattice lattice;
    lattice.nodes = nodes;
    const auto add = [&](size_t from, size_t to, const ReadChar& c, const ArcEvidence& e) {
        std::vector<ArcCandidate> candidates = arc_candidates(c);
        if (reader.model != nullptr)
            candidates = with_stand_ins(std::move(candidates), *reader.model);
        lattice.arcs.push_back({from, to, std::move(candidates), not_one_char_nats(e)});
    };
    const auto piece = [&](const PageChar& ink, size_t frame) {
        ReadChar c = read_piece(ink, tried[frame], m, pieces, ctx.templates);
        c.source.frame = frames[frame];
        return c;
    };
    for (size_t i = 0; i < n; ++i) {
        const CharRecord& g = *run.glyphs[i];
        add(edge[i], edge[i + 1], run.word->chars[run.from + i],
            evidence(ArcEvidence::Kind::whole, g.fits, g.ink, m, false));
        sources.push_back({i, {}});
    }
    for (const Join& j : run.joins) {
        const CharRecognition& fits = tried[j.frame];
        const bool better =
            merge_fits_better(fits, run.glyphs[j.at]->fits, run.glyphs[j.at + 1]->fits);
        ReadChar c = piece(j.whole, j.frame);
        add(edge[j.at], edge[j.at + 2], c,
            evidence(ArcEvidence::Kind::joined, fits, j.whole, m, better));
        sources.push_back({std::nullopt, std::move(c)});
    }
    for (size_t k = 0; k < run.cuts.size(); ++k) {
        const Cut& cut = run.cuts[k];
        const CutTrial& t = cut.trial;
        const bool better =
            cut_fit(tried, t) < kClearGain.value * fit_energy(run.glyphs[cut.at]->fits);
        ReadChar left = piece(t.left, t.frame), right = piece(t.right, t.frame + 1);
        add(edge[cut.at], cut_node[k], left,
            evidence(ArcEvidence::Kind::cut, tried[t.frame], t.left, m, better));
        sources.push_back({std::nullopt, std::move(left)});
        add(cut_node[k], edge[cut.at + 1], right,
            evidence(ArcEvidence::Kind::cut, tried[t.frame + 1], t.right, m, better));
        sources.push_back({std::nullopt, std::move(right)});
    }
    return lattice;
}

// The run's characters along the best path.
std::vector<ReadChar> read_along(const Run& run, std::vector<ArcSource>& sources,
                                 const RunReading& r) {
    std::vector<ReadChar> out;
    for (size_t k = 0; k < r.best.arcs.size(); ++k) {
        const size_t a = r.best.arcs[k];
        ReadChar c = sources[a].glyph ? run.word->chars[run.from + *sources[a].glyph]
                                      : std::move(sources[a].read);
        read_as(std::move(c), r.best.reads[k], out);
    }
    return out;
}

}  // namespace

void read_word_lattices(ReadPage& page, const PageRecord& record, const PassContext& ctx) {
    const Lexicon* lexicon = ctx.settings.lexicon;
    const WordReader reader{lexicon != nullptr && !lexicon->empty() ? lexicon : nullptr,
                            lexicon != nullptr ? lexicon->model() : nullptr};
    std::vector<Run> runs = runs_of(page, record);
    std::vector<std::optional<std::vector<ReadChar>>> read(runs.size());
    // A batch of runs at a time, so that only its frames are held; within
    // it the searches run on the pool's threads, a run at a time, and the
    // frames are gathered in the runs' order.
    for (size_t lo = 0; lo < runs.size(); lo += kLatticeBatch) {
        const size_t n = std::min(kLatticeBatch, runs.size() - lo);
        std::vector<uint8_t> doubt(n, 0);
        ctx.pool.run(n,
                     [&](size_t i, int) { doubt[i] = sure_as_cut(runs[lo + i], reader) ? 0 : 1; });
        std::vector<Bitmap> frames;
        for (size_t i = 0; i < n; ++i)
            propose(runs[lo + i], record.pieces, ctx, doubt[i] != 0, frames);
        const std::vector<CharRecognition> tried = recognise(ctx, frame_pointers(frames));
        ctx.pool.run(n, [&](size_t i, int) {
            std::vector<ArcSource> sources;
            const Run& run = runs[lo + i];
            const WordLattice lattice =
                lattice_of(run, frames, tried, record.pieces, ctx, reader, sources);
            const RunReading r = read_run(lattice, reader, run.place);
            if (r.found) read[lo + i] = read_along(run, sources, r);
        });
    }
    // Each word's runs replaced right to left, so that the earlier stay where they are.
    for (size_t i = runs.size(); i-- > 0;)
        if (read[i]) replace_run(*runs[i].word, runs[i].from, runs[i].to, std::move(*read[i]));
}

}  // namespace match
