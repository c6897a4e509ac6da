// The tuning values of a page's layout: which pieces of ink are text, how
// they chain into lines, the lines' metrics, blocks and word gaps, an i's
// dot over joined letters, a character's place against its line, its
// counters and its cuts. Sizes are in the page's own measures: the typical
// letter's height before the lines are found, a line's x-height and cap
// height after. kLayoutParams lists them all.
#pragma once

#include <cstddef>
#include <cstdint>

#include "state/tuning_param.h"

namespace match {

// --- the pieces of ink that may be text (page_pieces) ---

// More pieces than this after specks are dropped is noise rather than
// text, and would make the layout slow.
inline constexpr Param kMaxPagePieces{"max_page_pieces", size_t{200000}, "pieces",
                                      "more is noise, not text (and a slow layout)"};
// The typical letter's height: the upper quartile of the heights of the
// pieces that are neither specks nor long, since most pieces of text are
// letters and some are marks.
inline constexpr Param kLetterSampleArea{"letter_sample_area", 4, "pixels",
                                         "a piece counted toward the letter height covers this"};
inline constexpr Param kLetterSampleRows{"letter_sample_rows", 3, "pixels",
                                         "a piece counted toward the letter height is this high"};
inline constexpr Param kLetterHeightQuantile{
    "letter_height_quantile", 0.75, "quantile",
    "the letter height: most pieces are letters, some marks"};
// A speck is smaller than kLeastPieceArea, or than a letter's square over
// kSpeckShare: a full stop at the smallest readable size still covers a few
// percent of a letter's square.
inline constexpr Param kLeastPieceArea{"least_piece_area", 3, "pixels",
                                       "a smaller piece is a speck at any size"};
inline constexpr Param kSpeckShare{"speck_share", 150, "1/n of a letter height squared",
                                   "a smaller piece is a speck: a full stop covers more"};
inline constexpr Param kLeastPieceSide{"least_piece_side", 2, "pixels",
                                       "a piece below this both ways (a lone pixel) is a speck"};
// Specks (specks): a dot-sized piece is kept only where a dot or a mark
// would be. Sizes are the page's letter height's, taken again without the
// pieces far below it when specks had lowered it.
inline constexpr Param kLetterSampleShare{
    "letter_sample_share", 0.25, "letter heights",
    "a lower piece is left out of the letter height taken again"};
inline constexpr Param kSpeckLowered{
    "speck_lowered", 1.25, "letter heights",
    "the height taken again is the letter height when it is more than this"};
inline constexpr Param kSpeckSide{"speck_side", 0.25, "letter heights",
                                  "a piece no larger both ways is dot-sized: a full stop's size"};
inline constexpr Param kMarkFoot{"mark_foot", 0.12, "letter heights",
                                 "a dot's bottom this near a letter's is on its baseline"};
inline constexpr Param kCommaTail{"comma_tail", 0.3, "letter heights",
                                  "a comma's bottom is this far below its letters' baseline"};
inline constexpr Param kMarkReach{"mark_reach", 1.5, "letter heights",
                                  "a full stop is this near a letter on its baseline"};
inline constexpr Param kDotGap{"dot_gap", 0.3, "letter heights",
                               "an i's dot or an accent is this near its letter's top"};
inline constexpr Param kDotStemWidth{
    "dot_stem_width", 1.5, "dot widths",
    "the stem over a !'s dot is at most this wide: a letter's foot is wider"};
inline constexpr Param kMarkDotGap{"mark_dot_gap", 0.5, "letter heights",
                                   "a colon's upper dot is this near the mark below it"};
inline constexpr Param kLeaderPitch{"leader_pitch", 1.0, "letter heights",
                                    "dots of a row of leaders or an ellipsis are this near"};
inline constexpr Param kLeaderDots{"leader_dots", 4, "dots",
                                   "like dots in a row, this many or more, are leaders"};
inline constexpr Param kLeaderAlign{"leader_align", 0.34, "dot heights",
                                    "the dots of a row of leaders line up this closely"};
// Rules are long and at most half a letter height thick.
inline constexpr Param kRuleLength{"rule_length", 8, "letter heights",
                                   "a thin piece wider than this is a rule"};
inline constexpr Param kUprightRuleLength{"upright_rule_length", 5, "letter heights",
                                          "a thin piece higher than this is an upright rule"};
inline constexpr Param kPictureSize{"picture_size", 5, "letter heights",
                                    "a piece higher and wider than this is a picture or a border"};
inline constexpr Param kEdgePieceSize{"edge_piece_size", 2, "letter heights",
                                      "a piece at the page's edge larger than this is a border"};

// --- lines (text_lines) ---

inline constexpr Param kColumnGap{"column_gap", 2.5, "letter heights",
                                  "a wider gap parts columns, not words"};
// Also where a line's metrics are fitted from: the letter-sized characters.
inline constexpr Param kTallShare{"tall_share", 0.45, "letter heights",
                                  "a piece this high is letter-sized; a smaller one a mark"};
// Stacked pieces share at least half the columns of the narrower and hardly
// any rows: a dot over its stem, the two dots of a colon.
inline constexpr Param kStackedRows{"stacked_rows", 5, "1/n of the shorter's rows",
                                    "stacked pieces share at most this part of their rows"};

// --- column gaps (column_gaps) ---

// A river is followed down the page while at least kRiverWidth stays free:
// wider than the widest word space of a justified line (about half a
// letter height). A column gap is wider than the spaces after a word that
// line up in a column's ragged lines now and then (up to two letter
// heights): 10 pt or more of paper between columns of 10 pt type, two
// letter heights and more.
inline constexpr Param kRiverWidth{"river_width", 1.0, "letter heights",
                                   "a river of paper this wide is followed down the page"};
inline constexpr Param kGutterWidth{"gutter_width", 2.0, "letter heights",
                                    "a river this wide where it parts ink may part columns"};
// Three lines of text make about eight strips of half a letter height:
// spaces line up over two lines now and then, columns run on.
inline constexpr Param kGutterLines{"gutter_lines", 8, "strips of half a letter height",
                                    "a river parting ink over fewer strips is chance"};
// A running head, a title or a page number: one line at the top or the foot
// of the page (its letters and descenders, about a letter height and a
// half), with paper across the page between it and the rest (more than the
// space between a column's lines).
inline constexpr Param kMarginLine{"margin_line", 2.5, "letter heights",
                                   "a band this high alone at the page's top or foot is one line"};
inline constexpr Param kMarginGap{
    "margin_gap", 1.5, "letter heights",
    "paper this high parts a running head or a page number from the text"};
inline constexpr Param kRiverBreak{"river_break", 5.0, "letter heights",
                                   "a short river parting no ink this long starts again below"};
// Beside a column gap stands column-wide text (about 30 letter heights in
// two columns of a page, 20 in three); a table's cells are a word or a
// number, and in an index's short, ragged lines the spaces after a word
// line up now and then over many lines.
inline constexpr Param kColumnWidth{"column_width", 12.0, "letter heights",
                                    "text this wide each side of a river makes columns"};
// An index's columns, or columns of short lines, are parted by a wide gap,
// with lines of a few words beside it (a table's cells are a word or a
// number).
inline constexpr Param kWideGutter{"wide_gutter", 4.0, "letter heights",
                                   "a river this wide parts columns of short lines"};
inline constexpr Param kNarrowColumn{"narrow_column", 6.0, "letter heights",
                                     "the short lines beside a wide gap are this wide"};

// Lines of one row (a table's cells, a running head and its page number)
// make one line when no column gap parts them and their heights match.
inline constexpr Param kRowShare{"row_share", 0.6, "share of the shorter's rows",
                                 "lines sharing this much of their rows make one row"};
inline constexpr Param kRowGap{"row_gap", 6.0, "letter heights",
                               "lines of one row further apart are not cells of a table"};
inline constexpr Param kRowReach{"row_reach", 2.0, "letter heights",
                                 "a row this near above a column gap is parted by it"};
inline constexpr Param kRowHeights{"row_heights", 1.6, "ratio of heights",
                                   "lines whose heights differ more are not one row"};

// --- a line's metrics (line_metrics) ---

// The baseline goes through the median bottom first, then is refitted on
// the bottoms near it, which leaves out descenders (g, p, y) and marks.
inline constexpr Param kBaselineReach{"baseline_reach", 0.12, "tallest letter heights",
                                      "a bottom this near the baseline is on it"};
inline constexpr Param kBaselinePasses{
    "baseline_passes", 2, "passes", "the baseline is refitted this often on the bottoms near it"};
inline constexpr Param kSlopePoints{"slope_points", size_t{3}, "bottoms",
                                    "fewer give no slope: the line is flat through their mean"};
inline constexpr Param kLeastLetterReach{"least_letter_reach", 0.3, "tallest letter heights",
                                         "a character reaching less above the baseline is a mark"};
// The heights above the baseline fall into two groups (two means, from the
// smallest and the largest): the x-height and the cap height.
inline constexpr Param kHeightRounds{"height_rounds", 10, "rounds",
                                     "the two means of the heights settled this many times"};
inline constexpr Param kTwoHeights{"two_heights", 0.85, "share of the upper mean",
                                   "a lower mean below this is the x-height: the line has two"};
// A character far taller than the line's letters is two lines' letters run
// together (a descender into the ascender below, on a blurred or tightly set
// page): it would stretch both heights, so it takes no part in the fit.
// Tall against the upper quartile of the heights, which is a capital's or
// an ascender's wherever most letters are short.
inline constexpr Param kTwoLines{"two_lines", 1.6, "upper quartile heights",
                                 "a taller character is two lines' letters run together"};
inline constexpr Param kDefaultXToCap{"default_x_to_cap", 0.7, "x-height per cap height",
                                      "the ratio when no line of the page shows both heights"};

// --- blocks (text_blocks) ---

inline constexpr Param kBlockGap{"block_gap", 0.8, "line heights",
                                 "a wider gap between lines starts a block"};
inline constexpr Param kCapsPerLine{"caps_per_line", 2.0, "cap heights",
                                    "a line's height, as the block gap counts it"};

// --- words (word_gaps) ---

// Letters are seldom further apart than kMinWordGap of the x-height, and
// word spaces seldom nearer than kMaxWordGap; the split between the two
// groups of a line's gaps is kept within them.
inline constexpr Param kMinWordGap{"min_word_gap", 0.28, "x-heights",
                                   "letters are seldom further apart"};
inline constexpr Param kMaxWordGap{"max_word_gap", 0.75, "x-heights",
                                   "word spaces are seldom nearer"};
inline constexpr Param kCellGap{"cell_gap", 1.5, "x-heights",
                                "a wider gap parts cells of a row, and takes no part in the cut"};
inline constexpr Param kLeastLetterGap{
    "least_letter_gap", 0.5, "pixels",
    "the letter gaps' mean counts as this at least in the word cut"};

// --- an i's dot over joined letters (dotted_joins) ---

// Also a dot in a character's place (char_geometry) and the ink an f's hook
// took from an i (page/marks/hook_dots).
inline constexpr Param kDotSize{"dot_size", 0.45, "x-heights",
                                "an i's dot is at most this high and wide"};
inline constexpr Param kDotAbove{"dot_above", 0.8, "x-heights",
                                 "an i's dot's bottom is higher than this over the baseline"};
inline constexpr Param kJoinedWidth{"joined_width", 0.5, "x-heights",
                                    "the character under a dot is this wide (an i alone: a third)"};
inline constexpr Param kJoinedFoot{"joined_foot", 0.3, "x-heights",
                                   "the character under a dot reaches this near the baseline"};
// Stems are looked for in the middle of the x-height band, clear of the
// feet and serifs that join the letters.
inline constexpr Param kStemBandTop{"stem_band_top", 0.75, "x-heights",
                                    "the stems' band ends this far above the baseline"};
inline constexpr Param kStemBandBottom{"stem_band_bottom", 0.25, "x-heights",
                                       "the stems' band starts this far above the baseline"};

// --- a character's place against its line (char_geometry) ---

inline constexpr Param kDottedStemRows{"dotted_stem_rows", 2, "dot heights",
                                       "an i's or j's stem is more than this many times its dot"};
inline constexpr Param kTallReach{"tall_reach", 0.45, "share from x-height to cap height",
                                  "a top reaching further is a tall letter's"};
inline constexpr Param kDescent{"descent", 0.2, "x-heights",
                                "a bottom further below the baseline is a descender's"};

// --- counters (char_counters) ---

inline constexpr Param kMinCounterPixels{"min_counter_pixels", int32_t{3}, "pixels",
                                         "a smaller region of paper is noise in a stroke"};

// --- cuts (glyph_cuts) ---

inline constexpr Param kMaxCuts{"max_cuts", size_t{3}, "columns",
                                "columns tried per character, least ink first"};
inline constexpr Param kCutMargin{"cut_margin", 4, "1/n of the width",
                                  "no cut this near either side: cuts are in the middle half"};
inline constexpr Param kCutSpacing{"cut_spacing", 2, "columns",
                                   "cuts this near give the same pieces: the first is kept"};

// Which way up the page stands (page_orientation.h). Chosen on the tuning
// half's pages (180 rendered, 22 document pages, 4 screens: every one
// found upright) and on 40 of them turned each way (116 of 120 set
// upright; missed: a light-on-dark screen and one document page at 200 dpi
// upside down). A letter's nearest neighbour beside it is nearer than the
// one above or below it in lines that run across.
inline constexpr Param kQuarterTurnGap{"quarter_turn_gap", 1.5, "times the gap down the page",
                                       "letters further apart across: the lines run down"};
inline constexpr Param kTurnNeighbourReach{"turn_neighbour_reach", 3.0, "letter heights",
                                           "pieces further apart are no neighbours"};
inline constexpr Param kRisingReach{"rising_reach", 1.25, "x-heights above the baseline",
                                    "a letter reaching higher rises (b d f h k l t, capitals)"};
inline constexpr Param kHangingReach{"hanging_reach", 0.25, "x-heights below the baseline",
                                     "a letter reaching lower hangs (g j p q y)"};
inline constexpr Param kLeastReachingLetters{"least_reaching_letters", 20, "letters",
                                             "fewer rising and hanging: the page is left as it is"};
// Upright, the tuning pages hang at most 0.38 letters per rising one;
// upside down, 1 to 5.
inline constexpr Param kSurelyUprightShare{"surely_upright_share", 0.6,
                                           "hanging letters per rising one",
                                           "fewer: upright, the page is not tried turned"};
inline constexpr Param kUpsideDownShare{"upside_down_share", 2.0,
                                        "times the share turned half round",
                                        "more hanging letters per rising one: upside down"};

inline constexpr ParamRow kLayoutParams[] = {
    row_of(kMaxPagePieces),
    row_of(kLetterSampleArea),
    row_of(kLetterSampleRows),
    row_of(kLetterHeightQuantile),
    row_of(kLeastPieceArea),
    row_of(kSpeckShare),
    row_of(kLeastPieceSide),
    row_of(kRuleLength),
    row_of(kUprightRuleLength),
    row_of(kPictureSize),
    row_of(kEdgePieceSize),
    row_of(kColumnGap),
    row_of(kTallShare),
    row_of(kStackedRows),
    row_of(kRiverWidth),
    row_of(kGutterWidth),
    row_of(kGutterLines),
    row_of(kMarginLine),
    row_of(kMarginGap),
    row_of(kRiverBreak),
    row_of(kColumnWidth),
    row_of(kWideGutter),
    row_of(kNarrowColumn),
    row_of(kRowShare),
    row_of(kRowGap),
    row_of(kRowReach),
    row_of(kRowHeights),
    row_of(kBaselineReach),
    row_of(kBaselinePasses),
    row_of(kSlopePoints),
    row_of(kLeastLetterReach),
    row_of(kHeightRounds),
    row_of(kTwoHeights),
    row_of(kTwoLines),
    row_of(kDefaultXToCap),
    row_of(kBlockGap),
    row_of(kCapsPerLine),
    row_of(kMinWordGap),
    row_of(kMaxWordGap),
    row_of(kCellGap),
    row_of(kLeastLetterGap),
    row_of(kDotSize),
    row_of(kDotAbove),
    row_of(kJoinedWidth),
    row_of(kJoinedFoot),
    row_of(kStemBandTop),
    row_of(kStemBandBottom),
    row_of(kDottedStemRows),
    row_of(kTallReach),
    row_of(kDescent),
    row_of(kMinCounterPixels),
    row_of(kMaxCuts),
    row_of(kCutMargin),
    row_of(kCutSpacing),
    row_of(kQuarterTurnGap),
    row_of(kTurnNeighbourReach),
    row_of(kRisingReach),
    row_of(kHangingReach),
    row_of(kLeastReachingLetters),
    row_of(kSurelyUprightShare),
    row_of(kUpsideDownShare),
    row_of(kLetterSampleShare),
    row_of(kSpeckSide),
    row_of(kMarkFoot),
    row_of(kCommaTail),
    row_of(kMarkReach),
    row_of(kDotGap),
    row_of(kMarkDotGap),
    row_of(kLeaderPitch),
    row_of(kLeaderDots),
    row_of(kSpeckLowered),
    row_of(kLeaderAlign),
    row_of(kDotStemWidth),
};

}  // namespace match
