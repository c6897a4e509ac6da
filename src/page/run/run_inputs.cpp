/*
 * Turns the names given for a run into one flat list of inputs, kept in the order named.
 * run_inputs opens each @ list itself and hands every other name, and each listed line, to
 * add_path, which expands a folder, reads standard input to its end or takes the name as a file.
 * One Expansion is carried through all the names, so a second "-" is noticed even when it comes
 * from a list.
 */
#include "page/run/run_inputs.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace match {
namespace {

namespace fs = std::filesystem;

// Lower case with the leading dot: has_image_name lowers a name's ending before looking here, so
// an entry with a capital would never match.
constexpr const char* kImageEndings[] = {".png", ".tif", ".tiff", ".jpg", ".jpeg", ".pnm", ".pbm",
                                         ".pgm", ".ppm", ".bmp",  ".gif", ".webp", ".jp2", ".pdf"};

std::vector<uint8_t> standard_input() {
    std::vector<uint8_t> bytes;
    uint8_t chunk[1 << 16];
    // A pipe may give fewer bytes than asked for, so only a read of 0 ends the loop.
    for (ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk); n != 0;
         n = read(STDIN_FILENO, chunk, sizeof chunk)) {
        if (n < 0) throw std::runtime_error("cannot read standard input");
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

std::vector<std::string> folder_files(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !has_image_name(name)) continue;
        if (it->is_regular_file(ec)) files.push_back(it->path().string());
    }
    if (ec) throw std::runtime_error("cannot read folder " + dir + ": " + ec.message());
    // Directory order is unspecified. Sorting compares characters, not numbers: p10.png comes
    // before p2.png.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> listed_paths(const std::string& list) {
    std::ifstream in(list);
    if (!in) throw std::runtime_error("cannot read list " + list);
    std::vector<std::string> paths;
    for (std::string line; std::getline(in, line);) {
        // A list with CRLF line ends would otherwise leave the '\r' in each path.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        if (line[0] == '@')
            throw std::runtime_error("list " + list + " names another list, " + line);
        paths.push_back(line);
    }
    return paths;
}

struct Expansion {
    std::vector<ImageInput> inputs;
    bool read_stdin = false;
};

void add_path(Expansion& e, const std::string& path) {
    std::error_code ec;
    // "-" is ruled out first, so a folder of that name is not expanded.
    if (path != kStandardInputName && fs::is_directory(path, ec)) {
        for (std::string& f : folder_files(path)) e.inputs.push_back(file_input(std::move(f)));
        return;
    }
    if (path == kStandardInputName) {
        if (e.read_stdin) throw std::runtime_error("standard input (-) may be named only once");
        e.read_stdin = true;
        e.inputs.push_back(bytes_input(kStandardInputName, standard_input()));
        return;
    }
    e.inputs.push_back(file_input(path));
}

}  // namespace

bool has_image_name(const std::string& path) {
    std::string ending = fs::path(path).extension().string();
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(kImageEndings), std::end(kImageEndings), ending) !=
           std::end(kImageEndings);
}

std::vector<ImageInput> run_inputs(const std::vector<std::string>& named) {
    Expansion e;
    for (const std::string& n : named) {
        // A lone "@" is taken as a path.
        if (n.size() > 1 && n[0] == '@') {
            for (const std::string& p : listed_paths(n.substr(1))) add_path(e, p);
        } else {
            add_path(e, n);
        }
    }
    return e.inputs;
}

}  // namespace match
