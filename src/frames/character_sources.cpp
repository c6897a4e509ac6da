/*
 * Turns image files, pages of text or font text into frame bitmaps. The two image routes binarise
 * each file and collect trimmed glyphs with a label and an origin: one takes all the ink as a
 * single character, the other has segment_characters cut the page. frames_from_sources then scales
 * and centres those glyphs, while font text goes straight to render_glyphs. An image that yields
 * no character stops the whole run with a std::runtime_error carrying its path.
 */
#include "frames/character_sources.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "frames/labels_file.h"
#include "image/glyph_set.h"
#include "image/image_file.h"
#include "input/char_names.h"

namespace match {
namespace {

std::string threshold_text(const Threshold& t) {
    return t.otsu ? "Otsu's level" : "level " + std::to_string(t.level);
}

}  // namespace

char32_t label_from_file_name(const std::string& path) {
    try {
        const std::vector<char32_t> stem = decode_utf8(std::filesystem::path(path).stem().string());
        // The size test keeps stem[1] in range and also asks for something after the separator:
        // "A-2" gives 'A', but "A-" has just two characters and stays unknown.
        const bool numbered = stem.size() > 2 && (stem[1] == U'-' || stem[1] == U'_');
        return stem.size() == 1 || numbered ? stem[0] : kUnknownLabel;
    } catch (const std::invalid_argument&) {
        // A name that is not valid UTF-8 costs the image its label, not its place in the output.
        return kUnknownLabel;
    }
}

std::vector<SourceCharacter> characters_from_images(const std::vector<std::string>& paths,
                                                    const ImageSettings& settings) {
    std::vector<SourceCharacter> out;
    for (const std::string& path : paths) {
        const Bitmap b = binarise(read_ink_image(path, settings.light_ink), settings.threshold);
        const Box box = ink_box(b);
        if (box.empty())
            throw std::runtime_error("image " + path + " has no ink at " +
                                     threshold_text(settings.threshold));
        out.push_back(SourceCharacter{crop(b, box), label_from_file_name(path), path});
    }
    return out;
}

std::vector<SourceCharacter> characters_from_pages(const std::vector<std::string>& paths,
                                                   const ImageSettings& settings,
                                                   const SegmentOptions& segment) {
    std::vector<SourceCharacter> out;
    for (const std::string& path : paths) {
        const Bitmap page = binarise(read_ink_image(path, settings.light_ink), settings.threshold);
        std::vector<SegmentedCharacter> chars;
        try {
            chars = segment_characters(page, segment);
        } catch (const std::invalid_argument& e) {
            // The caught text begins with the piece count, so the message reads on as "image p.png
            // has 20001 pieces of ink, more than the limit".
            throw std::runtime_error("image " + path + " has " + e.what());
        }
        if (chars.empty())
            throw std::runtime_error("image " + path + " has no characters at " +
                                     threshold_text(settings.threshold));
        for (size_t i = 0; i < chars.size(); ++i) {
            const bool starts_line = i == 0 || chars[i].line != chars[i - 1].line;
            out.push_back(SourceCharacter{std::move(chars[i].glyph), kUnknownLabel,
                                          path + " character " + std::to_string(i + 1),
                                          starts_line});
        }
    }
    return out;
}

std::vector<Bitmap> frames_from_sources(const std::vector<SourceCharacter>& sources,
                                        const FrameBox& box, ScaleMode mode) {
    std::vector<Box> sizes;
    sizes.reserve(sources.size());
    for (const SourceCharacter& s : sources) sizes.push_back(ink_box(s.glyph));
    const double shared = fit_factor(sizes, box);
    std::vector<Bitmap> out;
    for (size_t i = 0; i < sources.size(); ++i) {
        // Outside set mode the factor comes from a span of one box, so a glyph's scale does not
        // depend on its neighbours.
        const double factor = mode == ScaleMode::set ? shared : fit_factor({&sizes[i], 1}, box);
        out.push_back(centre_in_frame(scale_bitmap(sources[i].glyph, factor), box));
    }
    return out;
}

std::vector<Bitmap> frames_from_text(const FontFace& font, const std::vector<char32_t>& chars,
                                     const FrameBox& box, const Threshold& threshold,
                                     ScaleMode mode) {
    return render_glyphs(font, chars, box, threshold, mode);
}

}  // namespace match
