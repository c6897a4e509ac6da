// Small glyphs for the tests of how the page set's frames are read (the
// first reading, the prefilter): drawn at the frame's cap height, framed as
// the reader frames a character, and the check that two readings of a
// frame are the same in every fit.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "page/characters/char_framing.h"
#include "page/characters/char_recognition.h"
#include "page/characters/page_templates.h"
#include "page/characters/template_ranking.h"

namespace match::test {

// A bar (l), a ring (o) or a bar with a bowl at its foot (b).
inline Bitmap glyph(char shape) {
    Bitmap g(43, 30);
    for (int32_t r = 0; r < g.rows; ++r) {
        for (int32_t c = 0; c < g.cols; ++c) {
            const double dr = r - 30.0, dc = c - 15.0, d = std::sqrt(dr * dr + dc * dc);
            const bool bar = c < 5;
            const bool ring = d > 8.0 && d < 13.0 && r > 16;
            const bool ink = shape == 'l' ? bar : shape == 'o' ? ring : (bar || ring);
            g.ink[size_t(r) * size_t(g.cols) + size_t(c)] = ink ? 1 : 0;
        }
    }
    return g;
}

// The three glyphs' frames: l, o, b.
inline std::vector<Bitmap> glyph_frames() {
    std::vector<Bitmap> out;
    for (char s : {'l', 'o', 'b'}) out.push_back(frame_for(glyph(s), 43.0));
    return out;
}

inline void expect_same(const CharRecognition& a, const CharRecognition& b) {
    EXPECT_EQ(a.fits, b.fits);
    EXPECT_EQ(a.order, b.order);
    EXPECT_EQ(a.outcome.probabilities, b.outcome.probabilities);
    ASSERT_EQ(a.outcome.templates.size(), b.outcome.templates.size());
    for (size_t t = 0; t < a.outcome.templates.size(); ++t) {
        EXPECT_EQ(a.outcome.templates[t].accepted, b.outcome.templates[t].accepted) << t;
        EXPECT_EQ(a.outcome.templates[t].energy, b.outcome.templates[t].energy) << t;
    }
}

// Twelve frames read on one thread and on four: the same in every fit.
inline void expect_same_on_any_thread_count(const PageTemplates& set) {
    std::vector<Bitmap> fr;
    for (int k = 0; k < 4; ++k)
        for (const Bitmap& f : glyph_frames()) fr.push_back(f);
    const auto one = recognise_frames(fr, set, kPageWeights, 1);
    const auto four = recognise_frames(fr, set, kPageWeights, 4);
    for (size_t i = 0; i < fr.size(); ++i) expect_same(one[i], four[i]);
}

}  // namespace match::test
