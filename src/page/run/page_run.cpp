#include "page/run/page_run.h"

#include <unistd.h>

#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "input/output_file.h"
#include "page/outputs/debug_image.h"
#include "page/outputs/page_text.h"
#include "page/outputs/page_writer.h"
#include "page/reading/second_reading.h"
#include "page/words/lexicon.h"
#include "platform/output_clash.h"
#include "platform/worker_pool.h"
#include "state/version.h"

namespace match {
namespace {

// The named word list, or the default one; without one, a note says that
// words are read by their shapes alone.
Lexicon lexicon_for(const std::string& named) {
    const std::string path = named.empty() ? default_lexicon_path() : named;
    if (path.empty()) {
        std::fprintf(stderr,
                     "readpage: note: no word list at %s (Debian package wamerican); words are "
                     "read by their shapes alone\n",
                     kLexiconPaths[0]);
        return {};
    }
    return load_lexicon(path);
}

// The word list, loaded on a thread of its own while the first page is
// decoded and binarised; a failure to load it ends the run as before.
struct LexiconLoad {
    std::future<Lexicon> loading;
    std::optional<Lexicon> loaded;

    const Lexicon& get() {
        if (!loaded) loaded = loading.get();
        return *loaded;
    }
};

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
    int pages = 0, refused = 0, total = 0;
    bool progress = false;  // a progress line on the terminal
};

void refuse(RunState& run, const std::string& why) {
    std::fflush(stdout);
    if (run.progress) std::fputs("\r\033[K", stderr);
    std::fprintf(stderr, "readpage: %s\n", why.c_str());
    ++run.refused;
}

std::vector<Output> outputs_of(const RunSettings& s) {
    std::vector<Output> out;
    if (!s.tsv.empty()) out.push_back({s.tsv, tsv_writer(), {}});
    if (!s.hocr.empty()) out.push_back({s.hocr, hocr_writer(), {}});
    if (!s.report.empty()) out.push_back({s.report, report_writer(), {}});
    return out;
}

// No output may name a page or another output; the debug image of every
// page counts, by its numbered name.
void refuse_clashing_outputs(const RunSettings& s, int pages) {
    std::vector<NamedPath> inputs, outputs;
    for (const std::string& page : s.pages) inputs.push_back({"page", page});
    outputs.push_back({"--tsv", s.tsv});
    outputs.push_back({"--hocr", s.hocr});
    outputs.push_back({"--report", s.report});
    if (!s.debug_image.empty())
        for (int n = 1; n <= std::max(pages, 1); ++n)
            outputs.push_back({"--debug-image", numbered_png(s.debug_image, n)});
    refuse_output_clashes(inputs, outputs);
}

// The template set, with the bundled set's cheaper first reading.
PageTemplates run_templates(const RunSettings& s) {
    PageTemplates templates = load_template_set(s.templates, s.data_dir, s.ranker);
    if (const std::string first = bundled_first_reading(s.templates); !first.empty() && s.cascade)
        add_first_reading(templates, first, s.data_dir, s.cascade_sure, s.cascade_doubt,
                          kSureCharacters.value, s.prefilter);
    return templates;
}

// What every page of the run is read with.
struct Reader {
    const RunSettings& settings;
    const PageTemplates& templates;
    LexiconLoad& lexicon;
    WorkerPool& pool;
};

void read_one(const PageSource& at, InkPage ink, const Reader& r, RunState& run) {
    ReaderSettings reader = r.settings.reader;
    reader.lexicon = &r.lexicon.get();
    const InkSource again = [&at](const BinariseOptions& options) {
        return read_ink_page(at.file, at.index, options);
    };
    const PageReading best =
        read_page_image(std::move(ink), again, r.settings.binarise, r.templates, reader, r.pool);
    const ReadPage& page = best.page;
    if (!r.settings.debug_image.empty())
        write_debug_image(numbered_png(r.settings.debug_image, at.number), best.ink.ink, page);
    if (page.char_count() == 0)
        throw std::runtime_error("page " + std::to_string(at.index + 1) + " of " + at.file +
                                 ": no text found");
    const std::string text = page_text(page);
    std::fwrite(text.data(), 1, text.size(), stdout);
    for (Output& o : run.outputs) o.text += o.writer->page(page, at);
}

// Reads every page of one file, each refusal a line on standard error.
void read_file(const std::string& path, int pages, const Reader& r, RunState& run) {
    for (int i = 0; i < pages; ++i) {
        if (run.pages > 0) std::fputc('\f', stdout);
        const PageSource at{path, i, ++run.pages};
        if (run.progress) {
            std::fprintf(stderr, "\r\033[Kreadpage: page %d of %d", at.number, run.total);
            std::fflush(stderr);
        }
        std::optional<InkPage> ink;
        try {
            ink = read_ink_page(at.file, at.index, r.settings.binarise);
        } catch (const std::exception& e) {
            refuse(run, e.what());
            continue;
        }
        try {
            read_one(at, std::move(*ink), r, run);
        } catch (const std::exception& e) {
            refuse(run, e.what());
        }
    }
}

void write_outputs(const RunState& run, const RunHeader& start) {
    const RunTotals end{run.pages, run.refused};
    for (const Output& o : run.outputs) {
        const std::string text = o.writer->start(start) + o.text + o.writer->end(end);
        write_file_atomically(
            o.path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
}

}  // namespace

int read_pages(const RunSettings& s) {
    // The pages each file holds, counted first so that every output is
    // checked, by the numbered names too, before anything is read.
    std::vector<int> pages(s.pages.size(), 0);
    std::vector<std::string> uncounted(s.pages.size());
    int total = 0;
    for (size_t i = 0; i < s.pages.size(); ++i) {
        try {
            pages[i] = count_pages(s.pages[i]);
        } catch (const std::exception& e) {
            uncounted[i] = e.what();
        }
        total += pages[i];
    }
    refuse_clashing_outputs(s, total);
    LexiconLoad lexicon{std::async(std::launch::async,
                                   [&s] { return s.context ? lexicon_for(s.lexicon) : Lexicon(); }),
                        std::nullopt};
    const PageTemplates templates = run_templates(s);
    RunState run;
    run.outputs = outputs_of(s);
    run.total = total;
    for (const std::string& why : uncounted)
        if (!why.empty()) refuse(run, why);
    const std::string lexicon_path = !s.context          ? std::string()
                                     : s.lexicon.empty() ? default_lexicon_path()
                                                         : s.lexicon;
    run.progress = run.total > 1 && isatty(fileno(stderr)) != 0;
    WorkerPool pool(s.threads);
    const Reader reader{s, templates, lexicon, pool};
    for (size_t i = 0; i < s.pages.size(); ++i) read_file(s.pages[i], pages[i], reader, run);
    lexicon.get();  // a word list that cannot be read fails the run even with no page read
    std::fflush(stdout);
    if (run.progress) std::fputs("\r\033[K", stderr);
    write_outputs(run, {kVersion, templates.path, lexicon_path});
    return run.refused == 0 ? 0 : 1;
}

}  // namespace match
