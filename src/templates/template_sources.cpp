/*
 * Gathers what the templates and the spacing calibration start from. make_templates turns the
 * settings into options and hands over either an opened font or the examples read from all given
 * paths. read_against walks labelled frames files and reduces each usable frame to a template
 * number and a sample count. The character list passed to both must be in the same order, since
 * positions in it serve as template numbers.
 */
#include "templates/template_sources.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "frames/character_sources.h"
#include "frames/frame_bitmaps.h"
#include "frames/labels_file.h"
#include "image/font_face.h"
#include "templates/density_check.h"
#include "templates/example_glyphs.h"

namespace match::mksupport {
namespace {

TemplateOptions template_options(const Settings& s) {
    // Any placement other than "set" is taken as a factor for each glyph.
    return {s.placement == "set" ? ScaleMode::set : ScaleMode::each, s.glyph_size, s.prune,
            s.example};
}

std::vector<Example> read_examples(const Settings& s, const FrameGeometry& geo) {
    std::vector<Example> all;
    for (const std::string& path : s.examples) {
        std::vector<Example> some;
        if (std::filesystem::is_directory(path)) {
            some = examples_from_folder(path, ImageSettings{});
        } else {
            some = examples_from_frames(path, geo);
        }
        // Examples are appended in the order the paths were given, and moved so that their bitmaps
        // need not be copied.
        all.insert(all.end(), std::make_move_iterator(some.begin()),
                   std::make_move_iterator(some.end()));
    }
    return all;
}

}  // namespace

TemplateSet make_templates(const Settings& s, std::vector<char32_t> chars, const FrameGeometry& geo,
                           const FrameBox& frame_box) {
    // Examples take precedence: the font is opened only when none are given. The temporary
    // FontFace lives until templates_from_font has returned.
    if (s.examples.empty())
        return templates_from_font(FontFace(s.font), std::move(chars), template_options(s),
                                   frame_box);
    return templates_from_examples(read_examples(s, geo), std::move(chars), template_options(s),
                                   frame_box);
}

AgainstFrames read_against(const std::vector<std::string>& paths, const FrameGeometry& geo,
                           const std::vector<char32_t>& chars) {
    AgainstFrames out;
    for (const std::string& path : paths) {
        const std::vector<char32_t> labels = read_labels_file(path + ".labels");
        const int64_t frames = count_frames(path, geo);
        // Checked before any frame is visited, because the callback below indexes labels by frame
        // number without a bounds check.
        if (int64_t(labels.size()) != frames)
            throw std::runtime_error(path + ".labels has " + std::to_string(labels.size()) +
                                     " labels for " + std::to_string(frames) + " frames in " +
                                     path);
        for_each_frame(path, geo, {}, [&](int64_t k, const Bitmap& frame) {
            const auto at = std::find(chars.begin(), chars.end(), labels[size_t(k)]);
            int32_t samples = 0;
            // Samples are counted before the label is considered, so a frame that sample_count
            // refuses stops the run even if its character is not wanted. The rethrow adds the
            // frame number and file.
            try {
                samples = sample_count(frame);
            } catch (const std::invalid_argument& e) {
                throw std::runtime_error("frame " + std::to_string(k) + " of " + path + ": " +
                                         e.what());
            }
            // Frames with a wanted label but no samples are counted here too. The return ends only
            // this callback, and the walk goes on to the next frame.
            if (at == chars.end() || samples == 0) {
                ++out.unlabelled;
                return;
            }
            // The position in chars becomes template_index; if a character is listed twice, its
            // first position is used.
            out.frames.push_back({size_t(at - chars.begin()), samples});
        });
    }
    return out;
}

}  // namespace match::mksupport
