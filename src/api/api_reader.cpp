/*
 * Implements the public Reader over a reading session that is made once and used again for each
 * read. Files, encoded bytes and raw pixels are each turned into input for that session, and
 * page_of makes the result public. Failures from construction and the read calls pass through
 * guarded, so callers see them as readpage::Error.
 */
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "api_pages.h"
#include "api_settings.h"
#include "image/grey_levels.h"
#include "image/page_file.h"
#include "image/pixel_page.h"
#include "page/session/page_session.h"
#include "readpage/readpage.h"

namespace readpage {
namespace {

// Runs body, any failure of the reader's made an Error with its message.
template <class Body>
auto guarded(Body&& body) {
    try {
        // An Error goes on unchanged; catching it first keeps the clause below from wrapping it
        // again.
        return body();
    } catch (const Error&) {
        throw;
    } catch (const std::exception& e) {
        throw Error(e.what());
    }
}

// The page as read, with its image when the settings keep it.
Page page_of(const match::PageReading& read, const std::string& name, int index, bool keep) {
    Page out = match::api::public_page(read.page, name, index);
    if (keep && read.ink.grey) {
        PIX* grey = read.ink.grey.get();
        // A resolution of zero or less is stored as 0.0, which searchable_pdf later replaces with
        // its default.
        const l_int32 res = pixGetXRes(grey);
        // The grey levels are kept in a shared, constant image, so copies of the page share one
        // set of pixels.
        out.image = std::make_shared<const PageImage>(
            PageImage{pixGetWidth(grey), pixGetHeight(grey), res > 0 ? double(res) : 0.0,
                      match::grey_levels(grey)});
    }
    return out;
}

std::vector<Page> read_input(match::ReadingSession& session, const match::ImageInput& input,
                             bool keep) {
    const int n = match::count_pages(input);
    std::vector<Page> pages;
    pages.reserve(size_t(n));
    // Pages are read one at a time in input order, and i, from 0, becomes the page's index. If one
    // page throws, the pages already read are dropped with the vector.
    for (int i = 0; i < n; ++i)
        pages.push_back(page_of(session.read(input, i), input.name, i, keep));
    return pages;
}

}  // namespace

struct Reader::State {
    match::ReadingSession session;
    bool keep_image = false;
    explicit State(const Settings& s)
        : session(match::api::session_settings(s)), keep_image(s.keep_image) {
        // Asked for here so that a failure appears when the reader is made and not in the middle
        // of a first read.
        session.lexicon();  // a word list that cannot be read refuses the reader
    }
};

Reader::Reader(const Settings& settings)
    : state_(guarded([&] { return std::make_unique<State>(settings); })) {}

// Defined here, where State is complete, because destroying it needs its full definition. A reader
// that has been moved from gives up its state and must not read again.
Reader::~Reader() = default;
Reader::Reader(Reader&&) noexcept = default;
Reader& Reader::operator=(Reader&&) noexcept = default;

std::vector<Page> Reader::read(const std::string& path) {
    return guarded(
        [&] { return read_input(state_->session, match::file_input(path), state_->keep_image); });
}

std::vector<Page> Reader::read_encoded(std::span<const std::uint8_t> bytes,
                                       const std::string& name) {
    return guarded([&] {
        return read_input(
            state_->session,
            match::bytes_input(name, std::vector<uint8_t>(bytes.begin(), bytes.end())),
            state_->keep_image);
    });
}

Page Reader::read_pixels(const Pixels& pixels, const std::string& name) {
    return guarded([&] {
        // The handle keeps the grey image alive through read_grey, which is given only the bare
        // pointer.
        const match::PixHandle grey =
            match::pixel_page({pixels.data, pixels.width, pixels.height, pixels.stride,
                               static_cast<int>(pixels.format)},
                              name);
        return page_of(state_->session.read_grey(grey.get(), name, 0), name, 0, state_->keep_image);
    });
}

std::string Reader::templates_path() const {
    return state_->session.templates_path();
}

std::string Reader::word_list_path() const {
    return state_->session.lexicon_path();
}

std::vector<Page> read(const std::string& path, const Settings& settings) {
    // Builds a whole reader for this one call; to read many inputs, keeping a Reader saves setting
    // up the session each time.
    return Reader(settings).read(path);
}

}  // namespace readpage
