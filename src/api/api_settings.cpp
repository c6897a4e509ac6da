/*
 * Carries settings from the public form to the reading session's, and sets public settings by name
 * from text. set_setting picks the field by name, and flag, number and layout_named parse the
 * value or refuse it with an Error. session_settings later copies the finished settings into the
 * session's structure and settles where the bundled data lies.
 */
#include "api_settings.h"

#include <charconv>
#include <string>

#include "image/pdf_pages.h"
#include "page/session/bundled_data.h"

#ifndef READPAGE_DATA_FROM_LIB
#define READPAGE_DATA_FROM_LIB "../share/readpage"
#endif
#ifndef MATCH_DATA_DIR
#define MATCH_DATA_DIR "data"
#endif

namespace match::api {
namespace {

LayoutMode layout_of(readpage::Layout l) {
    switch (l) {
        case readpage::Layout::sparse:
            return LayoutMode::sparse;
        case readpage::Layout::single_line:
            return LayoutMode::line;
        case readpage::Layout::single_word:
            return LayoutMode::word;
        case readpage::Layout::single_char:
            return LayoutMode::character;
        // Leaves the switch for the return below, which also serves a value outside the named
        // layouts.
        case readpage::Layout::page:
            break;
    }
    return LayoutMode::page;
}

// Being noreturn lets the parsers end in a call to it with no return after. A threshold of 300
// gives "setting threshold: 300 is not within 1 to 255".
[[noreturn]] void refuse(std::string_view name, std::string_view value, const std::string& why) {
    throw readpage::Error("setting " + std::string(name) + ": " + std::string(value) + " " + why);
}

bool flag(std::string_view name, std::string_view v) {
    if (v == "true" || v == "1" || v == "yes" || v == "on") return true;
    if (v == "false" || v == "0" || v == "no" || v == "off") return false;
    refuse(name, v, "is not true or false");
}

// T comes from the bounds, so they also decide what is accepted: 1 and 255 read a whole number,
// 0.01 and 1.0 a fraction. Both bounds are themselves allowed.
template <class T>
T number(std::string_view name, std::string_view v, T low, T high) {
    T out{};
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The number must use up the whole value. For a whole-number setting "12.5" stops at the point
    // and is refused, as are an empty value and one with a leading space or plus sign.
    if (ec != std::errc() || end != v.data() + v.size()) refuse(name, v, "is not a number");
    if (out < low || out > high)
        refuse(name, v, "is not within " + std::to_string(low) + " to " + std::to_string(high));
    return out;
}

readpage::Layout layout_named(std::string_view v) {
    struct Named {
        std::string_view name;
        readpage::Layout layout;
    };
    constexpr Named kNames[] = {{"page", readpage::Layout::page},
                                {"sparse", readpage::Layout::sparse},
                                {"single-line", readpage::Layout::single_line},
                                {"single-word", readpage::Layout::single_word},
                                {"single-char", readpage::Layout::single_char}};
    // Names must match exactly, in lower case and with a hyphen, as in "single-line".
    for (const Named& n : kNames)
        if (v == n.name) return n.layout;
    refuse("layout", v, "is not page, sparse, single-line, single-word or single-char");
}

}  // namespace

SessionSettings session_settings(const readpage::Settings& s) {
    SessionSettings out;
    out.templates = s.templates;
    out.ranker = s.ranker;
    out.lexicon = s.word_list;
    out.context = s.word_context;
    // The address of a function in this library tells library_folder which loaded file to look
    // for. The caller's own data_dir is passed first, then the place relative to the library, then
    // the directory set at build time.
    out.data_dir = bundled_data_dir(
        s.data_dir, {library_folder(reinterpret_cast<const void*>(&readpage::version)) + "/" +
                         READPAGE_DATA_FROM_LIB,
                     MATCH_DATA_DIR});
    // Set only when the caller chose a value; otherwise the session's own default stands.
    if (s.threshold) out.binarise.threshold = *s.threshold;
    if (s.sauvola_k) out.binarise.sauvola_factor = *s.sauvola_k;
    out.binarise.deskew = s.deskew;
    out.reader.reread = s.reread;
    out.reader.split = s.split;
    out.reader.merge = s.merge;
    out.reader.adapt = s.adapt;
    out.reader.orient = s.orient;
    out.reader.layout = layout_of(s.layout);
    out.pdf_dpi = s.pdf_dpi;
    out.threads = s.threads;
    return out;
}

}  // namespace match::api

namespace readpage {

// Each branch assigns one field and leaves. A value is parsed before its field is assigned, so one
// that is refused leaves the settings as they were. The path-like settings at the top are taken as
// given, so a wrong path is not noticed here.
void set_setting(Settings& s, std::string_view name, std::string_view v) {
    using match::api::flag;
    using match::api::number;
    if (name == "templates") return void(s.templates = v);
    if (name == "ranker") return void(s.ranker = v);
    if (name == "word_list") return void(s.word_list = v);
    if (name == "data_dir") return void(s.data_dir = v);
    // The name is passed on only so that a refusal can say which setting it concerns.
    if (name == "word_context") return void(s.word_context = flag(name, v));
    if (name == "deskew") return void(s.deskew = flag(name, v));
    if (name == "reread") return void(s.reread = flag(name, v));
    if (name == "split") return void(s.split = flag(name, v));
    if (name == "merge") return void(s.merge = flag(name, v));
    if (name == "adapt") return void(s.adapt = flag(name, v));
    if (name == "orient") return void(s.orient = flag(name, v));
    if (name == "keep_image") return void(s.keep_image = flag(name, v));
    if (name == "threshold") return void(s.threshold = number(name, v, 1, 255));
    if (name == "sauvola_k") return void(s.sauvola_k = number(name, v, 0.01, 1.0));
    if (name == "pdf_dpi")
        return void(s.pdf_dpi = number(name, v, match::kMinPdfDpi, match::kMaxPdfDpi));
    if (name == "threads") return void(s.threads = number(name, v, 0, 1024));
    if (name == "layout") return void(s.layout = match::api::layout_named(v));
    // An unknown name is an error and not ignored, so a misspelt setting cannot pass unnoticed.
    throw Error("setting " + std::string(name) + ": no such setting");
}

}  // namespace readpage
