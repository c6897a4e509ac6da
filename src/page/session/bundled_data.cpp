/*
 * Chooses the folder of the bundled data, and tells the folders of the running program and of a
 * loaded library, an unknown one being an empty string.
 */
#include "page/session/bundled_data.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace match {

std::string bundled_data_dir(const std::string& named, const std::vector<std::string>& candidates) {
    if (!named.empty()) return named;
    std::error_code ec;
    for (const std::string& dir : candidates)
        if (std::filesystem::is_regular_file(std::filesystem::path(dir) / kBundledMark, ec))
            return std::filesystem::path(dir).lexically_normal().string();
    // Returned unchecked: the mark may be missing there too, so reading from it can still fail.
    return candidates.empty() ? std::string("data") : candidates.back();
}

std::string program_folder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string library_folder(const void* symbol) {
    Dl_info info{};
    // dladdr returns 0 on failure, not on success.
    if (dladdr(symbol, &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::string() : file.parent_path().string();
}

}  // namespace match
