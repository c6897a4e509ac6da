/*
 * Gathers labelled character bitmaps as examples, either from a frames file with its labels or
 * from a folder of images named by character, and then groups them by the characters wanted. The
 * groups hold pointers into the example list, so that list must outlive them and must not grow or
 * move its elements meanwhile.
 */
#include "templates/example_glyphs.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "frames/frame_bitmaps.h"
#include "frames/labels_file.h"
#include "input/char_names.h"

namespace match {

std::vector<Example> examples_from_frames(const std::string& path, const FrameGeometry& geo) {
    const std::vector<char32_t> labels = read_labels_file(path + ".labels");
    const int64_t frames = count_frames(path, geo);
    // The labels are looked up by frame number below, so the counts have to agree before the
    // frames are walked.
    if (int64_t(labels.size()) != frames)
        throw std::runtime_error(path + ".labels has " + std::to_string(labels.size()) +
                                 " labels for " + std::to_string(frames) + " frames in " + path);
    std::vector<Example> out;
    for_each_frame(path, geo, {}, [&](int64_t k, const Bitmap& frame) {
        const Box box = ink_box(frame);
        const char32_t label = labels[size_t(k)];
        if (box.empty() || label == kUnknownLabel) return;
        // The glyph is the trimmed copy; the whole frame is kept beside it, with its margins.
        out.push_back({crop(frame, box), label, path + " frame " + std::to_string(k), frame});
    });
    return out;
}

std::vector<std::vector<const Example*>> examples_by_char(const std::vector<Example>& examples,
                                                          std::span<const char32_t> chars) {
    std::vector<std::vector<const Example*>> out(chars.size());
    for (const Example& e : examples) {
        const auto at = std::find(chars.begin(), chars.end(), e.label);
        // Examples whose label is not wanted are dropped. A character repeated in chars gets its
        // examples at the first position only, so the repeat stays empty and throws below.
        if (at != chars.end()) out[size_t(at - chars.begin())].push_back(&e);
    }
    for (size_t i = 0; i < chars.size(); ++i)
        if (out[i].empty())
            throw std::runtime_error("no example of " + describe_char(chars[i]) +
                                     " (give examples of every character of --chars)");
    return out;
}

std::vector<Example> examples_from_folder(const std::string& folder,
                                          const ImageSettings& settings) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && label_from_file_name(entry.path().string()) != kUnknownLabel)
            paths.push_back(entry.path().string());
    // Directory order is unspecified, and sorting makes runs repeatable. Paths compare as strings,
    // so A-2.png comes before A.png.
    std::sort(paths.begin(), paths.end());
    if (paths.empty())
        throw std::runtime_error("folder " + folder +
                                 " holds no image named by its character (A.png, A-2.png)");
    std::vector<Example> out;
    for (SourceCharacter& c : characters_from_images(paths, settings))
        out.push_back({std::move(c.glyph), c.label, c.origin, {}});
    return out;
}

}  // namespace match
