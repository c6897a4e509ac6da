#include "page/words/word_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include "page/model/page_result.h"
#include "page/words/common_words.h"
#include "page/words/words_params.h"

namespace match {
namespace {

bool is_upper(char32_t c) {
    return c >= U'A' && c <= U'Z';
}
bool is_letter(char32_t c) {
    return (c >= U'a' && c <= U'z') || is_upper(c);
}
bool is_digit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
char lower(char32_t c) {
    return static_cast<char>(is_upper(c) ? c - U'A' + U'a' : c);
}

// An n-gram model of order n looks at n - 1 symbols before the one it scores.
constexpr size_t kContext = WordModel::kMaxOrder - 1;

// A reading of the run up to a node.
struct Hyp {
    // An index into the pool, not a pointer, since the pool may move in memory as it grows; the
    // root keeps -1.
    int32_t parent = -1;
    uint32_t arc = 0;
    uint32_t candidate = 0;  // of the arc's
    double cost = 0.0;
    std::array<uint8_t, kContext> context{};  // the model's last symbols, oldest first
    uint8_t context_size = 0;
    Lexicon::Prefix prefix;  // the list's words it may still become
    bool in_list = false;    // every character so far a letter the list follows
    uint16_t letters = 0, digits = 0;
    bool first_upper = false, all_upper = true, last_upper = false;
    bool unknown = false;  // a character of no symbol (U+FFFD) in it

    // What ranks it in the beam: a reading still on its way to a listed word
    // counts its word's bonus already, so that the list's words are not
    // pushed out by cheaper spellings the list does not hold.
    double rank() const { return cost - (in_list ? kListedNats.value : 0.0); }
};

// What a listed word of n letters gains: a list holds most short spellings
// (every letter is a word of one), so that a short one says less.
double listed_nats(size_t n) {
    // The gain rises in proportion to length and then stays level: a word of half the full length
    // gets half of it.
    return kListedNats.value * std::min(1.0, double(n) / double(kListedFullLength.value));
}

// A full context drops its oldest symbol: with room for three, a b c followed by d becomes b c d.
void push_symbol(Hyp& h, int s) {
    if (h.context_size < kContext) {
        h.context[h.context_size++] = static_cast<uint8_t>(s);
        return;
    }
    std::rotate(h.context.begin(), h.context.begin() + 1, h.context.end());
    h.context.back() = static_cast<uint8_t>(s);
}

double model_nats(const WordModel& model, const Hyp& h, int s) {
    return -kModelWeight.value * model.log_p({h.context.data(), h.context_size}, s);
}

// What the case of letter c costs after the letters of h.
double case_nats(const Hyp& h, char32_t c, bool sentence_start) {
    // h must not yet include c, since its letter count and last case describe what came before.
    // "USA" pays for an opening capital, then once for all capitals at S, and nothing at A. "McDo"
    // pays for the opening capital, nothing at c, then a case change at D and another at o.
    const bool up = is_upper(c);
    if (h.letters == 0)
        return up ? (sentence_start ? kCapitalStartNats.value : kCapitalNats.value) : 0.0;
    if (h.letters == 1 && h.first_upper) return up ? kAllCapitalsNats.value : 0.0;
    if (up != h.last_upper) return kCaseChangeNats.value;
    return 0.0;
}

// Keeps references to the lattice and the reader, so both must outlive it. Arcs must run from a
// lower node to a higher one, both within the lattice's nodes.
class Search {
  public:
    Search(const WordLattice& lattice, const WordReader& reader, RunPlace place)
        : lattice_(lattice),
          reader_(reader),
          sentence_start_(place.sentence_start),
          numeric_(place.numeric),
          from_(lattice.nodes) {
        for (size_t a = 0; a < lattice.arcs.size(); ++a) from_[lattice.arcs[a].from].push_back(a);
        with_list_ = reader.lexicon != nullptr && !reader.lexicon->empty();
        // The model is used only together with a word list; without a list every character costs
        // the same flat amount.
        with_model_ = with_list_ && reader.model != nullptr && !reader.model->empty();
    }

    RunReading run() {
        std::vector<std::vector<int32_t>> at(lattice_.nodes);
        Hyp root;
        if (with_list_) {
            root.prefix = reader_.lexicon->every_word();
            root.in_list = true;
        }
        // The edge symbol stands before the first character, so the model can score how a word
        // begins.
        push_symbol(root, WordModel::kEdge);
        pool_.push_back(root);
        at[0].push_back(0);
        // Arcs only lead forward, so by the time a node is reached its list is complete, and
        // extending it never adds to the list being walked. The last node has nothing to extend
        // and is not pruned.
        for (size_t node = 0; node + 1 < lattice_.nodes; ++node) {
            prune(at[node]);
            for (const int32_t h : at[node])
                for (const size_t a : from_[node]) expand(h, a, at[lattice_.arcs[a].to]);
        }
        return ends(at[lattice_.nodes - 1]);
    }

