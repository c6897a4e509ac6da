/*
 * Writes a page's manifest as lines of text and checks one by building it again. head_text and
 * output_line serve both manifest_text and manifest_current, so a change to either format makes
 * existing manifests fail and their pages be read again. The check compares text and never parses
 * fields.
 */
#include "page/run/page_manifest.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "page/run/content_digest.h"
#include "platform/printable_text.h"

namespace match {
namespace {

constexpr const char* kFirstLine = "readpage page manifest 1\n";

std::string head_text(const PageStamp& s) {
    return std::string(kFirstLine) + "input " + printable_line(s.input) + "\npage " +
           std::to_string(s.page) + "\nsize " + std::to_string(s.size) + "\nmtime " +
           std::to_string(s.mtime_ns) + "\nsettings " + s.settings + "\n";
}

std::string output_line(const OutputRecord& o) {
    return "output " + std::to_string(o.size) + " " + o.digest + " " + o.file + "\n";
}

// The file's record as it is now; none when it cannot be read.
std::optional<OutputRecord> record_now(const std::string& dir, const std::string& file) {
    std::ifstream in(dir + "/" + file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    const std::string b = bytes.str();
    return OutputRecord{file, b.size(), digest_hex(b)};
}

}  // namespace

std::optional<PageStamp> stamp_of(const std::string& path, int page, const std::string& settings) {
    struct stat st {};
    // Only a regular file gets a stamp; a pipe or a folder has none.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // Seconds and nanoseconds in one number: 2 s and 5 ns is 2000000005.
    const int64_t ns = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
    return PageStamp{path, page, static_cast<uint64_t>(st.st_size), ns, settings};
}

std::string manifest_text(const PageStamp& stamp, std::span<const OutputRecord> outputs) {
    std::string text = head_text(stamp);
    for (const OutputRecord& o : outputs) text += output_line(o);
    // The digest covers everything before the "end " line, not that line itself.
    return text + "end " + digest_hex(text) + "\n";
}

bool manifest_current(const std::string& text, const PageStamp& stamp, const std::string& dir,
                      std::span<const std::string> files) {
    const std::string head = head_text(stamp);
    // The head is compared first, so a changed input or setting is found without reading any
    // output file.
    if (!text.starts_with(head) || text.empty() || text.back() != '\n') return false;
    // The closing line holds the last "end ", as only hex digits follow it. It must start a line,
    // since a file name may contain the same letters.
    const size_t end = text.rfind("end ", text.size() - 1);
    if (end == std::string::npos || (end > 0 && text[end - 1] != '\n')) return false;
    if (text.substr(end) != "end " + digest_hex(text.substr(0, end)) + "\n") return false;
    // Built from the files as they are now, so a changed size, digest, name or order shows up as
    // different text.
    std::string expected = head;
    for (const std::string& f : files) {
        const std::optional<OutputRecord> now = record_now(dir, f);
        if (!now) return false;
        expected += output_line(*now);
    }
    // The equal length also refuses a manifest that lists more outputs than were asked for.
    return expected.size() == end && text.compare(0, end, expected) == 0;
}

}  // namespace match
