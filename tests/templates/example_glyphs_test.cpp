// Examples as templates: a small example made large keeps its shape and
// its hole, and is nearer the shape drawn large than a block copy is;
// a frames file's examples keep their labels and leave out blank and
// unlabelled frames; image names give labels, numbered ones too.
#include "templates/example_glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/raster_fixtures.h"
#include "common/tool_run.h"
#include "frames/character_sources.h"
#include "frames/labels_file.h"
#include "image/glyph_scaling.h"
#include "input/frame_file_writer.h"

namespace match {
namespace {

// Pixels where two bitmaps of one size differ.
int64_t differing(const Bitmap& a, const Bitmap& b) {
    int64_t n = 0;
    for (size_t i = 0; i < a.ink.size(); ++i) n += a.ink[i] != b.ink[i];
    return n;
}

TEST(SmoothScaling, AnEnlargedRingKeepsItsShapeCloserThanABlockCopy) {
    Bitmap small(21, 21);
    test::ring(small, 10, 10, 5, 9.5);
    for (double factor : {3.0, 4.7, 9.0}) {
        SCOPED_TRACE(factor);
        const Bitmap big = scale_smooth(small, factor);
        ASSERT_EQ(big.rows, std::lround(21 * factor));
        EXPECT_EQ(test::count_regions(big, true, true, false), 1);
        EXPECT_EQ(test::count_regions(big, false, false, true), 1);  // the hole
        // The ring drawn at the large size, pixel centres mapped back.
        Bitmap ideal(big.rows, big.cols);
        const double step = 21.0 / big.rows, centre = (big.rows - 1) / 2.0;
        test::ring(ideal, centre, centre, 5 / step, 9.5 / step);
        EXPECT_LT(differing(big, ideal), differing(scale_bitmap(small, factor), ideal));
        EXPECT_LT(differing(big, ideal), ink_count(ideal) / 5);
    }
    // Reduced, it is scaled by area as scale_bitmap does.
    EXPECT_EQ(scale_smooth(small, 0.5).ink, scale_bitmap(small, 0.5).ink);
}

TEST(ExamplesFromFrames, KeepLabelledFramesWithInk) {
    test::ScratchDir dir;
    const FrameGeometry geo = frame_geometry(16, 16);
    std::vector<uint8_t> bytes;
    Bitmap a(16, 16), b(16, 16), blank(16, 16);
    test::fill(a, 2, 3, 10, 4);
    test::fill(b, 5, 5, 6, 6);
    for (const Bitmap* f : {&a, &blank, &b, &a}) append_frame(bytes, geo, f->ink);
    test::write_bytes(dir.file("x.frames"), std::string(bytes.begin(), bytes.end()));
    test::write_bytes(dir.file("x.frames.labels"), "A\nB\nB\n?\n");
    const std::vector<Example> got = examples_from_frames(dir.file("x.frames"), geo);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].label, U'A');
    EXPECT_EQ(got[0].glyph.rows, 10);
    EXPECT_EQ(got[0].glyph.cols, 4);
    EXPECT_EQ(got[0].frame.ink, a.ink);
    EXPECT_EQ(got[1].label, U'B');
    EXPECT_NE(got[1].origin.find("frame 2"), std::string::npos);

    test::write_bytes(dir.file("x.frames.labels"), "A\nB\n");
    EXPECT_THROW(examples_from_frames(dir.file("x.frames"), geo), std::runtime_error);
}

TEST(ExampleLabels, ComeFromTheFileName) {
    struct Case {
        const char* path;
        char32_t label;
    };
    for (const Case& c :
         {Case{"A.png", U'A'}, Case{"dir/7.pgm", U'7'}, Case{"a-2.png", U'a'},
          Case{"g_07.tif", U'g'}, Case{"--1.png", U'-'}, Case{"A-.png", kUnknownLabel},
          Case{"Ab.png", kUnknownLabel}, Case{"A2.png", kUnknownLabel},
          Case{"\xC3\xA9-3.png", U'\u00E9'}, Case{"notes.png", kUnknownLabel}}) {
        EXPECT_EQ(label_from_file_name(c.path), c.label) << c.path;
    }
}

}  // namespace
}  // namespace match
