/*
 * Finds a shared object by module name, loads it and asks its entry point for what it offers. The
 * folders to try are worked out from where this code itself was loaded, and the first candidate
 * that loads, has the symbol and accepts kModuleVersion wins. A candidate that fails leaves its
 * reason behind and the search goes on; an exception is thrown only when the folders run out.
 */
#include "platform/loadable_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#ifndef MATCH_MODULE_BUILD_DIR
#define MATCH_MODULE_BUILD_DIR "lib/readpage"
#endif

namespace match {
namespace {

// The folder of the library or program this code is linked into.
std::filesystem::path own_folder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&module_entry), &info) == 0 ||
        info.dli_fname == nullptr)
        return {};
    std::error_code ec;
    // Resolves symbolic links, so a program started through a link looks beside the real file, not
    // beside the link.
    const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::filesystem::path() : file.parent_path();
}

std::vector<std::filesystem::path> module_folders() {
    const std::filesystem::path own = own_folder();
    std::vector<std::filesystem::path> out;
    if (!own.empty()) {
        out.push_back(own / "readpage");          // beside an installed library
        out.push_back(own / "lib" / "readpage");  // beside a program in the build tree
        out.push_back(own.parent_path() / "lib" / "readpage");  // a program in bin/
#ifdef MATCH_MODULE_DIR_FROM_BIN
        out.push_back(own / MATCH_MODULE_DIR_FROM_BIN);  // bin/ to the installed libdir
#endif
    }
    out.emplace_back(MATCH_MODULE_BUILD_DIR);
    return out;
}

}  // namespace

const void* module_entry(std::string_view module, std::string_view symbol,
                         std::string_view purpose) {
    const std::string file = "lib" + std::string(module) + ".so";
    // Holds the last failure only. "not found" doubles as the mark that no folder had the file,
    // and the throw below tests for it, so the two texts must stay the same.
    std::string looked, why = "not found";
    for (const std::filesystem::path& dir : module_folders()) {
        const std::filesystem::path path = dir / file;
        looked += (looked.empty() ? "" : ", ") + dir.lexically_normal().string();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        // RTLD_NOW makes an unresolved function fail here, where the next folder can still be
        // tried, instead of at its first call. The handle stays open on success, as the pointer
        // given back may lie inside the module.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* e = dlerror();
            why = e != nullptr ? e : "cannot be loaded";
            continue;
        }
        using Entry = const void* (*)(int);
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, std::string(symbol).c_str()));
        if (entry == nullptr) {
            why = path.string() + " has no " + std::string(symbol);
            continue;
        }
        if (const void* offered = entry(kModuleVersion); offered != nullptr) return offered;
        why = path.string() + " is of another build";
    }
    throw std::runtime_error("the module " + file + " " + std::string(purpose) + " " +
                             (why == "not found" ? "is not installed (looked in " + looked + ")"
                                                 : "cannot be used: " + why));
}

}  // namespace match