  private:
    const WordLattice& lattice_;
    const WordReader& reader_;
    bool sentence_start_, numeric_;
    bool with_list_ = false, with_model_ = false;
    std::vector<std::vector<size_t>> from_;
    std::vector<Hyp> pool_;

    // Only the node's list is cut. Dropped readings stay in the pool, so indexes held elsewhere
    // remain valid.
    void prune(std::vector<int32_t>& hyps) const {
        if (hyps.size() <= kBeamWidth.value) return;
        std::stable_sort(hyps.begin(), hyps.end(), [&](int32_t a, int32_t b) {
            return pool_[size_t(a)].rank() < pool_[size_t(b)].rank();
        });
        hyps.resize(kBeamWidth.value);
    }

    // An arc without candidates still gets one reading, at a fixed cost, so it does not block the
    // way across the lattice. path_of must look candidates up here too, as the stored index refers
    // to this list.
    static const std::vector<ArcCandidate>& candidates_of(const LatticeArc& arc) {
        static const std::vector<ArcCandidate> kUnknown = {{kUnknownChar, kUnknownNats.value}};
        return arc.candidates.empty() ? kUnknown : arc.candidates;
    }

    void expand(int32_t from, size_t a, std::vector<int32_t>& to) {
        const LatticeArc& arc = lattice_.arcs[a];
        const std::vector<ArcCandidate>& candidates = candidates_of(arc);
        const double best = candidates.front().nats;
        for (const ArcCandidate& c : candidates) {
            // The reach is measured from the first candidate, so the list should come cheapest
            // first.
            if (c.nats > best + kCandidateReach.value) continue;
            // A copy, because several candidates extend the same parent and the push below may
            // move the pool.
            Hyp h = pool_[size_t(from)];
            h.parent = from;
            h.arc = static_cast<uint32_t>(a);
            h.candidate = static_cast<uint32_t>(&c - candidates.data());
            h.cost += kShapeWeight.value * c.nats + arc.split_nats + step_nats(h, c.ch);
            // The second character of a pair is charged as a step of its own, after h has moved
            // past the first; the shape and the split are paid once for the arc.
            if (c.second != 0) h.cost += step_nats(h, c.second);
            pool_.push_back(h);
            to.push_back(static_cast<int32_t>(pool_.size() - 1));
        }
    }

    // What character c costs after the reading h, and h moved past it.
    double step_nats(Hyp& h, char32_t c) const {
        if (!with_list_) return kFlatCharNats.value;
        double nats = 0.0;
        const int s = model_symbol(c);
        if (is_letter(c)) {
            nats += with_model_ ? model_nats(*reader_.model, h, s) : kFlatCharNats.value;
            nats += case_nats(h, c, sentence_start_);
            // Charged on the first letter after leading digits only: in "3rd" the r pays and the d
            // does not. A digit after a letter pays every time, further down.
            if (h.digits > 0 && h.letters == 0) nats += kMixedNats.value;
            if (numeric_) nats += kNumericLetterNats.value;
            if (h.in_list) {
                // The count of letters so far is the position of this letter, so the list is
                // narrowed before the count goes up. Once no listed word fits, in_list stays false
                // for the rest of the reading.
                h.prefix = reader_.lexicon->narrow(h.prefix, h.letters, lower(c));
                h.in_list = !h.prefix.empty();
            }
            h.first_upper = h.letters == 0 ? is_upper(c) : h.first_upper;
            h.all_upper = h.all_upper && is_upper(c);
            h.last_upper = is_upper(c);
            ++h.letters;
        } else if (is_digit(c)) {
            // Digits before the first letter pay a fixed cost, lower or higher as the word looks
            // numeric or not, and the model does not score them.
            if (h.letters == 0) {
                nats += numeric_ ? kNumericDigitNats.value : kDigitNats.value;
            } else {
                nats += (with_model_ ? model_nats(*reader_.model, h, s) : kFlatCharNats.value) +
                        kMixedNats.value;
            }
            h.in_list = false;
            ++h.digits;
        } else {
            // Neither letter nor digit: no cost is added here beyond the arc's shape cost, but the
            // reading can no longer count as a listed word.
            h.in_list = false;
            h.unknown = true;
        }
        if (s >= 0) push_symbol(h, s);
        return nats;
    }

