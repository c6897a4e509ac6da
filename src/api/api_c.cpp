/*
 * Wraps the C++ reader in plain C functions over three handles: settings, a reader and the pages
 * it read. Reading, changing settings and making outputs run inside guarded, which turns an
 * exception into a failure value and a message kept for the calling thread. The read calls pass
 * their pages to pages_of, which also lists the characters in one flat row, so a caller can reach
 * them by index alone. Outputs are made on demand and stored in the pages handle, which owns the
 * memory behind the pointers given out.
 */
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "readpage/readpage.h"
#include "readpage/readpage_c.h"

struct readpage_settings {
    readpage::Settings settings;
};

struct readpage_reader {
    readpage::Reader reader;
};

// A character of the pages with its place, for readpage_char_at.
struct CharEntry {
    int page, block, line, word;
    // Points into the pages of the same handle, so those vectors must not change once the row of
    // characters is built.
    const readpage::Char* ch;
    std::string candidates;
};

struct readpage_pages {
    std::vector<readpage::Page> pages;
    std::string text, hocr, alto, word_tsv, pdf;  // made when first asked for
    std::vector<CharEntry> chars;
};

namespace {

// One message per thread, so a failure in one thread does not overwrite what another is about to
// ask for.
thread_local std::string last_error;

// Clears the message before running body, so after a guarded call an empty message means success.
// The failure value has body's own return type, and it is returned only after a catch has stored a
// message.
template <class Body>
auto guarded(Body&& body, decltype(body()) failed) {
    try {
        last_error.clear();
        return body();
    } catch (const std::bad_alloc&) {
        last_error = "out of memory";
    } catch (const std::exception& e) {
        last_error = e.what();
    }
    return failed;
}

readpage_pages* pages_of(std::vector<readpage::Page> pages) {
    // The pages move to their final place before any character's address is taken; pointers taken
    // from the parameter's own small strings or vectors could not be relied on in the same way.
    auto* out = new readpage_pages{std::move(pages), {}, {}, {}, {}, {}, {}};
    for (size_t p = 0; p < out->pages.size(); ++p)
        for (size_t b = 0; b < out->pages[p].blocks.size(); ++b)
            for (size_t l = 0; l < out->pages[p].blocks[b].lines.size(); ++l) {
                const readpage::Line& line = out->pages[p].blocks[b].lines[l];
                for (size_t w = 0; w < line.words.size(); ++w)
                    for (const readpage::Char& c : line.words[w].chars) {
                        std::string candidates;
                        // The candidates' texts are joined in order with no separator: candidates
                        // "O" and "Q" give "OQ".
                        for (const readpage::Candidate& cand : c.candidates)
                            candidates += cand.text;
                        // The four numbers count from 0 within their parent, so the word number
                        // starts again at 0 on each line.
                        out->chars.push_back({int(p), int(b), int(l), int(w), &c, candidates});
                    }
            }
    return out;
}

// A whole output of the pages, made once and kept with them.
const char* made(readpage_pages* p, std::string readpage_pages::*slot,
                 std::string (*write)(std::span<const readpage::Page>)) {
    if (p == nullptr) return "";
    std::string& out = p->*slot;
    // An empty slot counts as not yet made, so after a failure the next call tries again. A stored
    // output is returned without passing through guarded and leaves the last message as it was.
    if (out.empty()) out = guarded([&] { return write(p->pages); }, std::string());
    return out.c_str();
}

}  // namespace

