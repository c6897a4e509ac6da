// The library through its public headers alone, as a user links it: a page
// read from a file, its bytes or its pixels gives the same page; the page's
// structure; settings by name; failures as readpage::Error; the C interface.
#include <gtest/gtest.h>
#include <readpage/readpage.h>
#include <readpage/readpage_c.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Page::source is compared with this exact string further down, so the path is passed on as it is.
const std::string kDemo = std::string(MATCH_SOURCE_DIR) + "/data/demo-page.png";

std::vector<std::uint8_t> file_bytes(const std::string& path) {
    // Binary mode keeps the image's bytes unchanged on every platform. A file that cannot be
    // opened gives an empty vector here, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

readpage::Reader& reader() {
    // Built on first use and then shared by the tests, so the set-up is paid for once. Tests that
    // need other settings make a reader of their own.
    static readpage::Reader r = [] {
        readpage::Settings s;
        s.word_context = false;
        return readpage::Reader(s);
    }();
    return r;
}

const std::vector<readpage::Page>& demo() {
    // The demo page is read once, and the tests compare against this one constant result.
    static const std::vector<readpage::Page> pages = reader().read(kDemo);
    return pages;
}

// One image as grey, RGB or RGBA rows, each row padded past its pixels:
// white paper with black bars on every third row of each character's box.
std::vector<std::uint8_t> pixels_of(const readpage::Page& page, int channels, size_t stride) {
    // Filling with 255 makes the paper white, the alpha opaque and the padding white in one go.
    // stride must be at least width times channels.
    std::vector<std::uint8_t> px(stride * size_t(page.height), 255);
    // A box with top 10 and height 8 gets bars on rows 10, 13 and 16. The fourth channel is
    // written as 255, so the bars stay opaque in RGBA. The writes are unchecked and rely on every
    // box lying within the page.
    for (const readpage::Block& b : page.blocks)
        for (const readpage::Line& l : b.lines)
            for (const readpage::Word& w : l.words)
                for (const readpage::Char& c : w.chars)
                    for (int r = c.box.top; r < c.box.top + c.box.height; r += 3)
                        for (int x = c.box.left; x < c.box.left + c.box.width; ++x)
                            for (int k = 0; k < channels; ++k)
                                px[size_t(r) * stride + size_t(x * channels + k)] =
                                    k == 3 ? 255 : 0;
    return px;
}

// The two results should differ in their source alone: the name passed in for bytes, the path for
// a file.
TEST(Library, AFileAndItsBytesReadAlike) {
    const std::vector<std::uint8_t> bytes = file_bytes(kDemo);
    const std::vector<readpage::Page> from_bytes = reader().read_encoded(bytes, "demo");
    ASSERT_EQ(demo().size(), 1u);
    EXPECT_EQ(readpage::text(from_bytes), readpage::text(demo()));
    EXPECT_EQ(from_bytes[0].source, "demo");
    EXPECT_EQ(demo()[0].source, kDemo);
}

TEST(Library, GreyRgbAndRgbaPixelsReadAlike) {
    const readpage::Page& page = demo()[0];
    std::string first;
    for (const int channels : {1, 3, 4}) {
        // For the page's width of 1135 the strides are 1142, 3412 and 4547. The 7 spare bytes mean
        // that a reader taking rows as tightly packed would shear the image.
        const size_t stride = size_t(page.width * channels + 7);
        const std::vector<std::uint8_t> px = pixels_of(page, channels, stride);
        // The cast relies on PixelFormat's values being the channel counts 1, 3 and 4. px has to
        // outlive the call, as only its address is passed.
        const readpage::Page read = reader().read_pixels(
            {px.data(), page.width, page.height, stride, readpage::PixelFormat(channels)});
        EXPECT_EQ(read.width, page.width);
        const std::string text = readpage::text(std::vector<readpage::Page>{read});
        // Grey sets the reference text for the other two, so 1 must stay first in the list.
        if (channels == 1) first = text;
        EXPECT_EQ(text, first) << channels;
    }
}

TEST(Library, APageIsBlocksOfLinesOfWordsOfCharacters) {
    const readpage::Page& page = demo()[0];
    // These sizes and the counts of blocks and lines belong to the demo image and must change
    // together with it.
    EXPECT_EQ(page.width, 1135);
    EXPECT_EQ(page.height, 431);
    ASSERT_EQ(page.blocks.size(), 1u);
    ASSERT_EQ(page.blocks[0].lines.size(), 5u);
    for (const readpage::Line& l : page.blocks[0].lines) {
        EXPECT_LT(l.x_height, l.cap_height);
        // The baseline is evaluated at an x position, here the line's left edge. It must lie below
        // the box's top and may pass its bottom by one pixel at most.
        const double base = l.baseline.at(l.box.left);
        EXPECT_GT(base, l.box.top);
        EXPECT_LE(base, l.box.top + l.box.height + 1);
        for (const readpage::Word& w : l.words) {
            std::string text;
            for (const readpage::Char& c : w.chars) {
                text += c.text;
                EXPECT_LE(c.box.left + c.box.width, w.box.left + w.box.width);
                // Checked against each character in turn, this bounds a word's confidence by that
                // of its least certain character.
                EXPECT_LE(w.confidence, c.confidence);
            }
            // The characters' texts joined in order must give the word exactly, with nothing added
            // or lost between the two levels.
            EXPECT_EQ(text, w.text);
        }
    }
    const std::vector<readpage::WordRow> rows = readpage::word_rows(demo());
    EXPECT_EQ(rows.front().level, 1);
    // Six characters are the five letters of the first column's name and the tab after it.
    EXPECT_EQ(readpage::word_tsv(demo()).substr(0, 6), "level\t");
    EXPECT_NE(readpage::hocr(demo()).find("ocrx_word"), std::string::npos);
    EXPECT_NE(readpage::alto(demo()).find("<TextLine"), std::string::npos);
}

TEST(Library, RefusalsAreErrorsNamingTheInputOrSetting) {
    readpage::Settings s;
    struct Case {
        std::string name, value, says;
    };
    // says is a fragment to be found in the message, so the wording around it may change without
    // breaking the test.
    const Case settings[] = {{"layout", "columns", "setting layout: columns"},
                             {"threshold", "300", "not within 1 to 255"},
                             {"deskew", "maybe", "not true or false"},
                             {"colour", "red", "setting colour: no such setting"}};
    for (const Case& c : settings) {
        try {
            readpage::set_setting(s, c.name, c.value);
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << c.name;
        } catch (const readpage::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(reader().read("/nonexistent/page.png"), readpage::Error);
    // The sizes and stride agree with each other, which leaves the null pointer as the thing to
    // refuse.
    EXPECT_THROW(reader().read_pixels({nullptr, 10, 10, 10, readpage::PixelFormat::grey}),
                 readpage::Error);
    readpage::Settings nowhere;
    nowhere.data_dir = "/nonexistent";
    // The braces matter: written with parentheses, this statement would declare a new variable
    // called nowhere instead of building a Reader from the settings.
    EXPECT_THROW(readpage::Reader{nowhere}, readpage::Error);
}

TEST(Library, ASearchablePdfIsMadeOfThePagesKeptImagesAndReadsBackAlike) {
    readpage::Settings s;
    s.word_context = false;
    s.keep_image = true;
    // The shared reader does not keep images, so this test needs its own.
    readpage::Reader keeping(s);
    const std::vector<readpage::Page> kept = keeping.read(kDemo);
    ASSERT_TRUE(kept[0].image);
    // One grey value per pixel with no row padding. Casting the first factor makes the whole
    // product a size_t.
    EXPECT_EQ(kept[0].image->grey.size(), size_t(kept[0].image->width) * kept[0].image->height);
    EXPECT_EQ(kept[0].image->dpi, 300.0);
    const std::string pdf = readpage::searchable_pdf(kept);
    // rfind with position 0 can match only at the very start, so this tests the prefix without
    // searching the whole document.
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // Read back, the PDF is the page at its size (rendered again, a letter
    // or two may read otherwise: the Python module's test holds the bytes
    // to the program's).
    const std::vector<readpage::Page> back = reader().read_encoded(
        {reinterpret_cast<const std::uint8_t*>(pdf.data()), pdf.size()}, "demo.pdf");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].width, kept[0].width);
    EXPECT_EQ(back[0].height, kept[0].height);
    // The whole message is compared, which EXPECT_THROW could not do. Pages are numbered from 1 in
    // it, so index 0 appears as page 1.
    try {
        readpage::searchable_pdf(demo());
        FAIL() << "a PDF made of pages that kept no image";
    } catch (const readpage::Error& e) {
        EXPECT_EQ(std::string(e.what()), "page 1 of " + kDemo +
                                             " kept no image to make a PDF of: read it with "
                                             "keep_image");
    }
}

TEST(Library, TheCInterfaceReadsAndReportsFailures) {
    readpage_settings* s = readpage_settings_new();
    // Matches the setting in reader(), so that the text can be compared with demo() below.
    ASSERT_EQ(readpage_settings_set(s, "word_context", "false"), 0);
    // After the refusal s is still used to make the reader, so a failed call must leave the
    // settings usable.
    EXPECT_EQ(readpage_settings_set(s, "layout", "columns"), -1);
    EXPECT_NE(std::string(readpage_last_error()).find("columns"), std::string::npos);
    readpage_reader* r = readpage_reader_new(s);
    // Freed before the reader is first used, which holds the reader to not depending on the
    // settings object after its creation.
    readpage_settings_free(s);
    ASSERT_NE(r, nullptr) << readpage_last_error();
    readpage_pages* p = readpage_read_file(r, kDemo.c_str());
    ASSERT_NE(p, nullptr) << readpage_last_error();
    EXPECT_EQ(readpage_page_count(p), 1);
    EXPECT_EQ(std::string(readpage_text(p)), readpage::text(demo()));
    readpage_char_info c{};
    ASSERT_EQ(readpage_char_at(p, 0, &c), 0);
    EXPECT_EQ(std::string(c.text), "R");
    // Valid indices end at the count minus one, so the count itself is the first to be refused.
    EXPECT_EQ(readpage_char_at(p, readpage_char_count(p), &c), -1);
    // Starts at 1 so that the 0 expected below must have been written by the failing call.
    size_t size = 1;
    EXPECT_EQ(readpage_searchable_pdf(p, &size), nullptr);  // read without keep_image
    EXPECT_EQ(size, 0u);
    EXPECT_NE(std::string(readpage_last_error()).find("keep_image"), std::string::npos);
    readpage_pages_free(p);
    // The reader is used again after an earlier failure and after its pages were freed; it must
    // still report an error of its own that names the path.
    EXPECT_EQ(readpage_read_file(r, "/nonexistent/page.png"), nullptr);
    EXPECT_NE(std::string(readpage_last_error()).find("/nonexistent/page.png"), std::string::npos);
    readpage_reader_free(r);
}

}  // namespace
