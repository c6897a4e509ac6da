#include "page/run/page_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "image/grey_levels.h"
#include "image/pdf_pages.h"
#include "input/output_file.h"
#include "page/outputs/debug_image.h"
#include "page/outputs/page_text.h"
#include "page/outputs/page_writer.h"
#include "page/outputs/searchable_pdf.h"
#include "page/run/run_inputs.h"
#include "page/run/run_jobs.h"
#include "page/run/run_stop.h"
#include "page/session/page_session.h"
#include "platform/ordered_work.h"
#include "platform/output_clash.h"
#include "platform/printable_text.h"
#include "platform/standard_descriptors.h"
#include "state/version.h"

namespace match {
namespace {

// How long a stop waits for a page's text to get through.
constexpr std::chrono::seconds kCommitWait{5};

// One of the files written beside the text, made up page by page; held
// (locked) from the run's start, written whole at its end.
struct Output {
    std::unique_ptr<PageWriter> writer;
    std::unique_ptr<HeldOutput> file;  // none: standard output
    std::string text;
};

// The text of a page could not be written to standard output.
struct TextLost : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a run gathers as it goes, shared with the thread that takes the stop
// signals: the outputs written at its end, and its count of pages. The
// lock is held while a page joins the outputs and while they are written.
struct RunState {
    std::timed_mutex lock;
    std::vector<Output> outputs;
    std::optional<SearchablePdf> pdf;
    std::unique_ptr<HeldOutput> pdf_file;  // none with a PDF: standard output
    RunHeader header;
    int pages = 0, refused = 0, skipped = 0, total = 0;
    int finished_pages = 0;             // pages whose part of every output is made
    int jobs = 1;                       // pages read side by side
    int failed_writes = 0;              // debug images that could not be written
    std::atomic<bool> finished{false};  // the outputs are written (or being written)
    bool progress = false;              // a progress line on the terminal
    bool text_on_terminal = false;
    bool text_to_stdout = true;  // no table output took standard output
    bool text_written = false;   // a page's text went out: the next needs its form feed
};

void clear_progress(const RunState& run) {
    if (run.progress) std::fputs("\r\033[K", stderr);
}

void note(const RunState& run, const std::string& what) {
    const std::lock_guard<std::mutex> held(standard_error_lock());
    clear_progress(run);
    std::fprintf(stderr, "readpage: %s\n", printable_line(what).c_str());
}

// The name a page goes by in the outputs: its file's, escaped where it is
// not printable UTF-8, the same in every output.
PageSource source_of(const ImageInput& input, int index, int number) {
    return {printable_text(input.name), index, number};
}

// The table outputs, by their options, in the order they are written.
struct TableOption {
    const char* option;
    std::string RunSettings::*path;
    std::unique_ptr<PageWriter> (*writer)();
};
const TableOption kTables[] = {{"--tsv", &RunSettings::tsv, tsv_writer},
                               {"--hocr", &RunSettings::hocr, hocr_writer},
                               {"--report", &RunSettings::report, report_writer},
                               {"--tsv-words", &RunSettings::tsv_words, word_tsv_writer},
                               {"--alto", &RunSettings::alto, alto_writer}};

std::vector<NamedPath> named_outputs(const RunSettings& s, int pages) {
    std::vector<NamedPath> outputs;
    for (const TableOption& t : kTables) outputs.push_back({t.option, s.*t.path});
    outputs.push_back({"--pdf", s.pdf});
    if (!s.debug_image.empty())
        for (int n = 1; n <= std::max(pages, 1); ++n)
            outputs.push_back({"--debug-image", numbered_png(s.debug_image, n)});
    return outputs;
}

// Every file the run reads: its pages (a folder's own files among them),
// the lists that named them, standard input when it is a file, and the
// session's templates, model and word list.
std::vector<NamedPath> read_files(const RunSettings& s, const std::vector<ImageInput>& inputs) {
    std::vector<NamedPath> in;
    for (const ImageInput& input : inputs)
        if (!input.bytes) in.push_back({"page", input.name});
    for (const std::string& named : s.pages) {
        if (named.size() > 1 && named[0] == '@') in.push_back({"list", named.substr(1)});
        if (named == kStandardInputName) {
            struct stat st {};
            if (::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode))
                in.push_back({"standard input", "/dev/stdin"});
        }
    }
    for (NamedPath& f : session_files(s.reading)) in.push_back(std::move(f));
    return in;
}

// Before anything is read or written: standard output taken by one output
// at most (the text then not written there), no output naming a file the
// run reads or another output, every output where it can be written.
void refuse_run_outputs(const RunSettings& s, const std::vector<ImageInput>& inputs, int pages) {
    if (s.debug_image == "-")
        throw std::invalid_argument(
            "--debug-image - : the debug images are files, one a page; name a PATH");
    std::vector<NamedPath> outputs = named_outputs(s, pages);
    const NamedPath* on_stdout = nullptr;
    for (const NamedPath& o : outputs) {
        if (o.path != "-") continue;
        if (on_stdout != nullptr)
            throw std::invalid_argument(on_stdout->what + " - and " + o.what +
                                        " - both name standard output; give each its own");
        on_stdout = &o;
    }
    std::vector<NamedPath> files;
    for (const NamedPath& o : outputs)
        if (o.path != "-") files.push_back(o);
    refuse_output_clashes(read_files(s, inputs), files);
    refuse_unwritable_outputs(files);
}

void hold_outputs(const RunSettings& s, RunState& run) {
    for (const TableOption& t : kTables) {
        const std::string& path = s.*t.path;
        if (path.empty()) continue;
        Output o{t.writer(), nullptr, {}};
        if (path == "-")
            run.text_to_stdout = false;
        else
            o.file = std::make_unique<HeldOutput>(path);
        run.outputs.push_back(std::move(o));
    }
    if (!s.pdf.empty()) {
        run.pdf.emplace();
        if (s.pdf == "-")
            run.text_to_stdout = false;
        else
            run.pdf_file = std::make_unique<HeldOutput>(s.pdf);
    }
}

// The text to standard output, every byte or TextLost.
void put_text(const std::string& text) {
    if (!write_all(STDOUT_FILENO,
                   std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
        throw TextLost(std::string("cannot write standard output: ") + std::strerror(errno));
}

// A page's part of the text: the form feed that parts it from the page
// before, then its text (none for a page that was refused).
void put_page_text(RunState& run, const std::string& text) {
    if (!run.text_to_stdout) return;
    std::string part;
    if (run.text_written) part += '\f';
    part += text;
    run.text_written = true;
    if (run.text_on_terminal) clear_progress(run);
    put_text(part);
}

// The page in the searchable PDF: a page of a PDF read keeps its own page
// under the text (from_pdf), any other is the grey image read.
void add_pdf_page(SearchablePdf& pdf, const InkPage& ink, const ReadPage& page,
                  const ImageInput* from_pdf = nullptr, int index = 0) {
    const std::vector<uint8_t> levels = grey_levels(ink.grey.get());
    const l_int32 res = pixGetXRes(ink.grey.get());
    const PagePixels image{pixGetHeight(ink.grey.get()), pixGetWidth(ink.grey.get()), levels,
                           res > 0 ? double(res) : kPdfDefaultDpi};
    if (from_pdf != nullptr && ink.turn_degrees == 0 && !ink.mirrored)
        pdf.add_read_page(*from_pdf, index, image, page, ink.skew_degrees);
    else
        pdf.add_page(image, page);
}

// A page's part of the text and of every other output (join), as one step
// that a stop signal waits for: the outputs a stop writes hold exactly the
// pages whose text is out. Throws TextLost once the page has joined the
// other outputs.
template <class Join>
void commit_page(RunState& run, const std::string& text, Join join) {
    const std::lock_guard<std::timed_mutex> held(run.lock);
    std::optional<TextLost> lost;
    try {
        put_page_text(run, text);
    } catch (const TextLost& e) {
        lost = e;  // the page joins the other outputs all the same
    }
    join();
    ++run.finished_pages;
    if (lost) throw *lost;
}

// A page that could not be read: its line on standard error, its empty
// part of the text, its record in the outputs that keep one; in a PDF
// written, the page as in_pdf adds it, where the page was decoded (a scan
// stays a page of the document though no text was found on it).
void refuse_page(RunState& run, const PageSource& at, const std::string& why,
                 const std::function<void(SearchablePdf&)>& in_pdf = {}) {
    note(run, why);
    commit_page(run, {}, [&] {
        ++run.refused;
        for (Output& o : run.outputs) o.text += o.writer->refused(at, printable_line(why));
        if (run.pdf && in_pdf) in_pdf(*run.pdf);
    });
}

void write_page(const RunSettings& s, const PageSource& at, const PageReading& best,
                const ImageInput* from_pdf, RunState& run) {
    const ReadPage& page = best.page;
    if (!s.debug_image.empty()) {
        try {
            write_debug_image(numbered_png(s.debug_image, at.number), best.ink.ink, page);
        } catch (const std::exception& e) {
            note(run, e.what());
            ++run.failed_writes;
        }
    }
    if (!holds_text(page)) {
        refuse_page(run, at, page_error_text(at.file, at.index, "no text found"),
                    [&](SearchablePdf& pdf) {
                        if (from_pdf != nullptr)
                            pdf.copy_page(*from_pdf, at.index);
                        else
                            add_pdf_page(pdf, best.ink, ReadPage{});
                    });
        return;
    }
    commit_page(run, page_text(page), [&] {
        for (Output& o : run.outputs) o.text += o.writer->page(page, at);
        if (run.pdf) add_pdf_page(*run.pdf, best.ink, page, from_pdf, at.index);
    });
}

// A page of the run: its input, and its index there (an input whose pages
// could not be counted stands as one page, refused).
struct PageTask {
    size_t input = 0;
    int index = 0;
};

// What became of a page: its reading, or why it was refused or passed over.
struct PageOutcome {
    std::optional<PageReading> read;
    std::string refused;  // a line on standard error
    std::string skipped;  // a note on standard error
};

std::vector<PageTask> page_tasks(const std::vector<int>& pages) {
    std::vector<PageTask> tasks;
    for (size_t i = 0; i < pages.size(); ++i)
        for (int p = 0; p < pages[i]; ++p) tasks.push_back({i, p});
    return tasks;
}

// The progress line: the page whose outputs are written next (the pages
// after it may be being read beside it).
void show_progress(const RunState& run) {
    if (!run.progress || run.finished_pages >= run.total) return;
    const std::lock_guard<std::mutex> held(standard_error_lock());
    std::fprintf(stderr, "\r\033[Kreadpage: page %d of %d", run.finished_pages + 1, run.total);
    std::fflush(stderr);
}

// Reads one page; what refuses it is its outcome, save a word list that
// cannot be read (the run cannot go on).
PageOutcome read_task(const RunSettings& s, const ImageInput& input, int index,
                      const std::string& uncounted, ReadingSession& session, WorkerPool& pool) {
    if (!uncounted.empty()) return {{}, uncounted, {}};
    if (is_pdf(input) && s.skip_text && pdf_page_has_text(input, index))
        return {{}, {}, "note: " + page_error_text(input.name, index, "holds text; passed over")};
    try {
        PageReading read = session.read(input, index, pool);
        // What waits for its turn to be written keeps only what its outputs
        // take: the grey page for the PDF, the ink for the debug image.
        if (s.pdf.empty()) read.ink.grey.reset();
        if (s.debug_image.empty()) read.ink.ink = Bitmap();
        return {std::move(read), {}, {}};
    } catch (const WordListError&) {
        throw;
    } catch (const std::exception& e) {
        return {{}, e.what(), {}};
    }
}

// A page's part of every output, in its turn.
void commit_outcome(const RunSettings& s, const ImageInput& input, const PageSource& at,
                    const PageOutcome& outcome, RunState& run) {
    if (!outcome.skipped.empty()) {
        note(run, outcome.skipped);
        commit_page(run, {}, [&] {
            ++run.skipped;
            if (!run.pdf) return;
            try {
                run.pdf->copy_page(input, at.index);  // its own text kept
            } catch (const std::exception& e) {
                note(run, e.what());
                ++run.failed_writes;
            }
        });
    } else if (outcome.read) {
        write_page(s, at, *outcome.read, is_pdf(input) ? &input : nullptr, run);
    } else {
        refuse_page(run, at, outcome.refused);
    }
}

// Every page of every input, `lanes` of them read side by side (each with
// its own pool of threads), each joining the outputs in its turn.
void read_all(const RunSettings& s, const std::vector<ImageInput>& inputs,
              const std::vector<int>& pages, const std::vector<std::string>& uncounted,
              ReadingSession& session, RunState& run) {
    const std::vector<PageTask> tasks = page_tasks(pages);
    const std::vector<int> widths = lane_threads(thread_count(s.reading.threads), run.jobs);
    std::vector<std::unique_ptr<WorkerPool>> pools;
    if (run.jobs > 1) {
        session.lexicon();  // waited for once, before the lanes share it
        for (const int w : widths) pools.push_back(std::make_unique<WorkerPool>(w));
    }
    const auto make = [&](size_t item, int lane) {
        const PageTask& t = tasks[item];
        WorkerPool& pool = pools.empty() ? session.pool() : *pools[size_t(lane)];
        return read_task(s, inputs[t.input], t.index, uncounted[t.input], session, pool);
    };
    const auto take = [&](size_t item, PageOutcome&& outcome) {
        const PageTask& t = tasks[item];
        const PageSource at = source_of(inputs[t.input], t.index, ++run.pages);
        commit_outcome(s, inputs[t.input], at, outcome, run);
        show_progress(run);
    };
    show_progress(run);
    make_in_order<PageOutcome>(tasks.size(), run.jobs, lane_window(run.jobs), make, take);
}

void write_bytes(HeldOutput* file, const std::string& bytes) {
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size());
    if (file != nullptr)
        file->write(data);
    else if (!write_all(STDOUT_FILENO, data))
        throw std::runtime_error(std::string("cannot write standard output: ") +
                                 std::strerror(errno));
}

// Every output whole, each with its end; the lock held. The number of
// outputs that could not be written, each named on standard error.
int write_outputs(RunState& run, const std::string& stopped) {
    run.finished = true;
    const RunTotals end{run.finished_pages, run.refused, run.skipped, stopped};
    int failed = 0;
    for (Output& o : run.outputs) {
        try {
            write_bytes(o.file.get(), o.writer->start(run.header) + o.text + o.writer->end(end));
        } catch (const std::exception& e) {
            note(run, e.what());
            ++failed;
        }
    }
    if (run.pdf) {
        try {
            write_bytes(run.pdf_file.get(), run.pdf->bytes());
        } catch (const std::exception& e) {
            note(run, e.what());
            ++failed;
        }
    }
    return failed;
}

// A stop signal: the outputs written with the pages finished, one line,
// and the process ends with 128 + the signal's number.
void stop_run(RunState& run, int signal) {
    if (run.finished) return;  // the run is ending as it is: its writes go on
    // A page being committed is waited for, but not without end: a reader
    // of standard output that takes nothing would hold the stop forever.
    const std::unique_lock<std::timed_mutex> held(run.lock, kCommitWait);
    if (!held.owns_lock()) {
        note(run, std::string("stopped by ") + signal_name(signal) +
                      "; standard output took no text for " + std::to_string(kCommitWait.count()) +
                      " s, so the other outputs are not written");
        _exit(128 + signal);
    }
    if (run.finished) return;  // the run is ending as it is
    const std::string why = std::string("stopped by ") + signal_name(signal);
    static_cast<void>(write_outputs(run, why));
    note(run, why + " after " + std::to_string(run.finished_pages) + " of " +
                  std::to_string(run.total) + " pages; the outputs hold those pages whole");
    _exit(128 + signal);
}

}  // namespace

namespace {

// The run once its outputs are checked: they are held, the session made,
// every page read, the outputs written.
int read_held(const RunSettings& s, const std::vector<ImageInput>& inputs,
              const std::vector<int>& pages, const std::vector<std::string>& uncounted, int total,
              RunState& run) {
    {
        const std::lock_guard<std::timed_mutex> held(run.lock);
        hold_outputs(s, run);
        run.header = {kVersion, template_set_path(s.reading.templates, s.reading.data_dir),
                      session_lexicon_path(s.reading)};
        run.total = total;
    }
    run.jobs = run_jobs(s.jobs, total, thread_count(s.reading.threads));
    SessionSettings reading = s.reading;
    if (run.jobs > 1) reading.threads = 1;  // each lane brings its own pool
    ReadingSession session(reading);
    if (session.missing_word_list())
        note(run, std::string("note: no word list at ") + kLexiconPaths[0] +
                      " (Debian package wamerican); words are read by their shapes alone");
    run.progress = run.total > 1 && isatty(STDERR_FILENO) != 0;
    run.text_on_terminal = run.progress && isatty(STDOUT_FILENO) != 0;
    std::optional<std::string> lost;
    try {
        read_all(s, inputs, pages, uncounted, session, run);
        session.lexicon();  // a word list that cannot be read fails the run even with no page read
    } catch (const TextLost& e) {
        lost = e.what();
    }
    clear_progress(run);
    int failed = 0;
    {
        const std::lock_guard<std::timed_mutex> held(run.lock);
        failed = write_outputs(run, lost ? "standard output cannot be written" : "");
        run.outputs.clear();  // each let go, a file made and not written taken away
        run.pdf_file.reset();
    }
    if (lost) note(run, *lost);
    return run.refused == 0 && failed == 0 && run.failed_writes == 0 && !lost ? 0 : 1;
}

}  // namespace

int read_pages(const RunSettings& s) {
    const auto run = std::make_shared<RunState>();
    watch_stop_signals([run](int signal) { stop_run(*run, signal); });
    quiet_library_messages();
    const std::vector<ImageInput> inputs = run_inputs(s.pages);
    // The pages each input holds, counted first so that every output is
    // checked, by the numbered names too, before anything is read. An input
    // whose pages cannot be counted stands as one page, refused.
    std::vector<int> pages(inputs.size(), 0);
    std::vector<std::string> uncounted(inputs.size());
    int total = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        try {
            pages[i] = count_pages(inputs[i]);
        } catch (const std::exception& e) {
            uncounted[i] = e.what();
            pages[i] = 1;
        }
        total += pages[i];
    }
    refuse_run_outputs(s, inputs, total);
    try {
        return read_held(s, inputs, pages, uncounted, total, *run);
    } catch (...) {
        // The run ends without its outputs: the files it made for them go.
        const std::lock_guard<std::timed_mutex> held(run->lock);
        run->finished = true;
        run->outputs.clear();
        run->pdf_file.reset();
        throw;
    }
}

}  // namespace match
