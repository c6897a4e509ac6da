/*
 * Groups the page's framed characters by shape and lets those in confident words decide how the
 * others of the same shape are read. The sure members vote within their class, agreed_letter makes
 * the votes into one letter or none, and read_as changes the unsure members that differ. Members,
 * frames and class_of share one index, so their order must stay the same throughout.
 */
#include "page/reading/class_votes.h"

#include <map>
#include <vector>

#include "page/reading/reading_params.h"
#include "page/reading/shape_classes.h"
#include "page/reading/sure_words.h"

namespace match {
namespace {

struct Member {
    ReadChar* c = nullptr;
    bool sure = false;     // in a word read with confidence
    bool numeral = false;  // in a word holding two digits or more: a number
};

bool is_digit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

size_t digits(const ReadWord& w) {
    size_t n = 0;
    for (const ReadChar& c : w.chars) n += is_digit(c.ch) ? 1 : 0;
    return n;
}

std::vector<Member> framed_members(ReadPage& page, const Lexicon& lexicon) {
    std::vector<Member> out;
    for (ReadBlock& b : page.blocks)
        for (ReadLine& l : b.lines)
            for (ReadWord& w : l.words) {
                const bool sure = confident_word(w, lexicon);
                const bool numeral = digits(w) >= 2;
                for (ReadChar& c : w.chars)
                    if (!c.source.frame.ink.empty()) out.push_back({&c, sure, numeral});
            }
    return out;
}

// The letter a class's sure members agree on; 0 where they do not.
char32_t agreed_letter(const std::map<char32_t, size_t>& votes) {
    // The map runs in code point order and only a higher count replaces the best, so a tie goes to
    // the lower code point. With 9 votes for e and 1 for c, e stands if 9 reaches kClassVotes and
    // also kClassAgree times 10.
    size_t all = 0;
    char32_t best = 0;
    size_t most = 0;
    for (const auto& [ch, n] : votes) {
        all += n;
        if (n > most) {
            best = ch;
            most = n;
        }
    }
    if (most < kClassVotes.value || double(most) < kClassAgree.value * double(all)) return 0;
    return best;
}

// The character read as `letter`, its own reading its first alternative.
void read_as(ReadChar& c, char32_t letter) {
    // Read as e, a c of 0.6 with alternatives e 0.3 and o 0.1 becomes an e of 0.3 with
    // alternatives c 0.6 and o 0.1. A letter not among the alternatives takes over the old
    // confidence.
    std::vector<char32_t> alternatives{c.ch};
    std::vector<float> confidence;
    // Confidences are carried along only where they pair up with the alternatives one to one.
    const bool with_confidence = c.alternative_confidence.size() == c.alternatives.size();
    if (with_confidence) confidence.push_back(c.confidence);
    float letter_confidence = c.confidence;
    for (size_t k = 0; k < c.alternatives.size(); ++k) {
        if (c.alternatives[k] == letter) {
            if (with_confidence) letter_confidence = c.alternative_confidence[k];
            continue;
        }
        alternatives.push_back(c.alternatives[k]);
        if (with_confidence) confidence.push_back(c.alternative_confidence[k]);
    }
    c.alternatives = std::move(alternatives);
    if (with_confidence) c.alternative_confidence = std::move(confidence);
    c.confidence = letter_confidence;
    c.ch = letter;
    c.source.shape = letter;
}

}  // namespace

size_t read_classes_as_one(ReadPage& page, const Lexicon& lexicon, double match) {
    const std::vector<Member> members = framed_members(page, lexicon);
    std::vector<const Bitmap*> frames;
    frames.reserve(members.size());
    for (const Member& m : members) frames.push_back(&m.c->source.frame);
    const ShapeClasses classes = shape_classes(frames, match);
    std::vector<std::map<char32_t, size_t>> votes(classes.size());
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].sure) ++votes[classes.class_of[i]][members[i].c->ch];
    // Letters are settled for every class before a reading is changed, so no change can sway a
    // vote.
    std::vector<char32_t> letter(classes.size(), 0);
    for (size_t k = 0; k < classes.size(); ++k) letter[k] = agreed_letter(votes[k]);
    size_t changed = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        const char32_t l = letter[classes.class_of[i]];
        const Member& m = members[i];
        // A digit in a number keeps its reading: the 0 of 10 is not made an o by its shape, while
        // a letter there may still change.
        if (l == 0 || m.sure || m.c->ch == l || (m.numeral && is_digit(m.c->ch))) continue;
        read_as(*m.c, l);
        ++changed;
    }
    return changed;
}

}  // namespace match