    WordPath path_of(int32_t h) const {
        WordPath p;
        // Index 0 is the root, which has no arc, so the walk back stops before it.
        for (int32_t at = h; at > 0; at = pool_[size_t(at)].parent) {
            const Hyp& x = pool_[size_t(at)];
            p.arcs.push_back(x.arc);
            p.reads.push_back(candidates_of(lattice_.arcs[x.arc])[x.candidate]);
        }
        std::reverse(p.arcs.begin(), p.arcs.end());
        std::reverse(p.reads.begin(), p.reads.end());
        for (const ArcCandidate& r : p.reads) {
            p.text.push_back(r.ch);
            if (r.second != 0) p.text.push_back(r.second);
        }
        return p;
    }

    // The reading's cost once it ends, and whether it is a listed word.
    double end_nats(const Hyp& h, const WordPath& p, bool& listed) const {
        listed = false;
        if (!with_list_) return 0.0;
        double nats = 0.0;
        // The closing edge lets the model judge whether a word is likely to end here; a run
        // without letters skips it.
        if (h.letters > 0 && with_model_) nats += model_nats(*reader_.model, h, WordModel::kEdge);
        // The checks on h come first and rule out most readings before a string is built. They
        // also leave only ASCII letters in the text, which lower() can narrow to char.
        if (h.letters > 0 && h.digits == 0 && !h.unknown && h.in_list &&
            reader_.lexicon->is_word(h.prefix, h.letters)) {
            std::string word;
            for (const char32_t c : p.text) word.push_back(lower(c));
            if (reader_.lexicon->contains(word, h.first_upper)) {
                listed = true;
                nats -= listed_nats(h.letters);
                if (is_common_word(word)) nats -= kCommonNats.value;
            }
        }
        return nats;
    }

    RunReading ends(const std::vector<int32_t>& hyps) const {
        RunReading out;
        // The cheapest path of each spelling.
        std::map<std::u32string, WordPath> by_text;
        // Different cuts can give the same text, and only the cheapest of them is kept, so one
        // spelling is not counted several times in the posterior.
        for (const int32_t h : hyps) {
            WordPath p = path_of(h);
            bool listed = false;
            p.cost = pool_[size_t(h)].cost + end_nats(pool_[size_t(h)], p, listed);
            p.listed = listed;
            auto [it, fresh] = by_text.try_emplace(p.text, p);
            if (!fresh && p.cost < it->second.cost) it->second = std::move(p);
        }
        if (by_text.empty()) return out;
        std::vector<WordPath> paths;
        paths.reserve(by_text.size());
        for (auto& [text, p] : by_text) paths.push_back(std::move(p));
        std::stable_sort(paths.begin(), paths.end(),
                         [](const WordPath& a, const WordPath& b) { return a.cost < b.cost; });
        double total = 0.0;
        // Costs are taken relative to the best, whose term is exactly 1, so the total cannot
        // vanish when all costs are large. Costs of 2 and 3 give 1 + 0.37, a posterior of about
        // 0.73.
        for (const WordPath& p : paths) total += std::exp(paths.front().cost - p.cost);
        out.found = true;
        out.posterior = 1.0 / total;
        out.best = std::move(paths.front());
        for (size_t i = 1; i < paths.size() && out.next.size() < kNextReadings.value; ++i)
            out.next.push_back(std::move(paths[i]));
        return out;
    }
};

}  // namespace

std::vector<ArcCandidate> with_stand_ins(std::vector<ArcCandidate> candidates,
                                         const WordModel& model) {
    const size_t own = candidates.size();
    for (size_t i = 0; i < own; ++i)
        for (const WordModel::Confusion& c :
             model.stands_for(candidates[i].ch, std::exp(-candidates[i].nats))) {
            if (candidates[i].second != 0) continue;
            const double nats = candidates[i].nats + c.nats;
            const auto at = std::find_if(
                candidates.begin(), candidates.end(),
                [&](const ArcCandidate& a) { return a.ch == c.truth && a.second == c.second; });
            if (at == candidates.end())
                candidates.push_back({c.truth, nats, c.second});
            else
                at->nats = std::min(at->nats, nats);
        }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const ArcCandidate& a, const ArcCandidate& b) { return a.nats < b.nats; });
    // Cut only after sorting, so that the dearest candidates are the ones lost.
    if (candidates.size() > kArcCandidates.value) candidates.resize(kArcCandidates.value);
    return candidates;
}

// Fewer than two nodes leave no arc to cross; the empty result has found false, and the search may
// rely on a first and a last node.
RunReading read_run(const WordLattice& lattice, const WordReader& reader, RunPlace place) {
    if (lattice.nodes < 2) return {};
    return Search(lattice, reader, place).run();
}

}  // namespace match
