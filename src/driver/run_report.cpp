#include "driver/run_report.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "driver/json_text.h"
#include "driver/whole_lines.h"
#include "state/messages.h"

namespace match {
namespace {

template <class T>
void append_int_list(std::string& out, std::span<const T> values) {
    out += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i != 0) out += ',';
        out += std::to_string(values[i]);
    }
    out += ']';
}

void append_float_list(std::string& out, std::span<const float> values) {
    out += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i != 0) out += ',';
        append_json_float(out, values[i]);
    }
    out += ']';
}

void append_key(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

// The report file opened for writing and emptied, but only once this run
// holds its lock: a second run given the same report finds it held and is
// refused (errno EWOULDBLOCK) instead of interleaving its lines. Files that
// are not regular (a terminal, /dev/null) are neither locked nor emptied.
int open_locked(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0) {
            const int error = errno == EAGAIN ? EWOULDBLOCK : errno;
            ::close(fd);
            errno = error;
            return -1;
        }
    }
    return fd;
}

}  // namespace

std::string run_line(const RunDescription& r, const ReportForm& form) {
    std::string out = "{\"run\":{";
    append_key(out, "program");
    append_json_string(out, r.program);
    out += ",\"seed\":" + std::to_string(r.seed) + ',';
    append_key(out, "support");
    append_json_string(out, r.support);
    out += ",\"char_num\":" + std::to_string(r.char_num) + ',';
    append_key(out, "image");
    append_json_string(out, r.image);
    out += ",\"image_h\":" + std::to_string(r.image_h);
    out += ",\"image_v\":" + std::to_string(r.image_v);
    out += ",\"search_range\":" + std::to_string(r.search_range) + ',';
    append_key(out, "weights");
    append_int_list<int16_t>(out, r.weights);
    if (form.detail == ReportDetail::candidates) out += ",\"report_detail\":\"candidates\"";
    out += "}}";
    return out;
}

namespace {

void append_frame_fields(std::string& out, const FrameOutcome& f) {
    out += "{\"frame\":" + std::to_string(f.frame);
    out += ",\"column\":" + std::to_string(f.column);
    out += ",\"samples\":" + std::to_string(f.samples);
    out += ",\"center\":[";
    append_json_float(out, f.center[0]);
    out += ',';
    append_json_float(out, f.center[1]);
    out += ']';
}

// The candidates' characters, when the set names them.
void append_characters(std::string& out, const FrameOutcome& f, const ReportForm& form) {
    if (form.characters.empty()) return;
    out += ",\"characters\":[";
    for (size_t i = 0; i < f.candidates.size(); ++i) {
        if (i != 0) out += ',';
        const auto c = static_cast<size_t>(f.candidates[i]);
        append_json_string(out, c < form.characters.size() ? form.characters[c] : "?");
    }
    out += ']';
}

// The learned ranking's probability of each candidate, when it ranked them.
void append_probabilities(std::string& out, const FrameOutcome& f) {
    if (f.probabilities.empty()) return;
    out += ",\"probabilities\":";
    append_float_list(out, f.probabilities);
}

// The candidates and the place sum of each, in the candidates' order, and
// with a learned ranking each one's probability.
std::string candidates_line(const FrameOutcome& f, const ReportForm& form) {
    std::string out;
    append_frame_fields(out, f);
    out += ",\"candidates\":";
    append_int_list<int16_t>(out, f.candidates);
    append_characters(out, f, form);
    std::vector<int16_t> places;
    for (const int16_t c : f.candidates) {
        const auto at = static_cast<size_t>(c);
        places.push_back(at < f.total_rank.size() ? f.total_rank[at] : int16_t{0});
    }
    out += ",\"places\":";
    append_int_list<int16_t>(out, std::span<const int16_t>(places));
    append_probabilities(out, f);
    out += '}';
    return out;
}

}  // namespace

std::string frame_line(const FrameOutcome& f, const ReportForm& form) {
    if (form.detail == ReportDetail::candidates) return candidates_line(f, form);
    std::string out;
    append_frame_fields(out, f);
    out += ",\"templates\":[";
    for (size_t i = 0; i < f.templates.size(); ++i) {
        const TemplateOutcome& t = f.templates[i];
        if (i != 0) out += ',';
        out += "{\"index\":" + std::to_string(t.index) + ",\"points\":" + std::to_string(t.points);
        out += t.accepted ? ",\"accepted\":true" : ",\"accepted\":false";
        out += ",\"energy\":";
        append_float_list(out, t.energy);
        out += '}';
    }
    out += "],\"total_rank\":";
    append_int_list<int16_t>(out, f.total_rank);
    out += ",\"candidates\":";
    append_int_list<int16_t>(out, f.candidates);
    append_characters(out, f, form);
    append_probabilities(out, f);
    out += '}';
    return out;
}

std::string end_line(RunEnd end, int64_t frames, const std::string& message) {
    static constexpr const char* kNames[] = {"normal", "escape", "abort", "error"};
    std::string out = "{\"end\":\"";
    out += kNames[static_cast<int>(end)];
    out += "\",\"frames\":" + std::to_string(frames);
    if (end == RunEnd::error) {
        out += ",\"message\":";
        append_json_string(out, message);
    }
    out += '}';
    return out;
}

void RunReport::Closer::operator()(std::FILE* f) const {
    std::fclose(f);
}

bool RunReport::open(const std::string& path) {
    path_ = path == "-" ? "(standard output)" : path;
    if (path == "-") {
        out_ = stdout;
        return true;
    }
    const int fd = open_locked(path);
    if (fd < 0) return false;
    file_.reset(fdopen(fd, "w"));
    if (!file_) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    out_ = file_.get();
    return out_ != nullptr;
}

void RunReport::write(const std::string& line) {
    if (out_ == nullptr || failed_) return;
    // One write call per line, past the stream's buffer (a frame line can be
    // larger): a run killed between two lines leaves only whole lines.
    // A line cut short (a full disk, a size limit) is taken back, so the
    // report ends with its last whole line.
    std::string text;
    text.reserve(line.size() + 1);
    text += line;
    text += '\n';
    if (const int failure = write_whole_line(out_, text); failure != 0)
        failed_ = match::failure(msg::cannot_write_report(path_, std::strerror(failure)));
}

}  // namespace match
