// mkframes: characters from images or from text become a frames file (the
// programs' input image file) and a labels file, one line per frame.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "frames/character_sources.h"
#include "frames/frame_size.h"
#include "frames/labels_file.h"
#include "input/char_names.h"
#include "input/frame_file_writer.h"
#include "input/line_layout.h"
#include "input/output_file.h"
#include "platform/output_clash.h"
#include "platform/tool_main.h"
#include "state/capacities.h"
#include "state/version.h"

namespace match {
namespace {

// frame, threshold and scale stay text here and are turned into values by run and what it calls;
// min_area keeps its -1 when --min-area is not given.
struct Settings {
    std::vector<std::string> inputs;
    std::string output, labels_file, frame = "64x64", threshold = "otsu", scale = "set";
    std::string text, font, label_text;
    int32_t margin = 2;
    int64_t min_area = -1;
    bool segment = false, light_ink = false;
};

// The lists frames, labels and origins run in parallel: entry k of each belongs to frame k.
// check_frames names a frame by origins[k] and the labels file is written in the same order, so a
// frame must not be added or dropped in one list alone.
struct Collected {
    std::vector<Bitmap> frames;
    std::vector<char32_t> labels;
    std::vector<std::string> origins;
    std::vector<int64_t> frames_per_line;  // of the pages' text lines; empty unless cut from pages
};

// Works on decoded characters and not on bytes, so the length of the result can be compared with a
// number of frames: "A é" is four bytes but gives two characters.
std::vector<char32_t> non_blank(const std::string& text) {
    std::vector<char32_t> out;
    for (char32_t c : decode_utf8(text))
        if (!is_blank(c)) out.push_back(c);
    return out;
}

// After the first two checks text and font are either both given or both empty, so the later
// checks, and the choice of source in run, look at the text alone. An empty --text counts as none.
void check_inputs(const Settings& s) {
    if (!s.text.empty() && s.font.empty()) throw std::invalid_argument("--text needs --font");
    if (s.text.empty() && !s.font.empty())
        throw std::invalid_argument("--font is only used with --text");
    if (!s.text.empty() && !s.inputs.empty())
        throw std::invalid_argument("give images or --text, not both");
    if (s.text.empty() && s.inputs.empty())
        throw std::invalid_argument("no input: give images, or --text with --font");
    if (!s.text.empty() && !s.label_text.empty())
        throw std::invalid_argument("--label-text labels images; text labels itself");
    // run takes every value other than set as each, so a misspelt scale has to be stopped here;
    // the option itself has no list of allowed names.
    if (s.scale != "set" && s.scale != "each")
        throw std::invalid_argument("--scale '" + s.scale + "' is neither set nor each");
}

Collected from_text(const Settings& s, const FrameBox& box, ScaleMode mode) {
    const std::vector<char32_t> chars = non_blank(s.text);
    // A --text of blanks only passes check_inputs, since the string is not empty, and is caught
    // here before the font is opened.
    if (chars.empty()) throw std::invalid_argument("--text holds no characters");
    const FontFace font(s.font);
    // The characters drawn are their own labels. The last list stays empty, and run then writes no
    // line layout.
    Collected c{
        frames_from_text(font, chars, box, parse_threshold(s.threshold), mode), chars, {}, {}};
    for (char32_t ch : chars) c.origins.push_back("text character " + describe_char(ch));
    return c;
}

Collected from_images(const Settings& s, const FrameBox& box, ScaleMode mode) {
    const ImageSettings image{parse_threshold(s.threshold), s.light_ink};
    const std::vector<SourceCharacter> sources =
        s.segment ? characters_from_pages(s.inputs, image, SegmentOptions{s.min_area})
                  : characters_from_images(s.inputs, image);
    Collected c{frames_from_sources(sources, box, mode), {}, {}, {}};
    for (const SourceCharacter& src : sources) {
        c.labels.push_back(src.label);
        c.origins.push_back(src.origin);
        // A character that starts a line opens a new count, then each character adds one to the
        // newest count: starts of yes, no, yes give 2, 1. Without a line start the list stays
        // empty, and back() must not be called on it.
        if (src.starts_line) c.frames_per_line.push_back(0);
        if (!c.frames_per_line.empty()) ++c.frames_per_line.back();
    }
    if (!s.label_text.empty()) {
        const std::vector<char32_t> given = non_blank(s.label_text);
        // Labels are matched to frames by position only, so one character too many or too few
        // would shift the rest; the counts must agree exactly. "A B C" fits three images.
        if (given.size() != sources.size())
            throw std::invalid_argument("--label-text has " + std::to_string(given.size()) +
                                        " characters, the images gave " +
                                        std::to_string(sources.size()));
        c.labels = given;
    }
    return c;
}

// Too much ink ends the run at the first such frame, while frames without ink are gathered for one
// warning and still written. run calls this before it writes, so a refused set never reaches the
// output files.
void check_frames(const Collected& c) {
    std::vector<size_t> blank;
    for (size_t k = 0; k < c.frames.size(); ++k) {
        const int64_t ink = ink_count(c.frames[k]);
        if (ink > kMaxInkPixels)
            throw std::runtime_error("frame " + std::to_string(k) + " (" + c.origins[k] + ") has " +
                                     std::to_string(ink) +
                                     " ink pixels, more than the programs' limit of " +
                                     std::to_string(kMaxInkPixels) + "; use a smaller frame");
        if (ink == 0) blank.push_back(k);
    }
    if (blank.empty()) return;
    std::string list;
    // Names at most five frames to keep the warning short: with seven blank ones it lists five,
    // adds the dots and still gives the count as 7.
    for (size_t i = 0; i < blank.size() && i < 5; ++i)
        list += (i == 0 ? "" : ", ") + std::to_string(blank[i]) + " (" + c.origins[blank[i]] + ")";
    if (blank.size() > 5) list += ", ...";
    std::fprintf(stderr,
                 "mkframes: warning: %zu frames have no ink left after scaling, which the "
                 "programs skip: %s\n",
                 blank.size(), list.c_str());
}

// No output over an image, the font or the other output, and none that
// cannot be written: checked before any frame is made.
void refuse_clashes(const Settings& s, const std::string& labels_path) {
    std::vector<NamedPath> inputs;
    for (const std::string& image : s.inputs) inputs.push_back({"image", image});
    inputs.push_back({"--font", s.font});
    // The line layout is listed even when the run will write none, since write_line_layout then
    // removes whatever file has that name.
    const NamedPath outputs[] = {{"-o", s.output},
                                 {"--labels-file", labels_path},
                                 {"line layout", line_layout_path(s.output)}};
    refuse_output_clashes(inputs, outputs);
    refuse_unwritable_outputs(outputs);
}

// The pages' line ends beside the frames; a layout left from an earlier run
// of other inputs is taken away, so it cannot be read as this one's.
void write_line_layout(const std::string& path, const std::vector<int64_t>& frames_per_line) {
    if (frames_per_line.empty()) {
        std::error_code ignored;
        // The overload with an error_code does not throw, so a run with no earlier layout to
        // remove goes on as normal.
        std::filesystem::remove(path, ignored);
        return;
    }
    const std::string text = line_layout_text(frames_per_line);
    write_file_atomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// The checks of options and paths come first, then the frames, then the writing, so a missing
// input or a clash of names costs no image work.
int run(const Settings& s) {
    check_inputs(s);
    // The default adds to the whole name: frames.bin gets frames.bin.labels, which is where
    // mksupport looks for the labels of a frames file.
    const std::string labels_path = s.labels_file.empty() ? s.output + ".labels" : s.labels_file;
    refuse_clashes(s, labels_path);
    const FrameGeometry geo = parse_frame_size(s.frame);
    // The box takes the vertical size first, though --frame is written columns first: 64x48 has to
    // arrive here as 48, 64.
    const FrameBox box{geo.image_v, geo.image_h, s.margin};
    const ScaleMode mode = s.scale == "set" ? ScaleMode::set : ScaleMode::each;
    const Collected c = s.text.empty() ? from_images(s, box, mode) : from_text(s, box, mode);
    check_frames(c);

    std::vector<uint8_t> file;
    for (const Bitmap& f : c.frames) append_frame(file, geo, f.ink);
    // Frames and labels are both complete in memory before the first write, so an error while
    // making them leaves the output files alone.
    const std::string labels = labels_text(c.labels);
    write_file_atomically(s.output, file);
    write_file_atomically(labels_path,
                          {reinterpret_cast<const uint8_t*>(labels.data()), labels.size()});
    write_line_layout(line_layout_path(s.output), c.frames_per_line);
    const std::string lines = c.frames_per_line.empty()
                                  ? std::string()
                                  : ", " + std::to_string(c.frames_per_line.size()) + " lines to " +
                                        line_layout_path(s.output);
    std::printf("%zu frames of %d x %d (%d bytes each) to %s, labels to %s%s\n", c.frames.size(),
                geo.image_h, geo.image_v, geo.frame_bytes(), s.output.c_str(), labels_path.c_str(),
                lines.c_str());
    return 0;
}

}  // namespace
}  // namespace match

// The options and the run; main keeps any exception of the option set-up
// inside the tool's one handler too.
static int parse_and_run(int argc, char** argv) {
    // The options hold references into s and fill it during the parse, so s has to outlive both
    // the parse and the run below.
    match::Settings s;
    CLI::App app{
        "Makes a frames file (headerless 1-bit packed frames, the programs' input image) and a\n"
        "labels file (one line per frame holding its character, '?' when not known).\n"
        "Characters come from one image per character, from images of lines or pages of\n"
        "text (--segment), or from text drawn with a font (--text and --font). Each is\n"
        "binarised, scaled to fit and centred in its frame.",
        "mkframes"};
    app.add_option("images", s.inputs,
                   "Images (PNG, PGM, TIFF): one character each, or pages "
                   "with --segment");
    app.add_option("-o,--output", s.output, "Frames file to write")->required();
    app.add_option("--labels-file", s.labels_file, "Labels file to write (default: OUTPUT.labels)");
    app.add_option("--frame", s.frame, "Frame size COLSxROWS (the programs' image_h x image_v)")
        ->capture_default_str();
    app.add_option("--margin", s.margin, "Blank pixels kept around a character in its frame")
        ->capture_default_str()
        ->check(CLI::Range(0, 1000));
    app.add_option("--threshold", s.threshold,
                   "Ink cut: otsu (the image's own level), or a darkness 1..255 from which a "
                   "pixel is ink: higher keeps only darker pixels, lower takes in lighter ones")
        ->capture_default_str();
    app.add_flag("--light-ink", s.light_ink, "Images hold light ink on dark paper");
    app.add_flag("--segment", s.segment,
                 "Cut each image into characters (lines top to bottom, left to right)");
    app.add_option("--min-area", s.min_area,
                   "With --segment: smaller pieces are specks (default: 2% of the median piece)");
    app.add_option("--scale", s.scale,
                   "set: one factor for all characters, keeping their relative sizes; each: "
                   "every character fills its frame")
        ->capture_default_str();
    app.add_option("--text", s.text, "Characters to draw (blanks skipped), with --font");
    app.add_option("--font", s.font, "Font file for --text");
    app.add_option("--label-text", s.label_text,
                   "The characters the images hold, in order (blanks skipped)");
    app.set_version_flag("--version", std::string("mkframes ") + match::kVersion);
    // This macro returns from the function on a parse error and also for --help and --version, so
    // the run below starts only from a command line that parsed.
    CLI11_PARSE(app, argc, argv);
    return match::run_tool("mkframes", [&] { return match::run(s); });
}

int main(int argc, char** argv) {
    return match::run_tool("mkframes", [&] { return parse_and_run(argc, argv); });
}
