#include "page/run/page_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "image/pdf_pages.h"
#include "input/output_file.h"
#include "page/outputs/debug_image.h"
#include "page/outputs/page_text.h"
#include "page/outputs/page_writer.h"
#include "page/outputs/searchable_pdf.h"
#include "page/run/run_inputs.h"
#include "page/session/page_session.h"
#include "platform/output_clash.h"
#include "state/version.h"

namespace match {
namespace {

// One of the files written beside the text, made up page by page.
struct Output {
    std::string path;
    std::unique_ptr<PageWriter> writer;
    std::string text;
};

// What a run gathers as it goes: the outputs written at its end, and its
// count of pages.
struct RunState {
    std::vector<Output> outputs;
    std::optional<SearchablePdf> pdf;
    int pages = 0, refused = 0, skipped = 0, total = 0;
    bool progress = false;  // a progress line on the terminal
    bool text_on_terminal = false;
};

void clear_progress(const RunState& run) {
    if (run.progress) std::fputs("\r\033[K", stderr);
}

void note(const RunState& run, const std::string& what) {
    std::fflush(stdout);
    clear_progress(run);
    std::fprintf(stderr, "readpage: %s\n", what.c_str());
}

void refuse(RunState& run, const std::string& why) {
    note(run, why);
    ++run.refused;
}

std::vector<Output> outputs_of(const RunSettings& s) {
    std::vector<Output> out;
    if (!s.tsv.empty()) out.push_back({s.tsv, tsv_writer(), {}});
    if (!s.hocr.empty()) out.push_back({s.hocr, hocr_writer(), {}});
    if (!s.report.empty()) out.push_back({s.report, report_writer(), {}});
    if (!s.tsv_words.empty()) out.push_back({s.tsv_words, word_tsv_writer(), {}});
    if (!s.alto.empty()) out.push_back({s.alto, alto_writer(), {}});
    return out;
}

// No output may name an input or another output; the debug image of every
// page counts, by its numbered name.
void refuse_clashing_outputs(const RunSettings& s, const std::vector<ImageInput>& inputs,
                             int pages) {
    std::vector<NamedPath> in, outputs;
    for (const ImageInput& input : inputs)
        if (!input.bytes) in.push_back({"page", input.name});
    outputs.push_back({"--tsv", s.tsv});
    outputs.push_back({"--hocr", s.hocr});
    outputs.push_back({"--report", s.report});
    outputs.push_back({"--tsv-words", s.tsv_words});
    outputs.push_back({"--alto", s.alto});
    outputs.push_back({"--pdf", s.pdf});
    if (!s.debug_image.empty())
        for (int n = 1; n <= std::max(pages, 1); ++n)
            outputs.push_back({"--debug-image", numbered_png(s.debug_image, n)});
    refuse_output_clashes(in, outputs);
}

// The grey page the ink was made of, for the searchable PDF.
std::vector<uint8_t> grey_levels(PIX* grey) {
    const l_int32 w = pixGetWidth(grey), h = pixGetHeight(grey), wpl = pixGetWpl(grey);
    std::vector<uint8_t> out(size_t(w) * size_t(h));
    const l_uint32* data = pixGetData(grey);
    for (l_int32 r = 0; r < h; ++r) {
        const l_uint32* line = data + std::ptrdiff_t(r) * wpl;
        for (l_int32 c = 0; c < w; ++c)
            out[size_t(r) * size_t(w) + size_t(c)] = GET_DATA_BYTE(line, c);
    }
    return out;
}

void add_pdf_page(SearchablePdf& pdf, const InkPage& ink, const ReadPage& page) {
    const std::vector<uint8_t> levels = grey_levels(ink.grey.get());
    const l_int32 res = pixGetXRes(ink.grey.get());
    pdf.add_page({pixGetHeight(ink.grey.get()), pixGetWidth(ink.grey.get()), levels,
                  res > 0 ? double(res) : kPdfDefaultDpi},
                 page);
}

void write_page(const RunSettings& s, const PageSource& at, const PageReading& best,
                RunState& run) {
    const ReadPage& page = best.page;
    if (!s.debug_image.empty())
        write_debug_image(numbered_png(s.debug_image, at.number), best.ink.ink, page);
    if (page.char_count() == 0)
        throw std::runtime_error(page_error_text(at.file, at.index, "no text found"));
    const std::string text = page_text(page);
    if (run.text_on_terminal) clear_progress(run);
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (run.progress) std::fflush(stdout);
    for (Output& o : run.outputs) o.text += o.writer->page(page, at);
    if (run.pdf) add_pdf_page(*run.pdf, best.ink, page);
}

// Reads every page of one input, each refusal a line on standard error.
void read_input(const RunSettings& s, const ImageInput& input, int pages, ReadingSession& session,
                RunState& run) {
    const bool pdf = pages > 0 && is_pdf(input);
    for (int i = 0; i < pages; ++i) {
        if (run.pages > 0) std::fputc('\f', stdout);
        const PageSource at{input.name, i, ++run.pages};
        if (run.progress) {
            std::fprintf(stderr, "\r\033[Kreadpage: page %d of %d", at.number, run.total);
            std::fflush(stderr);
        }
        try {
            if (pdf && s.skip_text && pdf_page_has_text(input, i)) {
                note(run, "note: " + page_error_text(input.name, i, "holds text; passed over"));
                ++run.skipped;
                continue;
            }
            write_page(s, at, session.read(input, i), run);
        } catch (const WordListError&) {
            throw;
        } catch (const std::exception& e) {
            refuse(run, e.what());
        }
    }
}

void write_outputs(const RunSettings& s, RunState& run, const RunHeader& start) {
    const RunTotals end{run.pages, run.refused, run.skipped};
    for (const Output& o : run.outputs) {
        const std::string text = o.writer->start(start) + o.text + o.writer->end(end);
        write_file_atomically(
            o.path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    if (run.pdf) {
        const std::string bytes = run.pdf->bytes();
        write_file_atomically(
            s.pdf, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
}

}  // namespace

int read_pages(const RunSettings& s) {
    const std::vector<ImageInput> inputs = run_inputs(s.pages);
    // The pages each input holds, counted first so that every output is
    // checked, by the numbered names too, before anything is read.
    std::vector<int> pages(inputs.size(), 0);
    std::vector<std::string> uncounted(inputs.size());
    int total = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        try {
            pages[i] = count_pages(inputs[i]);
        } catch (const std::exception& e) {
            uncounted[i] = e.what();
        }
        total += pages[i];
    }
    refuse_clashing_outputs(s, inputs, total);
    ReadingSession session(s.reading);
    if (session.missing_word_list())
        std::fprintf(stderr,
                     "readpage: note: no word list at %s (Debian package wamerican); words are "
                     "read by their shapes alone\n",
                     kLexiconPaths[0]);
    RunState run;
    run.outputs = outputs_of(s);
    if (!s.pdf.empty()) run.pdf.emplace();
    run.total = total;
    for (const std::string& why : uncounted)
        if (!why.empty()) refuse(run, why);
    run.progress = run.total > 1 && isatty(fileno(stderr)) != 0;
    run.text_on_terminal = run.progress && isatty(fileno(stdout)) != 0;
    for (size_t i = 0; i < inputs.size(); ++i) read_input(s, inputs[i], pages[i], session, run);
    session.lexicon();  // a word list that cannot be read fails the run even with no page read
    std::fflush(stdout);
    clear_progress(run);
    write_outputs(s, run, {kVersion, session.templates_path(), session.lexicon_path()});
    return run.refused == 0 ? 0 : 1;
}

}  // namespace match
