/*
 * Splits the page's framed characters by whether confident_word accepts their word: those accepted
 * become examples for the page's templates, the others are recognised again with these and written
 * back in place. With no template replaced, or nothing left to read again, the page stays
 * untouched.
 */
#include "page/reading/adaptation_pass.h"

#include <vector>

#include "page/reading/char_readings.h"
#include "page/reading/page_adaptation.h"
#include "page/reading/sure_words.h"
#include "page/words/word_reading.h"

namespace match {
namespace {

// A framed character to read again, where it stands.
struct Again {
    // Points into the page's own vectors, which must not be resized before the readings are
    // written back.
    ReadChar* c = nullptr;
    const ReadChar* left = nullptr;  // the character before it on the line
    const LineMetrics* metrics = nullptr;
};

}  // namespace

void adapt_to_page(ReadPage& page, const PagePieces& pieces, const PassContext& ctx) {
    const Lexicon& lexicon = *ctx.settings.lexicon;
    std::vector<PageExample> examples;
    std::vector<Again> again;
    for (ReadBlock& b : page.blocks)
        for (ReadLine& l : b.lines) {
            // Starts afresh on each line but not on each word: a word's first character has the
            // last one of the word before as its neighbour, framed or not.
            const ReadChar* left = nullptr;
            for (ReadWord& w : l.words) {
                const bool sure = confident_word(w, lexicon);
                for (ReadChar& c : w.chars) {
                    if (!c.source.frame.ink.empty()) {
                        if (sure)
                            examples.push_back({c.ch, c.source.frame});
                        else
                            again.push_back({&c, left, &l.metrics});
                    }
                    left = &c;
                }
            }
        }
    const AdaptedTemplates adapted = adapted_templates(ctx.templates, examples);
    if (adapted.replaced == 0 || again.empty()) return;
    std::vector<const Bitmap*> frames;
    frames.reserve(again.size());
    for (const Again& a : again) frames.push_back(&a.c->source.frame);
    const std::vector<CharRecognition> second = recognise(ctx, adapted.set, frames, false);
    for (size_t k = 0; k < again.size(); ++k) {
        ReadChar& c = *again[k].c;
        const PageChar* left = again[k].left != nullptr ? &again[k].left->source.ink : nullptr;
        ReadChar read =
            read_framed(second[k], c.source.ink, left, *again[k].metrics, pieces, ctx.templates);
        // Moved only now, as the frames recognised above and the ink passed to read_framed live in
        // it.
        read.source = std::move(c.source);
        read.source.shape = read.ch;
        c = std::move(read);
    }
    read_in_context(page, WordReader{&lexicon, lexicon.model()});
}

}  // namespace match
