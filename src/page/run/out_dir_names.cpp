/*
 * Gives each page a base name to which the endings are added. page_names first counts how often
 * each short name occurs, then goes through the inputs in order, choosing the short or long form,
 * numbering the pages and recording every file name it hands out. A name thus depends on the run's
 * other inputs and their order.
 */
#include "page/run/out_dir_names.h"

#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include "page/run/run_inputs.h"

namespace match {
namespace {

namespace fs = std::filesystem;

std::string short_name(const ImageInput& input) {
    if (input.bytes) return input.name == kStandardInputName ? "standard-input" : input.name;
    // Only the last ending is dropped: scan.tar.gz gives scan.tar.
    return fs::path(input.name).stem().string();
}

// The path as given, its folders joined by '_' (a leading ./ and / dropped).
std::string long_name(const ImageInput& input) {
    // Normalising first makes a/./b/../scan.png the same as a/scan.png, so both give a_scan.png.
    std::string path = fs::path(input.name).lexically_normal().string();
    while (path.starts_with("./")) path.erase(0, 2);
    while (path.starts_with("/")) path.erase(0, 1);
    for (char& c : path)
        if (c == '/') c = '_';
    // A path of slashes alone has nothing left by now.
    return path.empty() ? short_name(input) : path;
}

std::string numbered(const std::string& name, int page, int pages) {
    std::string n = std::to_string(page);
    // At least four digits, more when the page count needs them, so names sort in page order: page
    // 7 of 12000 is 00007.
    const size_t width = std::max<size_t>(4, std::to_string(pages).size());
    if (n.size() < width) n.insert(0, width - n.size(), '0');
    return name + "-" + n;
}

bool any_taken(const std::set<std::string>& taken, const std::string& name,
               std::span<const std::string> endings) {
    // Whole file names are compared because different names can meet through their endings:
    // scan.words with .tsv and scan with .words.tsv are both scan.words.tsv.
    if (taken.contains(name + kManifestEnding)) return true;
    for (const std::string& e : endings)
        if (taken.contains(name + e)) return true;
    return false;
}

}  // namespace

const char* format_ending(const std::string& format) {
    for (const OutFormat& f : kOutFormats)
        if (format == f.name) return f.ending;
    return nullptr;
}

std::vector<std::vector<std::string>> page_names(std::span<const ImageInput> inputs,
                                                 std::span<const int> pages,
                                                 std::span<const std::string> endings) {
    std::map<std::string, int> uses;
    // Counted over all inputs beforehand, so the first of two that share a name takes its long
    // form as well.
    for (const ImageInput& in : inputs) ++uses[short_name(in)];
    std::set<std::string> taken;
    std::vector<std::vector<std::string>> names(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::string base =
            uses[short_name(inputs[i])] > 1 ? long_name(inputs[i]) : short_name(inputs[i]);
        for (int p = 1; p <= pages[i]; ++p) {
            const std::string first = pages[i] > 1 ? numbered(base, p, pages[i]) : base;
            std::string name = first;
            // Suffixes are added to the first choice, not piled up: scan, scan~2, scan~3.
            for (int k = 2; any_taken(taken, name, endings); ++k)
                name = first + "~" + std::to_string(k);
            taken.insert(name + kManifestEnding);
            for (const std::string& e : endings) taken.insert(name + e);
            names[i].push_back(name);
        }
    }
    return names;
}

}  // namespace match
