/*
 * Turns public pages into text, hOCR, ALTO, a word table or a searchable PDF. Each function first
 * converts the pages back to the reader's own model through api_pages, then gives them to the
 * matching writer. The three markup and table formats share written, which differs only in the
 * writer it is handed.
 */
#include <memory>
#include <string>

#include "api_pages.h"
#include "image/pdf_pages.h"
#include "page/outputs/page_text.h"
#include "page/outputs/page_writer.h"
#include "page/outputs/searchable_pdf.h"
#include "page/outputs/word_rows.h"
#include "readpage/readpage.h"
#include "state/version.h"

namespace readpage {
namespace {

std::string written(const match::PageWriter& writer, std::span<const Page> pages) {
    const std::vector<match::api::SourcedPage> sourced = match::api::reader_pages(pages);
    // The order is fixed: the opening, the pages in span order, then the closing, which is told
    // how many pages there were.
    std::string out = writer.start({match::kVersion, {}, {}});
    for (const match::api::SourcedPage& p : sourced)
        out += writer.page(p.page, {p.file, p.index, p.number});
    return out + writer.end({int(sourced.size()), 0, 0, {}});
}

}  // namespace

std::string text(std::span<const Page> pages) {
    std::string out;
    for (size_t i = 0; i < pages.size(); ++i) {
        // A form feed goes between pages and not after the last, so three pages hold two of them.
        if (i > 0) out += '\f';
        out += match::page_text(match::api::reader_page(pages[i]));
    }
    return out;
}

std::string hocr(std::span<const Page> pages) {
    return written(*match::hocr_writer(), pages);
}

std::string alto(std::span<const Page> pages) {
    return written(*match::alto_writer(), pages);
}

std::string word_tsv(std::span<const Page> pages) {
    return written(*match::word_tsv_writer(), pages);
}

std::string searchable_pdf(std::span<const Page> pages) {
    const std::vector<match::api::SourcedPage> sourced = match::api::reader_pages(pages);
    // Checked for the whole span before any PDF work starts. The message counts from 1 within the
    // page's source, so index 0 is reported as page 1.
    for (size_t i = 0; i < pages.size(); ++i)
        if (!pages[i].image)
            throw Error("page " + std::to_string(pages[i].index + 1) + " of " + pages[i].source +
                        " kept no image to make a PDF of: read it with keep_image");
    try {
        match::SearchablePdf pdf;
        for (size_t i = 0; i < pages.size(); ++i) {
            const PageImage& im = *pages[i].image;
            // A dpi of 0.0 means the image named no resolution, and the default takes its place.
            // sourced[i] belongs to pages[i] because reader_pages keeps both order and count.
            pdf.add_page(
                {im.height, im.width, im.grey, im.dpi > 0.0 ? im.dpi : match::kPdfDefaultDpi},
                sourced[i].page);
        }
        return pdf.bytes();
    } catch (const std::exception& e) {
        throw Error(e.what());
    }
}

std::vector<WordRow> word_rows(std::span<const Page> pages) {
    std::vector<WordRow> out;
    for (const match::api::SourcedPage& p : match::api::reader_pages(pages))
        for (const match::WordRow& r : match::word_rows(p.page, p.number))
            out.push_back({static_cast<int>(r.level),
                           r.page,
                           r.block,
                           r.paragraph,
                           r.line,
                           r.word,
                           {r.left, r.top, r.width, r.height},
                           r.confidence,
                           r.text});
    return out;
}

std::string version() {
    return match::kVersion;
}

}  // namespace readpage
