#include "driver/stale_report.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "driver/page_paths.h"
#include "driver/run_inputs.h"
#include "driver/run_stop.h"

namespace match {
namespace {

// The checks that refuse an output at start-up: a path they refuse (one
// that names an input, another output or a page of the screen) is never
// touched.
bool refused_path(const Options& options, const std::vector<const char*>& args, bool pages,
                  const char* option, const std::string& path) {
    RunInputs named;
    named.support_path = args.size() > 1 ? args[1] : "";
    named.image_path = args.size() > 3 ? args[3] : "";
    if (options.ranker) named.model_path = *options.ranker;
    const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
        {"--screen", &options.screen}, {"--report", &options.report}, {"--text", &options.text}};
    try {
        refuse_input_as_output(named, option, path);
        for (const auto& [other, other_path] : outputs) {
            if (std::string(other) == option || !*other_path || **other_path == "-") continue;
            refuse_same_output(option, path, other, **other_path);
        }
    } catch (const RunStop&) {
        return true;
    }
    return options.screen && pages && page_of_screen(path, *options.screen).has_value();
}

// Empties the regular file at path; with `locked`, only when no run holds
// its lock.
void empty_file(const std::string& path, bool locked) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        (!locked || ::flock(fd, LOCK_EX | LOCK_NB) == 0)) {
        static_cast<void>(::ftruncate(fd, 0));
    }
    ::close(fd);
}

}  // namespace

void empty_stale_report(const Options& options, const std::vector<const char*>& args, bool pages) {
    if (!options.report || *options.report == "-" ||
        refused_path(options, args, pages, "--report", *options.report))
        return;
    empty_file(*options.report, true);
}

void empty_stale_text(const Options& options, const std::vector<const char*>& args, bool pages) {
    if (!options.text || *options.text == "-" ||
        refused_path(options, args, pages, "--text", *options.text))
        return;
    empty_file(*options.text, false);
}

}  // namespace match
