// A reading session: the template set (with the bundled set's cheaper first
// reading), the word list (loaded on a thread of its own while the first
// page is decoded and binarised) and the worker pool that every page is
// read with; and the one way a page is read, from its input to its
// reading, decoded, made ink, read, and read again from other ink when it
// reads badly. The readpage program's run and the library's reader both
// read their pages here. One page at a time: a session is not shared
// between threads.
#pragma once

#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "image/image_input.h"
#include "page/reading/second_reading.h"
#include "page/session/session_settings.h"
#include "page/words/lexicon.h"
#include "platform/output_clash.h"
#include "platform/worker_pool.h"

namespace match {

// The word list cannot be read: no page of the session can be read.
struct WordListError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every file a session of these settings reads besides its pages, each
// named as the user knows it ("--templates", "--ranker", "--lexicon", "the
// first reading's templates" ...): the support file and its character list,
// the model, the first reading's set, its list and model, the word list.
// Throws std::runtime_error as the session would when the templates cannot
// be found.
std::vector<NamedPath> session_files(const SessionSettings& settings);

// The word list a session of these settings reads; empty when none.
std::string session_lexicon_path(const SessionSettings& settings);

class ReadingSession {
  public:
    // Loads the templates; throws std::runtime_error naming the file when
    // they cannot be read.
    explicit ReadingSession(SessionSettings settings);
    ReadingSession(const ReadingSession&) = delete;
    ReadingSession& operator=(const ReadingSession&) = delete;
    ~ReadingSession();

    // Page index (from 0) of the input. A page without text reads as a page
    // without blocks. Throws std::exception naming the input and the page
    // ("page N of FILE: why", whatever stage refused it: undecodable, too
    // large, too many pieces), or WordListError.
    PageReading read(const ImageInput& input, int index);
    // The same with a pool of the caller's: pages read side by side, each
    // with a pool of its own, share the session (its templates and word
    // list are only read) once lexicon() has been waited for.
    PageReading read(const ImageInput& input, int index, WorkerPool& pool);
    // The same from a grey page (8 bits); name and index name it in a
    // refusal.
    PageReading read_grey(PIX* grey, const std::string& name, int index);
    PageReading read_grey(PIX* grey, const std::string& name, int index, WorkerPool& pool);

    // The word list, waited for; throws WordListError when it cannot be read.
    const Lexicon& lexicon();
    // The word list's path: empty when words are read by their shapes
    // alone, by request or for want of a list.
    const std::string& lexicon_path() const { return lexicon_path_; }
    // No list was named and none of kLexiconPaths exists.
    bool missing_word_list() const { return settings_.context && lexicon_path_.empty(); }
    const std::string& templates_path() const { return templates_.path; }
    const SessionSettings& settings() const { return settings_; }
    // The pool the session reads its pages with by default.
    WorkerPool& pool() { return pool_; }

  private:
    SessionSettings settings_;
    std::string lexicon_path_;
    std::shared_future<Lexicon> loading_;
    PageTemplates templates_;
    WorkerPool pool_;
};

}  // namespace match
