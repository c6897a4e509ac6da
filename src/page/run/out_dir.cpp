/*
 * Keeps a run's output folder, page by page. The constructor settles formats and names, makes and
 * locks the folder, compares the outputs with the files the run reads, and only then removes
 * leftovers. After that current, write and forget work on one page at a time, from names and
 * endings that no longer change. The manifest ties them together: write removes it before touching
 * the outputs and puts it back after them, forget removes it first, and current accepts a page
 * only through it.
 */
#include "page/run/out_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "input/output_file.h"
#include "page/outputs/page_text.h"
#include "page/run/content_digest.h"
#include "page/run/out_dir_names.h"
#include "page/run/page_manifest.h"
#include "page/run/settings_digest.h"
#include "platform/file_identity.h"
#include "platform/printable_text.h"

namespace match {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporaryMark = ".tmp.";  // write_file_atomically's
// How many characters follow the mark; a leftover's name must have exactly this many.
constexpr size_t kTemporaryTail = 6;

std::string known_formats() {
    std::string all;
    for (const OutFormat& f : kOutFormats) all += (all.empty() ? "" : ", ") + std::string(f.name);
    return all;
}

std::vector<std::string> checked_formats(const std::vector<std::string>& formats) {
    if (formats.empty()) throw std::invalid_argument("--out-formats names no format");
    for (size_t i = 0; i < formats.size(); ++i) {
        if (format_ending(formats[i]) == nullptr)
            throw std::invalid_argument("--out-formats " + formats[i] +
                                        ": no such format; one of " + known_formats());
        // Looks only among the formats before this one, so the second mention is the one refused.
        if (std::find(formats.begin(), formats.begin() + static_cast<std::ptrdiff_t>(i),
                      formats[i]) != formats.begin() + static_cast<std::ptrdiff_t>(i))
            throw std::invalid_argument("--out-formats names " + formats[i] + " twice");
    }
    return formats;
}

// The folder there to be written in, made when it is not.
void make_folder(const RunSettings& s) {
    const std::string& dir = s.out_dir;
    for (const std::string& named : s.pages) {
        std::error_code ec;
        // With an error code, a named page that does not exist or is no path at all counts as no
        // folder instead of throwing.
        if (fs::is_directory(named, ec) && names_one_file(named, dir))
            throw std::invalid_argument("--out-dir " + dir +
                                        " is a folder the run reads pages from; give another");
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // What decides is whether a folder is there now, whether it was just made or stood there
    // before.
    if (!fs::is_directory(dir, ec))
        throw std::invalid_argument("--out-dir " + dir + " is not a folder" +
                                    (ec ? ": " + ec.message() : std::string()));
    // Making and renaming files in a folder needs both write and search permission on it.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        throw std::invalid_argument("--out-dir " + dir +
                                    " cannot be written in: " + std::strerror(errno));
}

// The folder itself is locked (flock), so that no file is left for it.
int lock_folder(const std::string& dir) {
    // The lock lasts as long as this descriptor stays open, so the caller must keep it; O_CLOEXEC
    // keeps it out of programs the process might start.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open --out-dir " + dir + ": " + std::strerror(errno));
    // LOCK_NB makes a held lock fail at once, where the run would otherwise wait for the other one
    // to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may change errno before the message is made.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            throw std::runtime_error("--out-dir " + dir +
                                     " is being written by another run; refusing to write in "
                                     "it too");
        throw std::runtime_error("cannot lock --out-dir " + dir + ": " + std::strerror(err));
    }
    return fd;
}

// The folder checked against what the run reads, made, and locked.
int made_and_locked(const RunSettings& s, std::span<const NamedPath> reads) {
    // Comes before make_folder, so a clash is refused with no folder created.
    refuse_output_clashes(reads, std::vector<NamedPath>{{"--out-dir", s.out_dir}});
    make_folder(s);
    return lock_folder(s.out_dir);
}

std::vector<std::string> endings_of(const std::vector<std::string>& formats) {
    std::vector<std::string> endings;
    endings.reserve(formats.size());
    // format_ending gives nullptr for an unknown name, which cannot become a string, so the
    // formats must have been through checked_formats.
    for (const std::string& f : formats) endings.emplace_back(format_ending(f));
    return endings;
}

using Identity = std::pair<dev_t, ino_t>;

// Device and inode name the file itself, so two spellings of a path, a symbolic link or a hard
// link all compare equal.
std::optional<Identity> identity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return Identity{st.st_dev, st.st_ino};
}

// A file that cannot be opened gives an empty string; for a manifest that simply means not
// current, as an empty text lacks the expected head.
std::string read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    return bytes.str();
}

// A view only: the string must outlive it.
std::span<const uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Gives nullptr for txt and pdf, which write makes itself; a new table format needs a line here as
// well as in kOutFormats.
std::unique_ptr<PageWriter> writer_of(const std::string& format) {
    if (format == "tsv") return tsv_writer();
    if (format == "tsv-words") return word_tsv_writer();
    if (format == "hocr") return hocr_writer();
    if (format == "alto") return alto_writer();
    if (format == "report") return report_writer();
    return nullptr;
}

}  // namespace

