#include "page/reading/page_reader.h"

#include "page/layout/layout_mode.h"
#include "page/reading/adaptation_pass.h"
#include "page/reading/char_readings.h"
#include "page/reading/class_votes.h"
#include "page/reading/first_reading.h"
#include "page/reading/one_character.h"
#include "page/reading/one_word_lines.h"
#include "page/reading/pass_context.h"
#include "page/reading/word_lattice.h"
#include "page/words/word_joins.h"

namespace match {

ReadPage read_page(const Bitmap& ink, const PageTemplates& templates,
                   const ReaderSettings& settings, WorkerPool& pool) {
    size_t fits = 0;
    const PassContext ctx{templates, settings, pool, &fits};
    if (settings.layout == LayoutMode::character) {
        ReadPage page = read_one_character(ink, ctx);
        page.rows = ink.rows;
        page.cols = ink.cols;
        page.fits = fits;
        finish_lines(page);
        release_sources(page);
        return page;
    }
    PageRecord record = first_reading(find_layout(ink, settings.layout), ctx);
    ReadPage page = choose_readings(record, ctx);
    if (settings.layout == LayoutMode::word) make_one_word_lines(page);
    page.rows = ink.rows;
    page.cols = ink.cols;
    const bool listed = settings.lexicon != nullptr && !settings.lexicon->empty();
    if (listed) join_split_words(page, *settings.lexicon);
    if (listed && settings.classes && settings.class_votes)
        read_classes_as_one(page, *settings.lexicon, settings.vote_match);
    read_word_lattices(page, record, ctx);
    // Each word is read: what the templates made of its glyphs' frames
    // (every template's outcome) is needed no more; the pieces are.
    std::vector<BlockRecord>().swap(record.blocks);
    if (listed && settings.adapt) adapt_to_page(page, record.pieces, ctx);
    page.fits = fits;
    finish_lines(page);
    release_sources(page);
    return page;
}

}  // namespace match
