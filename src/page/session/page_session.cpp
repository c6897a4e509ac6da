/*
 * Loads once what the settings ask for, then turns inputs into readings with it. Construction
 * starts the word list on a thread of its own and loads the templates meanwhile on the calling
 * thread. Each read goes from input to grey page, to ink, to the page reader, and the overloads
 * all end in the same read_grey. A word list that fails to load is not reported by the constructor
 * but by lexicon(), which the first page read calls.
 */
#include "page/session/page_session.h"

#include <stdexcept>
#include <utility>

#include "image/page_file.h"
#include "input/character_list.h"

namespace match {
namespace {

// The template set, with the bundled set's cheaper first reading.
PageTemplates session_templates(const SessionSettings& s) {
    PageTemplates templates = load_template_set(s.templates, s.data_dir, s.ranker);
    // The condition matches the one in session_files, so that the files listed there are those
    // loaded here; change both together.
    if (const std::string first = bundled_first_reading(s.templates); !first.empty() && s.cascade)
        add_first_reading(templates, first, s.data_dir, s.cascade_sure, s.cascade_doubt,
                          kSureCharacters.value, s.prefilter);
    return templates;
}

// What the layout asks of the reading: a single character is read by its
// shape alone and never cut in two.
ReaderSettings reader_for(ReaderSettings reader, const Lexicon& lexicon) {
    reader.lexicon = &lexicon;
    if (reader.layout == LayoutMode::character) {
        reader.lexicon = nullptr;
        reader.split = false;
    }
    return reader;
}

// A set's support file, its character list and its model.
void add_set_files(std::vector<NamedPath>& files, const std::string& what, const std::string& name,
                   const std::string& data_dir, const std::string& ranker) {
    const std::string support = template_set_path(name, data_dir);
    files.push_back({what, support});
    files.push_back({what + "' character list", character_list_path(support)});
    const std::string model = template_set_model(name, data_dir, ranker);
    if (model != "none") files.push_back({what + "' model", model});
}

}  // namespace

std::string session_lexicon_path(const SessionSettings& s) {
    if (!s.context) return {};
    return s.lexicon.empty() ? default_lexicon_path() : s.lexicon;
}

std::vector<NamedPath> session_files(const SessionSettings& s) {
    std::vector<NamedPath> files;
    add_set_files(files, "templates", s.templates, s.data_dir, s.ranker);
    // The ranker setting applies to the main set alone, so the first reading's set is given an
    // empty one.
    if (const std::string first = bundled_first_reading(s.templates); !first.empty() && s.cascade)
        add_set_files(files, "first reading's templates", first, s.data_dir, "");
    if (const std::string lexicon = session_lexicon_path(s); !lexicon.empty())
        files.push_back({"word list", lexicon});
    return files;
}

// The initialisers run in the order the members are declared: settings_ comes first because the
// path, the templates and the pool are made from it. The thread has its own copy of the path, and
// an empty path gives an empty Lexicon, not an error.
ReadingSession::ReadingSession(SessionSettings settings)
    : settings_(std::move(settings)),
      lexicon_path_(session_lexicon_path(settings_)),
      loading_(std::async(
                   std::launch::async,
                   [path = lexicon_path_] { return path.empty() ? Lexicon() : load_lexicon(path); })
                   .share()),
      templates_(session_templates(settings_)),
      pool_(settings_.threads) {}

ReadingSession::~ReadingSession() {
    // wait, unlike get, does not rethrow a failed load, so that failure cannot leave the
    // destructor.
    if (loading_.valid()) loading_.wait();
}

const Lexicon& ReadingSession::lexicon() {
    try {
        // The shared_future keeps its exception, so a list that failed to load throws here on
        // every call.
        return loading_.get();
    } catch (const std::exception& e) {
        throw WordListError(e.what());
    }
}

PageReading ReadingSession::read(const ImageInput& input, int index) {
    return read(input, index, pool_);
}

PageReading ReadingSession::read(const ImageInput& input, int index, WorkerPool& pool) {
    try {
        const PixHandle grey = read_grey_page(input, index, settings_.pdf_dpi);
        return read_grey(grey.get(), input.name, index, pool);
    } catch (const WordListError&) {
        throw;
    } catch (const std::exception& e) {
        // Every refusal names the page, whichever stage refused it.
        const std::string named = page_error_text(input.name, index, "");
        const std::string why = e.what();
        // A message that already begins with the page's name goes on as it is, or the page would
        // be named twice.
        if (why.compare(0, named.size(), named) == 0) throw;
        throw std::runtime_error(page_error_text(input.name, index, why));
    }
}

PageReading ReadingSession::read_grey(PIX* grey, const std::string& name, int index) {
    return read_grey(grey, name, index, pool_);
}

PageReading ReadingSession::read_grey(PIX* grey, const std::string& name, int index,
                                      WorkerPool& pool) {
    // The ink is made before lexicon() is called, so the list can go on loading during this work.
    InkPage ink = ink_page(grey, settings_.binarise, name, index, &pool);
    const ReaderSettings reader = reader_for(settings_.reader, lexicon());
    const InkSource again = [&](const BinariseOptions& options) {
        return ink_page(grey, options, name, index, &pool);
    };
    return read_page_image(std::move(ink), again, settings_.binarise, templates_, reader, pool);
}

}  // namespace match