// Members are built in the order the class declares them: the formats are checked before the
// endings and names derived from them, and the lock comes last, so a bad format leaves no folder
// behind. If the body throws, lock_ is already complete and its destructor lets the folder go.
OutDir::OutDir(const RunSettings& s, std::span<const ImageInput> inputs, std::span<const int> pages,
               std::span<const NamedPath> reads)
    : dir_(s.out_dir),
      formats_(checked_formats(s.out_formats)),
      endings_(endings_of(formats_)),
      inputs_(inputs.begin(), inputs.end()),
      names_(page_names(inputs, pages, endings_)),
      resume_(s.resume),
      lock_(made_and_locked(s, reads)) {
    std::map<Identity, const NamedPath*> read;
    // Reads that cannot be looked at have no identity and are left out; of two that are the same
    // file, the first is the one named in the message.
    for (const NamedPath& r : reads)
        if (const auto id = identity(r.path)) read.emplace(*id, &r);
    for (size_t i = 0; i < names_.size(); ++i) {
        for (size_t p = 0; p < names_[i].size(); ++p) {
            // The manifest is checked along with the outputs, since write and forget remove or
            // replace it too.
            std::vector<std::string> files{file(i, static_cast<int>(p), kManifestEnding)};
            for (const std::string& e : endings_) files.push_back(file(i, static_cast<int>(p), e));
            for (const std::string& f : files) {
                const auto id = identity(f);
                // An output that does not exist yet has no identity and so cannot be an input.
                const auto hit = id ? read.find(*id) : read.end();
                if (hit != read.end())
                    throw std::invalid_argument("--out-dir " + f + " names the input " +
                                                hit->second->path + " (" + hit->second->what +
                                                "); refusing to overwrite it");
            }
        }
    }
    settings_ = settings_digest(s);
    // Runs under the lock, so no other run holding this folder can have one of these temporary
    // files in use.
    take_away_leftovers();
}

OutDir::~OutDir() = default;

OutDir::FolderLock::~FolderLock() {
    if (fd >= 0) ::close(fd);
}

// index counts from 0 within the input, though the numbers in page names start at 1.
std::string OutDir::file(size_t input, int index, const std::string& ending) const {
    return dir_ + "/" + names_[input][static_cast<size_t>(index)] + ending;
}

// A temporary file is one of ours when it is named after a file of a page.
void OutDir::take_away_leftovers() const {
    std::set<std::string> ours;
    for (const auto& input : names_) {
        for (const std::string& name : input) {
            ours.insert(name + kManifestEnding);
            for (const std::string& e : endings_) ours.insert(name + e);
        }
    }
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The last mark counts, as a page's own name may contain one. For scan.txt.tmp.a1B2c3 the
        // mark is at 8, and 8 + 5 + 6 = 19 is the whole length, so it goes if scan.txt is a file
        // of this run.
        const size_t mark = name.rfind(kTemporaryMark);
        if (mark == std::string::npos ||
            name.size() != mark + std::strlen(kTemporaryMark) + kTemporaryTail ||
            !ours.contains(name.substr(0, mark)))
            continue;
        fs::remove(it->path(), ec);
    }
}

bool OutDir::current(size_t input, int index) const {
    // An input held as bytes has no file to stamp, so its pages are read every time.
    if (!resume_ || inputs_[input].bytes) return false;
    const auto stamp = stamp_of(inputs_[input].name, index, settings_);
    if (!stamp) return false;
    std::vector<std::string> files;
    // In the order of the formats, as write records them; manifest_current compares the lines in
    // that order.
    for (const std::string& e : endings_)
        files.push_back(names_[input][static_cast<size_t>(index)] + e);
    return manifest_current(read_whole(file(input, index, kManifestEnding)), *stamp, dir_, files);
}

void OutDir::write(size_t input, int index, const RunHeader& header, const ReadPage& page,
                   const std::function<void(SearchablePdf&)>& pdf_page) {
    // The old manifest goes before any output changes: a run killed between two outputs then
    // leaves a page without one, which resume reads again.
    const std::string manifest = file(input, index, kManifestEnding);
    ::unlink(manifest.c_str());
    // Each output a document of one page.
    const PageSource alone{printable_text(inputs_[input].name), index, 1};
    // One page finished, none refused, none passed over, and no reason for a stop.
    const RunTotals totals{1, 0, 0, {}};
    std::vector<OutputRecord> records;
    for (size_t f = 0; f < formats_.size(); ++f) {
        std::string bytes;
        if (formats_[f] == "txt") {
            bytes = page_text(page);
        } else if (formats_[f] == "pdf") {
            // A new document for each page, filled by the caller's function.
            SearchablePdf pdf;
            pdf_page(pdf);
            bytes = pdf.bytes();
        } else {
            const auto w = writer_of(formats_[f]);
            bytes = w->start(header) + w->page(page, alone) + w->end(totals);
        }
        write_file_atomically(file(input, index, endings_[f]), bytes_of(bytes));
        // Size and digest come from the bytes in memory; current later compares them with what the
        // file holds.
        records.push_back({names_[input][static_cast<size_t>(index)] + endings_[f], bytes.size(),
                           digest_hex(bytes)});
    }
    // An input that cannot be looked at now has no manifest: it is read again.
    if (inputs_[input].bytes) return;
    if (const auto stamp = stamp_of(inputs_[input].name, index, settings_))
        write_file_atomically(manifest, bytes_of(manifest_text(*stamp, records)));
}

// The manifest goes first here too, so a stop part way cannot leave it beside missing outputs. A
// file that was not there is no matter.
void OutDir::forget(size_t input, int index) {
    ::unlink(file(input, index, kManifestEnding).c_str());
    for (const std::string& e : endings_) ::unlink(file(input, index, e).c_str());
}

std::string out_dir_summary(const std::string& dir, int pages, int written, int current,
                            int refused, int skipped) {
    // For example "2 pages: 1 read and written to out, 1 current already, 0 refused"; pages passed
    // over are added only when there are some.
    std::string line = std::to_string(pages) + (pages == 1 ? " page: " : " pages: ") +
                       std::to_string(written) + " read and written to " + dir + ", " +
                       std::to_string(current) + " current already, " + std::to_string(refused) +
                       " refused";
    if (skipped > 0) line += ", " + std::to_string(skipped) + " passed over";
    return line;
}

}  // namespace match
