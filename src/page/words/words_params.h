// The tuning values of the words: what the word list's search pays for a
// candidate's place, a change of case and a cut, its budget, and what the
// trigrams pay where no listed word fits (the search counts in half steps,
// the trigrams in nats); when words parted by the gaps are joined; and how
// well a page read, which decides whether it is read again.
// kWordsParams lists them all.
#pragma once

#include <cstddef>

#include "state/tuning_param.h"

namespace match {

// --- the word list's search (word_context) ---

// Candidates beyond kContextDepth are not looked at; places from the second
// on cost their place (two half steps a place), capped at kMaxStepCost.
inline constexpr Param kContextDepth{"context_depth", size_t{5}, "candidates",
                                     "the word list's search looks no further down"};
inline constexpr Param kMaxStepCost{"max_step_cost", 3, "steps",
                                    "a candidate's place costs at most this"};
inline constexpr Param kHalfStepsPerNat{
    "half_steps_per_nat", 1.0, "half steps per nat",
    "a candidate's probability below the reading's, in the search"};
inline constexpr Param kCaseChangeHalfSteps{"case_change_half_steps", 3, "half steps",
                                            "a change of case within a word, in the search"};
inline constexpr Param kCommonBonus{"common_bonus", 3, "half steps",
                                    "a common word one step dearer than a rare one still wins"};
// The costliest spelling taken for a run of n letters is
// kBudgetBase + n / kLettersPerStep steps.
inline constexpr Param kBudgetBase{"budget_base", 1, "steps",
                                   "what the shortest run's spelling may cost"};
inline constexpr Param kLettersPerStep{"letters_per_step", 3, "letters",
                                       "a run's budget grows a step with this many letters"};
inline constexpr Param kDigitDepth{"digit_depth", size_t{3}, "candidates",
                                   "a letter of a number is read as a digit among these"};
// A cut of a wide character into two is taken only when the word it makes
// is cheaper by more than kSplitCost than the best word without it.
inline constexpr Param kSplitCost{"split_cost", 1, "half steps",
                                  "a cut is taken where its word is cheaper by more than this"};
inline constexpr Param kMidCapitalCost{
    "mid_capital_cost", 3, "half steps",
    "a capital first letter inside a sentence, as a cut weighs it"};

// --- the trigrams, where no listed word fits (trigram_choice, char_trigrams) ---

inline constexpr Param kTrigramDepth{"trigram_depth", size_t{3}, "candidates",
                                     "candidates looked at per character by the trigrams"};
inline constexpr Param kTrigramPlaceCost{
    "trigram_place_cost", 2.0, "nats per place",
    "a candidate's place down, against the trigrams' likelihood"};
inline constexpr Param kTrigramNatCost{
    "trigram_nat_cost", 2.0, "nats per nat",
    "a candidate's probability below the reading's, for the trigrams"};
inline constexpr Param kTrigramCaseChangeNats{"trigram_case_change_nats", 3.0, "nats",
                                              "a change of case within a word, for the trigrams"};
inline constexpr Param kTrigramSmoothing{
    "trigram_smoothing", 0.5, "counts", "added to every count: unseen is unlikely, not impossible"};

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
inline constexpr Param kRereadBelow{"reread_below", 0.7, "share of characters in listed words",
                                    "a page below this is read a second time"};
// Less is within what a word or two read either way moves the score.
inline constexpr Param kRereadGain{"reread_gain", 0.02, "reading score",
                                   "a second reading replaces the first by at least this"};

inline constexpr ParamRow kWordsParams[] = {
    row_of(kContextDepth),     row_of(kMaxStepCost),
    row_of(kHalfStepsPerNat),  row_of(kCaseChangeHalfSteps),
    row_of(kCommonBonus),      row_of(kBudgetBase),
    row_of(kLettersPerStep),   row_of(kDigitDepth),
    row_of(kSplitCost),        row_of(kMidCapitalCost),
    row_of(kTrigramDepth),     row_of(kTrigramPlaceCost),
    row_of(kTrigramNatCost),   row_of(kTrigramCaseChangeNats),
    row_of(kTrigramSmoothing), row_of(kSplitWordLength),
    row_of(kPartedGap),        row_of(kListedLength),
    row_of(kRereadBelow),      row_of(kRereadGain),
};

}  // namespace match
