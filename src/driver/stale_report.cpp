/*
 * Empties a report left by an earlier run, so long as the path passes the same kind of checks that
 * guard start-up. The path is judged first; only then is the file opened, examined through its
 * descriptor, locked and cut to length zero. Failures are silent and leave the file as it was.
 */
#include "driver/stale_report.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "driver/page_paths.h"
#include "driver/run_inputs.h"
#include "driver/run_stop.h"

namespace match {
namespace {

// The checks that refuse the report at start-up: a path they refuse is never
// touched.
bool refused_path(const Options& options, const std::vector<const char*>& args, bool pages) {
    const std::string& report = *options.report;
    RunInputs named;
    named.support_path = args.size() > 1 ? args[1] : "";
    named.image_path = args.size() > 3 ? args[3] : "";
    try {
        refuse_input_as_output(named, "--report", report);
        if (options.screen) refuse_same_output(*options.screen, report);
    } catch (const RunStop&) {
        return true;
    }
    return options.screen && pages && page_of_screen(report, *options.screen).has_value();
}

}  // namespace

void empty_stale_report(const Options& options, const std::vector<const char*>& args, bool pages) {
    if (!options.report || *options.report == "-" || refused_path(options, args, pages)) return;
    // Without O_CREAT a missing file stays missing, and without O_TRUNC nothing is lost before the
    // tests below. O_NONBLOCK keeps a FIFO that has no reader from hanging the open.
    const int fd = ::open(options.report->c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return;
    struct stat st {};
    // LOCK_NB gives up at once when another open file holds the lock; closing fd releases ours.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        static_cast<void>(::ftruncate(fd, 0));
    }
    ::close(fd);
}

}  // namespace match
