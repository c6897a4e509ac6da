/*
 * Lists the page files, then the session's files, and takes each one's size and digest from a
 * single open descriptor. The comparison builds its own list in that same order, so entries can be
 * matched by index. It checks the count first, then goes entry by entry, reading a file only once
 * its label and path agree. The first difference ends the walk and becomes the message; an empty
 * string means none was found.
 */
#include "page/farm/shared_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cluster/frames_digest.h"
#include "page/session/page_session.h"

namespace match {
namespace {

// Size and digest mean something only when readable is true: a failed open or a path that is not a
// regular file leaves both at 0, and a failed digest still leaves the size set.
SharedFile file_here(std::string what, std::string path) {
    SharedFile f{std::move(what), std::move(path), 0, 0, false};
    const int fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return f;
    struct stat st {};
    // Asking the descriptor rather than the path keeps size and digest about the same file, even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const auto digest = frames_file_digest(fd);
        f.size = static_cast<uint64_t>(st.st_size);
        f.digest = digest.value_or(0);
        f.readable = digest.has_value();
    }
    ::close(fd);
    return f;
}

// Opens the path again to learn the reason. If this open succeeds, errno has nothing to tell, so
// the general text covers the later steps of file_here.
std::string why_not_read(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "not a regular file, or a read failed";
}

}  // namespace

std::vector<SharedFile> shared_files(std::span<const ImageInput> inputs,
                                     const SessionSettings& session) {
    std::vector<SharedFile> files;
    for (const ImageInput& in : inputs)
        if (!in.bytes) files.push_back(file_here("page", in.name));
    for (const NamedPath& f : session_files(session)) files.push_back(file_here(f.what, f.path));
    return files;
}

std::string shared_files_problem(std::span<const SharedFile> theirs,
                                 std::span<const ImageInput> inputs, const SessionSettings& session,
                                 const std::string& origin, const std::string& here) {
    // Only labels and paths are filled in here; no file is read until the lists are known to be
    // equally long.
    std::vector<SharedFile> mine;
    for (const ImageInput& in : inputs)
        if (!in.bytes) mine.push_back({"page", in.name});
    for (const NamedPath& f : session_files(session)) mine.push_back({f.what, f.path});
    // Equal lengths are also what makes theirs[i] valid in the loop below.
    if (mine.size() != theirs.size())
        return "the session on " + here + " reads other files than on " + origin +
               " (another --templates, --ranker, --lexicon or --data?)";
    for (size_t i = 0; i < mine.size(); ++i) {
        const SharedFile& t = theirs[i];
        if (mine[i].what != t.what || mine[i].path != t.path)
            return "the " + t.what + " " + t.path + " of " + origin + " is " + mine[i].what + " " +
                   mine[i].path + " on " + here;
        const SharedFile h = file_here(t.what, t.path);
        if (!t.readable && !h.readable) continue;  // the run refuses it as the serial one does
        if (!h.readable)
            return "the " + t.what + " " + t.path + " cannot be read on " + here + " (" +
                   why_not_read(t.path) + "); it is read on " + origin;
        if (!t.readable)
            return "the " + t.what + " " + t.path + " is read on " + here + " but not on " + origin;
        if (h.size != t.size)
            return "the " + t.what + " " + t.path + " differs on " + here + " (" +
                   std::to_string(h.size) + " bytes) from " + origin + "'s (" +
                   std::to_string(t.size) + " bytes); every process must read the same files";
        // Reached only with equal sizes, which is why the message can say so.
        if (h.digest != t.digest)
            return "the " + t.what + " " + t.path + " differs on " + here + " from " + origin +
                   "'s (other bytes of the same size); every process must read the same files";
    }
    return {};
}

}  // namespace match
