/*
 * Runs the reading passes in a fixed order on one record. Broken letters are mended and touching
 * ones cut while the recognition results still exist; then readings are chosen and those results
 * freed. What follows works on the chosen page, the remaining pieces and the word list. An image
 * of one character takes a separate, shorter path without the word list passes.
 */
#include "page/reading/page_reader.h"

#include "page/layout/layout_mode.h"
#include "page/reading/adaptation_pass.h"
#include "page/reading/broken_letters.h"
#include "page/reading/char_readings.h"
#include "page/reading/first_reading.h"
#include "page/reading/one_character.h"
#include "page/reading/one_word_lines.h"
#include "page/reading/pass_context.h"
#include "page/reading/touching_letters.h"
#include "page/reading/word_list_cuts.h"
#include "page/words/word_context.h"
#include "page/words/word_joins.h"

namespace match {

ReadPage read_page(const Bitmap& ink, const PageTemplates& templates,
                   const ReaderSettings& settings, WorkerPool& pool) {
    // Holds references only, so it must not outlive this call's arguments.
    const PassContext ctx{templates, settings, pool};
    if (settings.layout == LayoutMode::character) {
        ReadPage page = read_one_character(ink, ctx);
        page.rows = ink.rows;
        page.cols = ink.cols;
        finish_lines(page);
        release_sources(page);
        return page;
    }
    PageRecord record = first_reading(find_layout(ink, settings.layout), ctx);
    if (settings.merge) mend_broken_letters(record, ctx);
    if (settings.split) cut_touching_letters(record, ctx);
    ReadPage page = choose_readings(record, ctx);
    // Each character's reading is chosen: what the templates made of its
    // frame (every template's outcome) is needed no more; the pieces are.
    std::vector<BlockRecord>().swap(record.blocks);
    // Joined before the word list passes, so they meet the line as a single word.
    if (settings.layout == LayoutMode::word) make_one_word_lines(page);
    page.rows = ink.rows;
    page.cols = ink.cols;
    // Without a word list, or with an empty one, adaptation is skipped too, even if asked for.
    if (settings.lexicon != nullptr && !settings.lexicon->empty()) {
        const Lexicon& lexicon = *settings.lexicon;
        try_deferred_cuts(page, record.pieces, ctx);
        take_word_list_cuts(page, lexicon);
        join_split_words(page, lexicon);
        apply_context(page, lexicon);
        if (settings.adapt) adapt_to_page(page, record.pieces, ctx);
    }
    finish_lines(page);
    // Comes after the last pass.
    release_sources(page);
    return page;
}

}  // namespace match
