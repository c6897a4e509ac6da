/*
 * A one-page PDF is written in memory and the same bytes go to the reading functions, which must
 * agree on page count, lack of text and rendered size. The last test asks the module loader for
 * entries by name, including one that must be refused.
 */
#include "image/pdf_pages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "page/outputs/searchable_pdf.h"
#include "platform/loadable_module.h"

namespace match {
namespace {

// A one-page PDF of a grey page 200 x 100 pixels at 100 dpi, made by the
// PDF module's writing side.
ImageInput small_pdf() {
    const std::vector<uint8_t> grey(size_t(200) * 100, 255);
    SearchablePdf pdf;
    // Rows come before columns here: 100 rows of 200 pixels, which the 20,000 grey bytes must
    // match.
    pdf.add_page({100, 200, grey, 100.0}, ReadPage{});
    const std::string bytes = pdf.bytes();
    return bytes_input("small.pdf", std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(PdfPages, APdfWrittenByTheModuleIsReadBackByItAtItsScansResolution) {
    const ImageInput input = small_pdf();
    ASSERT_TRUE(is_pdf(input));
    EXPECT_EQ(pdf_page_count(input), 1);
    EXPECT_FALSE(pdf_page_has_text(input, 0));
    // With no resolution given the page comes out at its scan's 100 dpi, so 200 x 100; 200 dpi
    // doubles each side.
    const struct {
        std::optional<double> dpi;
        int cols, rows;
    } cases[] = {{std::nullopt, 200, 100}, {200.0, 400, 200}};
    for (const auto& c : cases) {
        const PixHandle page = render_pdf_page(input, 0, c.dpi);
        EXPECT_EQ(pixGetWidth(page.get()), c.cols);
        EXPECT_EQ(pixGetHeight(page.get()), c.rows);
    }
}

TEST(PdfPages, TheModulesEntriesAreItsTwoTablesAndNoOther) {
    EXPECT_NE(module_entry("readpage-pdf", "readpage_pdf_reading", "to test"), nullptr);
    EXPECT_NE(module_entry("readpage-pdf", "readpage_pdf_writing", "to test"), nullptr);
    try {
        module_entry("readpage-pdf", "readpage_pdf_nothing", "to test");
        FAIL() << "an entry the module does not have was found";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("has no readpage_pdf_nothing"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace match