extern "C" {

const char* readpage_last_error(void) {
    return last_error.c_str();
}

readpage_settings* readpage_settings_new(void) {
    return guarded([] { return new readpage_settings; }, static_cast<readpage_settings*>(nullptr));
}

int readpage_settings_set(readpage_settings* s, const char* name, const char* value) {
    if (s == nullptr || name == nullptr || value == nullptr) {
        // This check stands outside guarded, so it sets the message itself.
        last_error = "readpage_settings_set: no settings, name or value";
        return -1;
    }
    return guarded(
        [&] {
            readpage::set_setting(s->settings, name, value);
            return 0;
        },
        -1);
}

void readpage_settings_free(readpage_settings* s) {
    delete s;
}

readpage_reader* readpage_reader_new(const readpage_settings* s) {
    return guarded(
        [&] {
            // Null settings are allowed and give a reader with the default ones.
            return new readpage_reader{readpage::Reader(s ? s->settings : readpage::Settings{})};
        },
        static_cast<readpage_reader*>(nullptr));
}

void readpage_reader_free(readpage_reader* r) {
    delete r;
}

readpage_pages* readpage_read_file(readpage_reader* r, const char* path) {
    return guarded(
        [&] {
            // Thrown inside the body so that guarded turns it into the message and a null result,
            // like a failure of the reading itself.
            if (r == nullptr || path == nullptr) throw readpage::Error("no reader or no path");
            return pages_of(r->reader.read(path));
        },
        static_cast<readpage_pages*>(nullptr));
}

readpage_pages* readpage_read_encoded(readpage_reader* r, const void* data, size_t size) {
    return guarded(
        [&] {
            if (r == nullptr || data == nullptr) throw readpage::Error("no reader or no data");
            return pages_of(r->reader.read_encoded({static_cast<const std::uint8_t*>(data), size}));
        },
        static_cast<readpage_pages*>(nullptr));
}

readpage_pages* readpage_read_pixels(readpage_reader* r, const void* pixels, int width, int height,
                                     size_t stride, int channels) {
    return guarded(
        [&] {
            if (r == nullptr) throw readpage::Error("no reader");
            // The channel count travels as the pixel format's numeric value; Reader::read_pixels
            // casts it back to an int.
            const readpage::Pixels px{static_cast<const std::uint8_t*>(pixels), width, height,
                                      stride, static_cast<readpage::PixelFormat>(channels)};
            return pages_of({r->reader.read_pixels(px)});
        },
        static_cast<readpage_pages*>(nullptr));
}

void readpage_pages_free(readpage_pages* p) {
    delete p;
}

int readpage_page_count(const readpage_pages* p) {
    return p == nullptr ? 0 : static_cast<int>(p->pages.size());
}

const char* readpage_text(readpage_pages* p) {
    return made(p, &readpage_pages::text, readpage::text);
}

const char* readpage_hocr(readpage_pages* p) {
    return made(p, &readpage_pages::hocr, readpage::hocr);
}

const char* readpage_alto(readpage_pages* p) {
    return made(p, &readpage_pages::alto, readpage::alto);
}

const char* readpage_word_tsv(readpage_pages* p) {
    return made(p, &readpage_pages::word_tsv, readpage::word_tsv);
}

const void* readpage_searchable_pdf(readpage_pages* p, size_t* size) {
    // Zeroed before anything can fail, so a null result comes with size 0.
    if (size != nullptr) *size = 0;
    return guarded(
        [&]() -> const void* {
            // The size is required because a PDF is binary and may hold zero bytes, so its end
            // cannot be found as a string's can.
            if (p == nullptr || size == nullptr) throw readpage::Error("no pages or no size");
            if (p->pdf.empty()) p->pdf = readpage::searchable_pdf(p->pages);
            *size = p->pdf.size();
            return p->pdf.data();
        },
        static_cast<const void*>(nullptr));
}

size_t readpage_char_count(const readpage_pages* p) {
    return p == nullptr ? 0 : p->chars.size();
}

int readpage_char_at(const readpage_pages* p, size_t i, readpage_char_info* out) {
    if (p == nullptr || out == nullptr || i >= p->chars.size()) {
        last_error = "readpage_char_at: no such character";
        return -1;
    }
    // The output is filled by position, so this order must match the fields of readpage_char_info.
    // Its two strings belong to the pages handle and end with it.
    const CharEntry& e = p->chars[i];
    *out = {e.page,
            e.block,
            e.line,
            e.word,
            e.ch->box.left,
            e.ch->box.top,
            e.ch->box.width,
            e.ch->box.height,
            e.ch->confidence,
            e.ch->text.c_str(),
            e.candidates.c_str()};
    return 0;
}

const char* readpage_version(void) {
    // Static, so the returned pointer stays good after the call.
    static const std::string v = readpage::version();
    return v.c_str();
}

}  // extern "C"
