// The tuning values of the characters: how a character is framed for the
// templates, recognised and ranked, the page set's cheaper first reading
// and its prefilter, how a reading is chosen from the ranking and the
// character's place, and when touching characters are cut and broken ones
// mended. Fits are the best template's mean global energy. kCharactersParams
// lists them all.
#pragma once

#include <cstddef>
#include <cstdint>

#include "state/tuning_param.h"

namespace match {

// --- framing (char_framing) ---

// The size at which the templates' characters were drawn into 64 x 64
// frames, one scale for a whole font.
inline constexpr Param kFrameCapHeight{"frame_cap_height", 43.0, "frame rows",
                                       "a line's cap height is scaled to this"};
// Enlarged more, a character is drawn smoothly (ink interpolated between
// pixel centres) rather than in blocks of pixels, whose steps the fit
// would follow.
inline constexpr Param kSmoothFrom{"smooth_from", 1.8, "times",
                                   "a character enlarged more is drawn smoothly, not in blocks"};
// Rounding may leave a row or column over: the factor is cut until it fits.
inline constexpr Param kShrinkStep{"shrink_step", 0.97, "times",
                                   "a character that overflows its frame is scaled by this again"};
inline constexpr Param kLeastScale{"least_scale", 1e-3, "times", "the scale is not cut below this"};

// --- recognition (char_recognition, template_ranking) ---

inline constexpr Param kFrameSeed{"frame_seed", uint32_t{1}, "generator seed",
                                  "every frame's fits start here: a result is its pixels' alone"};
inline constexpr Param kPageSearchFactor{
    "page_search_factor", int16_t{4}, "window divisor",
    "the winner search's window (SearchFactor) for a page's frames"};
// The weighted places of the nine criteria: the global and the topology
// energies; the local ones, equal for every fitted template, left out.
inline constexpr Param kGlobalWeight{"global_weight", int16_t{3}, "weighted places per place",
                                     "each of the three global energies' places counts this"};
inline constexpr Param kLocalWeight{"local_weight", int16_t{0}, "weighted places per place",
                                    "the local energies are equal for every fitted template"};
inline constexpr Param kTopologyWeight{"topology_weight", int16_t{1}, "weighted places per place",
                                       "each of the three topology energies' places counts this"};

// --- the page set's first reading and prefilter (page_templates,
// char_prefilter) ---

inline constexpr Param kSureReading{"sure_reading", 0.9, "probability",
                                    "a first reading this sure spares the other characters' fits"};
inline constexpr Param kSureCharacters{
    "sure_characters", size_t{3}, "characters",
    "a sure first reading's best, fitted with all their templates"};
inline constexpr Param kDoubtedReading{"doubted_reading", 0.9, "probability",
                                       "the set's model below this doubts: every template fitted"};
// The number of characters fitted where the first reading is unsure, and
// where the set's model doubts the reading after those fits (0: all).
inline constexpr Param kPrefilterCharacters{"prefilter_characters", size_t{10}, "characters",
                                            "an unsure frame is fitted with these likeliest only"};
inline constexpr Param kDoubtCharacters{"doubt_characters", size_t{15}, "characters",
                                        "a doubted frame is fitted with these likeliest only"};
// A character a tenth of the unit box closer in shape counts as two nats
// more probable.
inline constexpr Param kShapeNats{"shape_nats", 20.0, "nats per unit box side",
                                  "the first reading's odds worth one unit of shape distance"};
// A character the first reading all but rules out is still taken when its
// shape is close.
inline constexpr Param kLeastProbability{"least_probability", 1e-6, "probability",
                                         "a lower first-reading probability counts as this"};
// A page set may repeat a character (templates from several fonts) and so
// hold more templates than the programs.
inline constexpr Param kMaxPageTemplates{"max_page_templates", 1000, "templates",
                                         "keeps the ranking's place sums within 16 bits"};

// --- the glyph screen (glyph_screen, screen_reading) ---

// Where the screen is this sure of a character, only its few best
// characters' templates are fitted.
inline constexpr Param kScreenSure{"screen_sure", 0.9, "probability",
                                   "a screen this sure fits only its best characters' templates"};
inline constexpr Param kScreenSureCharacters{
    "screen_sure_characters", size_t{2}, "characters",
    "a sure screen's best, fitted with all their templates"};
// Else the likeliest characters until they hold this share of the
// screen's probability, at most kScreenMost of them.
inline constexpr Param kScreenMass{"screen_mass", 0.995, "probability",
                                   "an unsure screen's likeliest fitted until they hold this"};
inline constexpr Param kScreenMost{"screen_most", size_t{8}, "characters",
                                   "an unsure screen fits at most this many characters"};
// A screen this unsure (a character of a face unlike any it saw, a mark,
// a piece) leaves the choice of fits to the first reading and prefilter.
inline constexpr Param kScreenDoubt{"screen_doubt", 0.3, "probability",
                                    "a screen less sure than this leaves the fits to the cascade"};
// A character's probability in its reading is the ranking's times the
// screen's to this power, made to sum to one again.
inline constexpr Param kScreenWeight{"screen_weight", 1.0, "power of the screen's probability",
                                     "how much the screen counts beside the ranking"};
// Thick, blurred or noisy strokes can leave every template's fit poor
// where the screen still reads the character plainly.
inline constexpr Param kScreenTrusted{"screen_trusted", 0.8, "probability",
                                      "a screen this sure reads a character no template fits"};
// Two neighbours are read as one where the screen takes either for a piece
// and their union, far more surely, for one character (and it fits): a
// letter broken in two leaves pieces that look like letters of their own
// (the two halves of an a read as t and s), which the screen doubts a
// little.
inline constexpr Param kScreenNotOne{"screen_not_one", 0.2, "probability",
                                     "the screen's not-one probability above this: a piece"};
inline constexpr Param kScreenWholeShare{
    "screen_whole_share", 0.5, "share of screen_not_one",
    "a union the screen doubts less than this share of a piece's bound is one character"};
inline constexpr Param kScreenFloor{
    "screen_floor", 1e-6, "probability",
    "a lower probability of the screen or the ranking counts as this"};

// --- the choice of a reading (char_choice) ---

inline constexpr Param kPlaceDepth{"place_depth", size_t{6}, "candidates",
                                   "a candidate further down is not taken for its place alone"};
inline constexpr Param kNoFit{"no_fit", 0.08f, "mean global energy",
                              "a worse best fit fits nothing (read: 0.02, touching pairs 0.03)"};
// With a learned ranking, a character is taken as less likely where the
// glyph has a counter and the character none (a counter is seldom made by
// accident), or the glyph none where the character has one (small counters
// fill in at low resolution or under blur); on the tuning pages e.g. h read
// as b, c as e and 5 as 6 where the fits were close.
inline constexpr Param kCounterSeenNats{
    "counter_seen_nats", 3.0, "nats", "less likely: a glyph with a counter as a character without"};
inline constexpr Param kCounterMissingNats{
    "counter_missing_nats", 1.0, "nats",
    "less likely: a glyph without a counter as a letter with one"};
// A digit's counter (0, 6, 8, 9) is as tall as the digit and seldom fills
// in, and no word list corrects a number.
inline constexpr Param kDigitCounterMissingNats{
    "digit_counter_missing_nats", 2.0, "nats",
    "less likely: a glyph without a counter as 0, 6, 8 or 9"};
// Without a learned ranking, the confidence is the winner's margin over the
// runner-up m mapped to m / (m + kConfidentMargin).
inline constexpr Param kConfidentMargin{"confident_margin", 12.0, "weighted places",
                                        "the winner's margin at which confidence is one half"};

// --- broken letters mended (char_merging) ---

inline constexpr Param kMergeGap{"merge_gap", 0.08, "x-heights",
                                 "the widest gap between two pieces read as one"};
inline constexpr Param kMergeOverlap{"merge_overlap", 0.5, "share of the narrower's columns",
                                     "more shared is a letter tucked under a kern (fi, Ta)"};
inline constexpr Param kMergeWidth{"merge_width", 1.1, "cap heights",
                                   "two pieces read as one are at most this wide"};
inline constexpr Param kMergeGain{"merge_gain", 0.75, "share of the better piece's fit",
                                  "two pieces are read as one where their union fits below this"};
// A piece may be a fair stroke of some narrow letter (the stem of an a read
// as I): then the union's reading must be the surer one instead.
inline constexpr Param kMergeSurer{"merge_surer", 0.2f, "probability",
                                   "or where the union's reading is this much surer than both's"};

// --- touching characters cut (char_splitting) ---

inline constexpr Param kPoorFit{"poor_fit", 0.022f, "mean global energy",
                                "a worse best fit is poor: the character may be two"};
inline constexpr Param kSplitWidth{"split_width", 0.9, "x-heights",
                                   "a narrower poorly fitted character is never cut"};
inline constexpr Param kSplitGain{"split_gain", 0.75, "share of the whole's fit",
                                  "a character is cut where its pieces' worse fit is below this"};
// A character read as one that does not fit its place is cut where both
// pieces fit at least this well and each piece's reading fits its place.
inline constexpr Param kPlacedSplitFit{"placed_split_fit", 0.04f, "mean global energy",
                                       "a misplaced character's pieces fit at least this well"};
inline constexpr Param kPlacedSplitWidth{"placed_split_width", 1.3, "x-heights",
                                         "a misplaced character this wide is two letters"};
inline constexpr Param kOfferWidth{"offer_width", 0.9, "x-heights",
                                   "a wider character's cut is offered to the word list"};
inline constexpr Param kMinCutWidth{"min_cut_width", 6, "pixels",
                                    "a narrower character is never cut"};

inline constexpr ParamRow kCharactersParams[] = {
    row_of(kFrameCapHeight),
    row_of(kSmoothFrom),
    row_of(kShrinkStep),
    row_of(kLeastScale),
    row_of(kFrameSeed),
    row_of(kPageSearchFactor),
    row_of(kGlobalWeight),
    row_of(kLocalWeight),
    row_of(kTopologyWeight),
    row_of(kSureReading),
    row_of(kSureCharacters),
    row_of(kDoubtedReading),
    row_of(kPrefilterCharacters),
    row_of(kDoubtCharacters),
    row_of(kShapeNats),
    row_of(kLeastProbability),
    row_of(kMaxPageTemplates),
    row_of(kScreenSure),
    row_of(kScreenSureCharacters),
    row_of(kScreenMass),
    row_of(kScreenMost),
    row_of(kScreenDoubt),
    row_of(kScreenWeight),
    row_of(kScreenTrusted),
    row_of(kScreenNotOne),
    row_of(kScreenWholeShare),
    row_of(kScreenFloor),
    row_of(kPlaceDepth),
    row_of(kNoFit),
    row_of(kCounterSeenNats),
    row_of(kCounterMissingNats),
    row_of(kDigitCounterMissingNats),
    row_of(kConfidentMargin),
    row_of(kMergeGap),
    row_of(kMergeOverlap),
    row_of(kMergeWidth),
    row_of(kMergeGain),
    row_of(kMergeSurer),
    row_of(kPoorFit),
    row_of(kSplitWidth),
    row_of(kSplitGain),
    row_of(kPlacedSplitFit),
    row_of(kPlacedSplitWidth),
    row_of(kOfferWidth),
    row_of(kMinCutWidth),
};

}  // namespace match
