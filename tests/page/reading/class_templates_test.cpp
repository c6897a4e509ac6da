// The page's own templates for what stayed unsure: the shapes read with
// confidence in listed words become templates of the page, and a glyph of
// one of those shapes that no bundled template reads, in a word the list
// does not hold, is read again with them as the letter the page prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/frame_glyphs.h"
#include "page/reading/adaptation_pass.h"

namespace match {
namespace {

const std::string kData = std::string(MATCH_SOURCE_DIR) + "/data";

// A square ring, as no letter of the bundled templates is printed.
Bitmap square_ring() {
    Bitmap g(43, 30);
    for (int32_t r = 0; r < g.rows; ++r)
        for (int32_t c = 0; c < g.cols; ++c) g.set(r, c, r < 5 || r >= 38 || c < 5 || c >= 25);
    return frame_for(g, 43.0);
}

// A word read as text, each character framed as the glyph of shapes
// (l, o, b, or s: the square ring) and standing tall on the baseline.
ReadWord word(const std::u32string& text, const std::string& shapes) {
    std::vector<Bitmap> g = test::glyph_frames();
    g.push_back(square_ring());
    ReadWord w;
    for (size_t i = 0; i < text.size(); ++i) {
        ReadChar c;
        c.ch = text[i];
        c.confidence = 0.5f;
        c.source.shape = c.ch;
        const char s = shapes[i];
        c.source.frame = g[s == 'l' ? 0 : s == 'o' ? 1 : s == 'b' ? 2 : 3];
        c.box = Box{70, int32_t(50 + 40 * i), 99, int32_t(50 + 40 * i + 29)};
        c.source.ink.box = c.box;
        w.chars.push_back(c);
    }
    return w;
}

TEST(ClassTemplates, AnUnsureGlyphIsReadAgainWithThePagesOwnShapes) {
    const PageTemplates set = load_template_set(kDefaultTemplates, kData, "");
    const Lexicon lexicon({"kolk", "look", "kool", "lokk"});
    ReadPage page;
    page.blocks.resize(1);
    page.blocks[0].lines.resize(1);
    ReadLine& line = page.blocks[0].lines[0];
    line.metrics.base0 = 100.0;
    line.metrics.x_height = 20.0;
    line.metrics.cap_height = 30.0;
    line.words = {word(U"kolk", "sols"), word(U"look", "loos"), word(U"kool", "sool"),
                  word(U"lokk", "loss"), word(U"lo\uFFFD", "los")};
    WorkerPool pool(2);
    ReaderSettings settings;
    settings.lexicon = &lexicon;
    settings.adapt = true;
    size_t fits = 0;
    const PassContext ctx{set, settings, pool, &fits};
    // The places are the boxes' (the pieces' map is paper).
    PagePieces pieces;
    pieces.map = connected_components(Bitmap(120, 1000));
    adapt_to_page(page, pieces, ctx);
    const ReadWord& again = page.blocks[0].lines[0].words[4];
    EXPECT_EQ(again.chars[2].ch, U'k');
    EXPECT_GT(fits, 0u);
    // The sure words stay as read.
    EXPECT_EQ(page.blocks[0].lines[0].words[0].chars[0].ch, U'k');
}

}  // namespace
}  // namespace match
