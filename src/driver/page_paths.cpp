#include "driver/page_paths.h"

#include <cctype>
#include <filesystem>

#include "platform/file_identity.h"
#include "platform/png_snapshot.h"

namespace match {
namespace fs = std::filesystem;
namespace {

// The page number in name, when name is a page name of screen_name.
std::optional<long> page_in_name(const std::string& name, const std::string& screen_name) {
    // Pages 0 and 1 differ in one place: the number's; around it lie the
    // fixed parts of every page name.
    const std::string p0 = page_png_path(screen_name, 0);
    const std::string p1 = page_png_path(screen_name, 1);
    size_t at = 0;
    while (at < p0.size() && p0[at] == p1[at]) ++at;
    const std::string prefix = p0.substr(0, at);
    const std::string suffix = p0.substr(at + 1);
    if (name.size() <= prefix.size() + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return std::nullopt;
    }
    const std::string digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    for (const char c : digits)
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
    return std::stol(digits);
}

}  // namespace

std::optional<long> page_of_screen(const std::string& path, const std::string& screen) {
    const fs::path s(screen);
    const fs::path folder = whole_path(s.parent_path().empty() ? fs::path(".") : s.parent_path());
    const std::string screen_name = s.filename().string();
    if (screen_name.empty()) return std::nullopt;
    // The file as named, and the file a link leads to.
    const fs::path p(path);
    for (const fs::path& candidate :
         {whole_path(p.parent_path().empty() ? fs::path(".") : p.parent_path()) / p.filename(),
          whole_path(p)}) {
        if (candidate.parent_path() != folder) continue;
        if (auto page = page_in_name(candidate.filename().string(), screen_name)) return page;
    }
    return std::nullopt;
}

}  // namespace match
