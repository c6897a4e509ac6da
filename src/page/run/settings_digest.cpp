/*
 * Feeds the version, the settings and the contents of the session's files, in a fixed order, to
 * one ContentDigest and returns its hex form. Values are turned into text first, so the wording
 * and order of the fields are part of the result.
 */
#include "page/run/settings_digest.h"

#include <cstdio>
#include <type_traits>

#include "page/run/content_digest.h"
#include "page/session/page_session.h"
#include "state/version.h"

namespace match {
namespace {

std::string number(double v) {
    char text[40];
    // Hexadecimal floating point is exact, so values that differ only in their last bits still
    // give different text.
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

template <class T>
std::string maybe(const std::optional<T>& v) {
    // Keeps an unset value apart from one set to 0.
    if (!v) return "none";
    if constexpr (std::is_floating_point_v<T>)
        return number(*v);
    else
        return std::to_string(*v);
}

}  // namespace

std::string settings_digest(const RunSettings& s) {
    const SessionSettings& r = s.reading;
    ContentDigest d;
    d.add_field(kVersion);
    for (const std::string& f : s.out_formats) d.add_field("format " + f);
    d.add_field(s.skip_text ? "skip-text" : "all pages");
    d.add_field(r.templates);
    d.add_field(r.ranker);
    d.add_field(r.context ? "context" : "shapes");
    d.add_field(r.cascade ? "cascade" : "every template");
    d.add_field(number(r.cascade_sure));
    d.add_field(number(r.cascade_doubt));
    d.add_field(std::to_string(r.prefilter.unsure_top) + " " +
                std::to_string(r.prefilter.doubt_top));
    d.add_field(maybe(r.binarise.threshold));
    d.add_field(maybe(r.binarise.sauvola_factor));
    d.add_field(r.binarise.deskew ? "deskew" : "as it is");
    d.add_field(r.binarise.join_hairlines ? "hairlines" : "no hairlines");
    // The field is added even when all four are off, as an empty string.
    d.add_field(std::string(r.reader.split ? "split" : "") + (r.reader.merge ? " merge" : "") +
                (r.reader.adapt ? " adapt" : "") + (r.reader.reread ? " reread" : ""));
    d.add_field(std::to_string(static_cast<int>(r.reader.layout)));
    d.add_field(maybe(r.pdf_dpi));
    for (const NamedPath& f : session_files(r)) {
        // One that cannot be read is the session's to refuse.
        d.add_field(f.what + " " + file_digest_hex(f.path).value_or("unreadable"));
    }
    return d.hex();
}

}  // namespace match
