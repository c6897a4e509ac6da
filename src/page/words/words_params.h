// The tuning values of the words: what the search over a run's lattice pays
// for a candidate's shape, the word model's n-grams, the case of the
// letters and a number, and what a listed or common word gains; what a
// stretch of ink costs for not being one character (its fit, its width, a
// join or a cut); when words parted by the gaps are joined; and how well a
// page read, which decides whether it is read again.
// kWordsParams lists them all.
#pragma once

#include <cstddef>

#include "state/tuning_param.h"

namespace match {

// --- the search over a run's lattice (word_search) ---

// Costs are in nats: -log of a probability, or what stands for one.
inline constexpr Param kBeamWidth{"beam_width", size_t{32}, "readings",
                                  "readings kept at each node of a run's lattice"};
inline constexpr Param kShapeWeight{"shape_weight", 1.0, "nats per nat",
                                    "a candidate's shape cost, against the word model's"};
inline constexpr Param kModelWeight{"model_weight", 0.7, "nats per nat",
                                    "the character n-grams' cost, against the shapes'"};
// The word list as a prior: a listed spelling is this much likelier than
// the n-grams alone make it.
inline constexpr Param kListedNats{"listed_nats", 6.0, "nats",
                                   "what a word of the list gains over another spelling"};
inline constexpr Param kListedFullLength{"listed_full_length", size_t{3}, "letters",
                                         "a shorter listed word gains its share of listed_nats"};
inline constexpr Param kCommonNats{"common_nats", 1.5, "nats",
                                   "what one of the most frequent words gains besides"};
inline constexpr Param kCapitalStartNats{"capital_start_nats", 0.5, "nats",
                                         "a capital first letter where a sentence begins"};
inline constexpr Param kCapitalNats{"capital_nats", 2.5, "nats",
                                    "a capital first letter inside a sentence (a name)"};
inline constexpr Param kAllCapitalsNats{"all_capitals_nats", 2.5, "nats",
                                        "a word of capitals only, once for the word"};
inline constexpr Param kCaseChangeNats{"case_change_nats", 6.0, "nats",
                                       "a change of case past a word's first letter"};
inline constexpr Param kDigitNats{"digit_nats", 2.3, "nats", "each digit of a number: one in ten"};
inline constexpr Param kNumericDigitNats{"numeric_digit_nats", 0.5, "nats",
                                         "each digit of a number in a word that looks like one"};
inline constexpr Param kNumericLetterNats{"numeric_letter_nats", 3.0, "nats",
                                          "each letter in a word that looks like a number"};
inline constexpr Param kMixedNats{"mixed_nats", 4.0, "nats",
                                  "letters after digits or digits after letters"};
// Without a word list every character costs the same, so that the shapes
// alone choose the path and fewer characters of equal shapes win.
inline constexpr Param kFlatCharNats{"flat_char_nats", 3.0, "nats",
                                     "a character where no word model prices it"};
inline constexpr Param kUnknownNats{"unknown_nats", 12.0, "nats",
                                    "a stretch no template fits, read as U+FFFD"};
inline constexpr Param kCandidateReach{"candidate_reach", 12.0, "nats",
                                       "a candidate dearer than the arc's best by more is left"};
inline constexpr Param kArcCandidates{"arc_candidates", size_t{10}, "candidates",
                                      "an arc's candidates with the channel's stand-ins"};
inline constexpr Param kPlaceNats{"place_nats", 2.0, "nats per place",
                                  "a candidate's place down where no probabilities are known"};
inline constexpr Param kNextReadings{"next_readings", size_t{3}, "readings",
                                     "a run's next readings kept beside its best"};

// --- the arcs' costs (arc_scores) ---

// Whether a stretch of ink is one character, from its fit and its width
// (until a learned screen says so).
inline constexpr Param kOneCharFit{"one_char_fit", 0.022f, "mean global energy",
                                   "a worse fit begins to say the stretch is not one character"};
inline constexpr Param kMisfitNats{"misfit_nats", 150.0, "nats per unit of energy",
                                   "what each unit of fit past one_char_fit costs"};
inline constexpr Param kWidestChar{"widest_char", 1.6, "x-heights",
                                   "a wider stretch is seldom one character (m, W)"};
inline constexpr Param kWideNats{"wide_nats", 6.0, "nats per x-height",
                                 "what each x-height of width past widest_char costs"};
inline constexpr Param kJoinNats{"join_nats", 3.0, "nats",
                                 "pieces the layout kept apart read as one character"};
inline constexpr Param kJoinFitNats{"join_fit_nats", 0.5, "nats",
                                    "the same where the union fits clearly better than a piece"};
inline constexpr Param kCutNats{"cut_nats", 1.5, "nats",
                                "a piece of one glyph of the layout read as a character"};
inline constexpr Param kCutFitNats{"cut_fit_nats", 0.5, "nats",
                                   "the same where both pieces fit clearly better than the whole"};
inline constexpr Param kClearGain{"clear_gain", 0.75f, "share of the other's fit",
                                  "a fit below this share of another's is clearly better"};

// --- words parted by the gaps (word_joins) ---

inline constexpr Param kSplitWordLength{"split_word_length", size_t{4}, "letters",
                                        "a word joined from two parts is at least this long"};
inline constexpr Param kPartedGap{"parted_gap", 0.8, "share of the line's middle word gap",
                                  "two parts of a word are nearer than this"};

// --- how well a page read (reading_score) ---

// Running text read right has about 0.8 to 0.9 of its characters in listed
// words; a page whose letters fell apart has far fewer.
inline constexpr Param kListedLength{"listed_length", size_t{3}, "letters",
                                     "listed words this long or longer count toward the share"};
inline constexpr Param kListedLetter{"listed_letter", 0.05f, "probability",
                                     "a listed word counts where each letter is read this likely"};
inline constexpr Param kRereadBelow{"reread_below", 0.7, "share of characters in listed words",
                                    "a page below this is read a second time"};
// Less is within what a word or two read either way moves the score.
inline constexpr Param kRereadGain{"reread_gain", 0.02, "reading score",
                                   "a second reading replaces the first by at least this"};

inline constexpr ParamRow kWordsParams[] = {
    row_of(kBeamWidth),         row_of(kShapeWeight),      row_of(kModelWeight),
    row_of(kListedNats),        row_of(kListedFullLength), row_of(kCommonNats),
    row_of(kCapitalStartNats),  row_of(kCapitalNats),      row_of(kAllCapitalsNats),
    row_of(kCaseChangeNats),    row_of(kDigitNats),        row_of(kNumericDigitNats),
    row_of(kNumericLetterNats), row_of(kMixedNats),        row_of(kFlatCharNats),
    row_of(kUnknownNats),       row_of(kCandidateReach),   row_of(kArcCandidates),
    row_of(kPlaceNats),         row_of(kNextReadings),     row_of(kOneCharFit),
    row_of(kMisfitNats),        row_of(kWidestChar),       row_of(kWideNats),
    row_of(kJoinNats),          row_of(kJoinFitNats),      row_of(kCutNats),
    row_of(kCutFitNats),        row_of(kClearGain),        row_of(kSplitWordLength),
    row_of(kPartedGap),         row_of(kListedLength),     row_of(kListedLetter),
    row_of(kRereadBelow),       row_of(kRereadGain),
};

}  // namespace match
