// mksupport: a font and a character list, or labelled examples of the
// characters, become a support file. Every glyph (or chosen example) is
// drawn into the glyph grid, thinned, and reduced to support points along
// its skeleton. The spacing of the points, one for all or one for each
// character, is calibrated against frames: the same characters drawn at the
// frame size, the examples, or the labelled frames the templates are for.
// The character list goes beside the support file.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "char_list.h"
#if MATCH_HAVE_LEPTONICA
#include "character_sources.h"
#endif
#include "density_check.h"
#include "frame_reading.h"
#include "glyph_set.h"
#include "input/character_list.h"
#include "input/output_file.h"
#include "input/support_file_writer.h"
#include "labels_file.h"
#include "spacing_calibration.h"
#include "state/capacities.h"
#include "state/version.h"
#include "support_points.h"
#include "template_building.h"
#include "template_preview.h"
#include "template_set.h"
#include "output_clash.h"
#include "tool_main.h"

namespace match {
namespace {

// The options as typed, with defaults. Zero spacing and an empty calibrate mean "not given" and
// are resolved in choose_spacing. Exactly one of font and examples is filled once check_numbers
// has passed.
struct Settings {
    std::string font, output, chars{kDefaultChars}, frame = "64x64", preview;
    std::string placement = "set";
    std::string calibrate;  // empty: each for a font, one for examples
    std::vector<std::string> against, examples;
    int32_t example = 1;
    int32_t frame_margin = 2;
    // The grid less its margin on both sides, which is also the largest size the option accepts.
    int32_t glyph_size = kGlyphGrid - 2 * kGridMargin;
    double spacing = 0.0;  // 0: calibrated
    double ratio = 2.0;    // the calibration's target median
    double prune = kDefaultPrune;
};

// Frames of the --against files whose label is one of the characters.
struct AgainstFrames {
    // Each entry refers to its character by position in the template list, so it is only valid
    // with the list that read_against was given.
    std::vector<LabelledSamples> frames;
    // Also counts frames whose label is in the list but which have no samples.
    size_t unlabelled = 0;
};

// Prints short numbers in messages: 20 rather than the 20.000000 of std::to_string.
std::string number_text(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Keeps the order of the text, which becomes the order of the templates, of the support records
// and of the list written beside them.
std::vector<char32_t> checked_chars(const std::string& text) {
    std::vector<char32_t> chars = decode_utf8(text);  // moved out at the end
    if (chars.empty()) throw std::invalid_argument("the character list is empty");
    std::set<char32_t> seen;
    for (char32_t c : chars) {
        if (is_blank(c))
            throw std::invalid_argument("the character list holds the blank " + describe_char(c));
        // A label is looked up by its first match in the list, so a second template for the same
        // character would never get a given frame.
        if (!seen.insert(c).second)
            throw std::invalid_argument("the character list holds " + describe_char(c) + " twice");
    }
    // Only a warning: the support file is still made with all the characters.
    if (chars.size() > static_cast<size_t>(kMaxTemplates))
        std::fprintf(stderr, "mksupport: warning: %zu characters; the programs read at most %d\n",
                     chars.size(), kMaxTemplates);
    return chars;
}

TemplateOptions template_options(const Settings& s) {
    // Any word but "set" means each, which holds because the option accepts just these two.
    return {s.placement == "set" ? ScaleMode::set : ScaleMode::each, s.glyph_size, s.prune,
            s.example};
}

// Gathers the examples of all the paths in command-line order. A folder is read as images and
// anything else as a frames file, so only the latter depends on the frame size.
std::vector<Example> read_examples(const Settings& s, const FrameGeometry& geo) {
    std::vector<Example> all;
    for (const std::string& path : s.examples) {
        std::vector<Example> some;
        if (std::filesystem::is_directory(path)) {
#if MATCH_HAVE_LEPTONICA
            some = examples_from_folder(path, ImageSettings{});
#else
            throw std::runtime_error("reading the images of " + path +
                                     " needs Leptonica; this mksupport was built without it");
#endif
        } else {
            some = examples_from_frames(path, geo);
        }
        // Moves the examples instead of copying them, as the local list is dropped straight
        // afterwards.
        all.insert(all.end(), std::make_move_iterator(some.begin()),
                   std::make_move_iterator(some.end()));
    }
    return all;
}

// Takes the list by value to pass it on. Later steps use the list in the returned set, whose
// positions match its layouts, glyphs and skeletons.
TemplateSet make_templates(const Settings& s, std::vector<char32_t> chars, const FrameGeometry& geo,
                           const FrameBox& frame_box) {
    // No examples means that a font was given, as check_numbers lets through only one of the two.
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
        // The labels are required: a missing or malformed labels file stops the run.
        const std::vector<char32_t> labels = read_labels_file(path + ".labels");
        const int64_t frames = count_frames(path, geo);
        // Has to come before the walk. The callback below indexes the labels by frame number, and
        // both functions count complete frames only, so equal counts keep k in range.
        if (int64_t(labels.size()) != frames)
            throw std::runtime_error(path + ".labels has " + std::to_string(labels.size()) +
                                     " labels for " + std::to_string(frames) + " frames in " +
                                     path);
        for_each_frame(path, geo, {}, [&](int64_t k, const Bitmap& frame) {
            const auto at = std::find(chars.begin(), chars.end(), labels[size_t(k)]);
            int32_t samples = 0;
            try {
                // A frame that cannot be sampled stops the run even if its label is not in the
                // list. The error is thrown again because only this place knows the frame number
                // and the path.
                samples = sample_count(frame);
            } catch (const std::invalid_argument& e) {
                throw std::runtime_error("frame " + std::to_string(k) + " of " + path + ": " +
                                         e.what());
            }
            // Frames labelled '?' end up here too, unless '?' is itself one of the characters.
            if (at == chars.end() || samples == 0) {
                ++out.unlabelled;
                return;
            }
            // The position in the list serves as the template's index, which place_points later
            // uses to find the row.
            out.frames.push_back({size_t(at - chars.begin()), samples});
        });
    }
    return out;
}

// Returns one spacing for each template in list order, the same value repeated when a single
// spacing serves all. A given spacing skips calibration, so --ratio and --calibrate then have no
// effect.
std::vector<double> choose_spacing(const Settings& s, const TemplateSet& t,
                                   const AgainstFrames& against) {
    if (s.spacing != 0.0) {
        std::printf("spacing %.2f grid units, as given\n", s.spacing);
        return std::vector<double>(t.chars.size(), s.spacing);
    }
    std::vector<LabelledSamples> frames = against.frames;
    // Given frames replace the templates' own frames and are not mixed with them.
    if (s.against.empty()) frames = t.own_frames;
    // Can happen with --against when all its frames were left out, for example because they are
    // all labelled '?'.
    if (frames.empty())
        throw std::runtime_error(
            "no --against frame has ink and a label from the character list, so there is "
            "nothing to calibrate the spacing on (give --spacing, or label the frames)");
    const char* what = !s.against.empty()   ? "the given frames"
                       : s.examples.empty() ? "the characters drawn at the frame size"
                                            : "the examples at the frame size";
    // Done even when each character gets its own spacing, because calibrate_each takes this common
    // result as an input.
    const SpacingScore best = calibrate_spacing(t.layouts, frames, s.ratio);
    std::printf("spacing %.2f grid units: median %.2f points per sample against %s\n", best.spacing,
                best.median, what);
    // An explicit choice wins. Without one, a font gives a spacing for each character, and
    // examples give one for all.
    const bool per_char = s.calibrate.empty() ? s.examples.empty() : s.calibrate == "each";
    if (!per_char) return std::vector<double>(t.chars.size(), best.spacing);
    std::vector<double> each;
    // place_points reads the spacings by template index, so the order of the layouts must be kept
    // here.
    for (const SpacingScore& e : calibrate_each(t.layouts, frames, s.ratio, best.spacing))
        each.push_back(e.spacing);
    const auto [lo, hi] = std::minmax_element(each.begin(), each.end());
    std::printf("a spacing for each character, %.2f to %.2f grid units, against %s\n", *lo, *hi,
                what);
    return each;
}

// One line of the report. Row i belongs to template i, which lets the given frames find their row
// by index.
struct Row {
    char32_t c;
    double spacing;
    int32_t points, samples;
    float ratio;                 // against the character drawn at the frame size
    std::vector<float> against;  // against each given frame labelled c
};

// A program is named once if the character's own ratio or any given frame's ratio is outside its
// bounds, so one bad frame among many is enough.
std::string note_for(const Row& r) {
    std::string note;
    for (const auto& b : density_bounds()) {
        const bool out = !within(b, r.ratio) || std::any_of(r.against.begin(), r.against.end(),
                                                            [&](float x) { return !within(b, x); });
        if (out) note += std::string("  outside ") + b.program;
    }
    return note;
}

// Gives the number of frames and the lowest and highest ratio: ratios of 1.5, 2 and 2.25 show as 3
// and 1.50..2.25. A character without given frames leaves the columns empty.
std::string against_text(const Row& r) {
    if (r.against.empty()) return "";
    const auto [lo, hi] = std::minmax_element(r.against.begin(), r.against.end());
    char text[64];
    std::snprintf(text, sizeof text, " %6zu %5.2f..%.2f", r.against.size(), double(*lo),
                  double(*hi));
    return text;
}

void print_table(const std::vector<Row>& rows, bool against) {
    std::printf("%-14s %6s %7s %6s %7s", "character", "points", "samples", "ratio", "spacing");
    // The two extra headings depend on whether --against was used, not on whether a row has
    // frames.
    if (against) std::printf(" %6s %10s", "frames", "ratios");
    std::printf("\n");
    for (const Row& r : rows)
        std::printf("%-14s %6d %7d %6.2f %7.2f%s%s\n", describe_char(r.c).c_str(), r.points,
                    r.samples, double(r.ratio), r.spacing, against_text(r).c_str(),
                    note_for(r).c_str());
}

// Takes a copy because it sorts, which leaves the caller's order alone.
void print_summary(const char* what, std::vector<float> ratios) {
    // Also protects the index below, where size() - 1 would wrap around for an empty list.
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    // Picks a ratio that occurs, rounding the position down, without interpolation. Of four sorted
    // ratios the median is at 0.5 x 3 = 1.5, so index 1, the lower of the middle two.
    const auto at = [&](double q) { return double(ratios[size_t(q * double(ratios.size() - 1))]); };
    std::printf("%s: %zu ratios; min %.2f, quartiles %.2f %.2f %.2f, max %.2f", what, ratios.size(),
                at(0.0), at(0.25), at(0.5), at(0.75), at(1.0));
    for (const auto& b : density_bounds()) {
        const auto out =
            std::count_if(ratios.begin(), ratios.end(), [&](float x) { return !within(b, x); });
        std::printf("; %td outside %s", out, b.program);
    }
    std::printf("\n");
}

// Gives at most one warning for each pair of program and character, however many frames are
// outside.
void warn_outside(const std::vector<Row>& rows) {
    for (const auto& b : density_bounds()) {
        for (const Row& r : rows) {
            std::vector<float> all = r.against;
            // The character's own ratio is added, so the list is never empty and the two iterators
            // can be read.
            all.push_back(r.ratio);
            const auto [lo, hi] = std::minmax_element(all.begin(), all.end());
            // The lowest ratio is reported if it is outside, otherwise the highest. With bounds of
            // 1 to 3, ratios 2 and 4 report 4, and ratios 0.5 and 4 report 0.5. If both ends are
            // within, so is everything between them.
            const float worst = !within(b, *lo) ? *lo : *hi;
            if (within(b, worst)) continue;
            std::fprintf(stderr,
                         "mksupport: warning: %s has %.2f points per sample, outside %s's "
                         "%.1f..%.1f: there its template cannot be accepted\n",
                         describe_char(r.c).c_str(), double(worst), b.program, double(b.lo),
                         double(b.hi));
        }
    }
}

// Places the support points of each template and measures their density. Points are appended, so
// the caller passes an empty list, and points[i] then belongs to rows[i].
std::vector<Row> place_points(const TemplateSet& t, const AgainstFrames& against,
                              const std::vector<double>& spacings,
                              std::vector<std::vector<GridPoint>>& points) {
    std::vector<Row> rows;
    for (size_t i = 0; i < t.chars.size(); ++i) {
        const SupportPlacement p = place_within_limit(t.layouts[i], spacings[i]);
        // An exact comparison is enough: it only asks whether the placement kept the spacing it
        // was given. The row records the spacing really used.
        if (p.spacing != spacings[i])
            std::fprintf(stderr, "mksupport: note: %s needed spacing %.2f to keep %d points\n",
                         describe_char(t.chars[i]).c_str(), p.spacing, kMaxSupport);
        // Stops the whole run rather than leaving the character out, which would shift the
        // templates after it against the list.
        if (!has_close_pair(p.points, kNeighbourReach))
            throw std::runtime_error(describe_char(t.chars[i]) +
                                     " has no two support points within 20 grid units; the "
                                     "programs cannot score such a template");
        const auto n = static_cast<int32_t>(p.points.size());
        rows.push_back(Row{t.chars[i],
                           p.spacing,
                           n,
                           t.own_samples[i],
                           points_per_sample(n, t.own_samples[i]),
                           {}});
        points.push_back(p.points);
    }
    // A second pass, as the rows must all exist before frames in file order can be sorted to them.
    // The ratios use the final number of points, after any widening of the spacing.
    for (const LabelledSamples& f : against.frames) {
        Row& r = rows[f.template_index];
        r.against.push_back(points_per_sample(r.points, f.samples));
    }
    return rows;
}

// Checks what the options leave open, before any file is read.
void check_numbers(const Settings& s) {
    // True when both are missing or both are given, and the message then tells the two cases
    // apart.
    if (s.font.empty() == s.examples.empty())
        throw std::invalid_argument(s.font.empty() ? "give a font or --examples"
                                                   : "give a font or --examples, not both");
    // Zero stands for calibration and passes. The range is written as a negated "inside" test so
    // that a NaN, for which each comparison is false, is refused as well.
    if (s.spacing != 0.0 && !(s.spacing >= 1.0 && s.spacing <= kNeighbourReach))
        throw std::invalid_argument("spacing " + number_text(s.spacing) + " is outside 1.." +
                                    number_text(kNeighbourReach));
    // The finite test is needed for infinity, which is greater than 0.
    if (!(s.ratio > 0.0 && std::isfinite(s.ratio)))
        throw std::invalid_argument("ratio " + number_text(s.ratio) + " is not positive");
    if (!(s.prune >= 0.0 && s.prune <= 10.0))
        throw std::invalid_argument("prune " + number_text(s.prune) + " is outside 0..10");
}

// No output over the font, an example or --against file (or its labels),
// or another output.
void refuse_clashes(const Settings& s) {
    std::vector<NamedPath> inputs = {{"font", s.font}};
    for (const std::string& e : s.examples) {
        inputs.push_back({"--examples", e});
        // Added for folders too, where the name simply matches no file that is read.
        inputs.push_back({"--examples", e + ".labels"});
    }
    for (const std::string& a : s.against) {
        inputs.push_back({"--against", a});
        inputs.push_back({"--against", a + ".labels"});
    }
    // The character list's path follows from -o and is not typed, so it could otherwise overwrite
    // an input unnoticed.
    const NamedPath outputs[] = {{"-o", s.output},
                                 {"character list", character_list_path(s.output)},
                                 {"--preview", s.preview}};
    refuse_output_clashes(inputs, outputs);
}

// Builds the templates, reads the given frames, settles the spacings, and only then places points.
// Each step needs the result before it. Files are written near the end, after the tables and
// warnings are out, so a template that is refused leaves earlier files untouched.
int run(const Settings& s) {
    check_numbers(s);
    refuse_clashes(s);
    const std::vector<char32_t> chars = checked_chars(s.chars);
    const FrameGeometry geo = parse_frame_size(s.frame);
    const FrameBox frame_box{geo.image_v, geo.image_h, s.frame_margin};
    const TemplateSet t = make_templates(s, chars, geo, frame_box);
    // Uses the list of the template set, since the indices stored for the frames must point into
    // its layouts.
    const AgainstFrames against = read_against(s.against, geo, t.chars);
    if (against.unlabelled > 0)
        std::printf("%zu given frames without ink or with a label outside the list are left out\n",
                    against.unlabelled);
    const std::vector<double> spacings = choose_spacing(s, t, against);

    std::vector<std::vector<GridPoint>> points;
    const std::vector<Row> rows = place_points(t, against, spacings, points);
    std::vector<uint8_t> file;
    // Records follow the template order, and the n-th line of the character list names the n-th
    // record.
    for (const auto& p : points) append_support_record(file, p);

    print_table(rows, !s.against.empty());
    // Kept apart so that the characters' own ratios do not blur the summary of the given frames,
    // which is skipped when there are none.
    std::vector<float> own, other;
    for (const Row& r : rows) {
        own.push_back(r.ratio);
        other.insert(other.end(), r.against.begin(), r.against.end());
    }
    print_summary("drawn at the frame size", own);
    print_summary("given frames", other);
    warn_outside(rows);
    if (!s.preview.empty()) {
        std::vector<TemplatePicture> pictures;
        // The pictures only point into the template set and the placed points, so both must stay
        // unchanged until the preview is drawn.
        for (size_t i = 0; i < t.chars.size(); ++i)
            pictures.push_back({&t.glyphs[i], &t.skeletons[i], &points[i]});
        write_file_atomically(s.preview, encode_png(template_preview(pictures)));
    }
    // The list goes first: if it cannot be written, the support file is not touched.
    write_character_list(character_list_path(s.output), t.chars);
    write_file_atomically(s.output, file);
    return 0;
}

}  // namespace
}  // namespace match

// The options and the run; main keeps any exception of the option set-up
// inside the tool's one handler too.
static int parse_and_run(int argc, char** argv) {
    // The options write into this object during the parse, so it has to outlive the app.
    match::Settings s;
    CLI::App app{
        "Makes a support file (character templates) from a TrueType or OpenType font.\n"
        "Each character is drawn into the 300 x 300 glyph grid at one scale for the whole list,\n"
        "thinned to a skeleton and reduced to support points spaced evenly along it. Unless\n"
        "--spacing is given, the spacing is chosen so that the median number of support points\n"
        "per sample is --ratio, over the --against frames or, without them, over the characters\n"
        "drawn at the frame size. Prints the points, samples and ratio of every character and\n"
        "warns where a ratio is outside a program's density bounds. Beside the support file\n"
        "SUPPORT it writes SUPPORT.chars, the character of each template, one a line.",
        "mksupport"};
    app.add_option("font", s.font, "Font file (TrueType or OpenType)");
    app.add_option("--examples", s.examples,
                   "Instead of a font: examples of the characters, frames files (with "
                   "FRAMES.labels) or folders of images named by their character (A.png, "
                   "A-2.png)");
    app.add_option("--example", s.example,
                   "Which example of each character becomes its template (1: the first; a "
                   "character with fewer gives its last)")
        ->capture_default_str()
        ->check(CLI::Range(1, 100000));
    app.add_option("-o,--output", s.output, "Support file to write (and OUTPUT.chars)")->required();
    app.add_option("--chars", s.chars, "Characters, in template order (UTF-8)")
        ->capture_default_str();
    app.add_option("--frame", s.frame,
                   "Size of the frames the templates are for, COLSxROWS (the programs' "
                   "image_h x image_v)")
        ->capture_default_str();
    app.add_option("--frame-margin", s.frame_margin,
                   "Blank pixels around a character drawn at the frame size (as mkframes "
                   "--margin)")
        ->capture_default_str()
        ->check(CLI::Range(0, 1000));
    app.add_option("--against", s.against,
                   "Frames files (with FRAMES.labels beside each) the templates are meant for");
    // No default is shown because the stored 0 only marks a calibrated spacing. The limits are
    // checked in check_numbers, which lets that 0 through.
    app.add_option("--spacing", s.spacing,
                   "Support point spacing in grid units, 1 to 20 "
                   "(default: calibrated)");
    app.add_option("--ratio", s.ratio, "Median support points per sample the calibration aims at")
        ->capture_default_str();
    app.add_option("--placement", s.placement,
                   "Glyphs in the grid: set (one scale, sizes relative to each other kept) or "
                   "each (every glyph fills the grid)")
        ->capture_default_str()
        ->check(CLI::IsMember({"set", "each"}));
    // The default depends on whether a font or examples are given, so the field stays empty and
    // the help text explains it.
    app.add_option("--calibrate", s.calibrate,
                   "Calibrated spacing: one for all characters, or each (one per character, "
                   "over its own frames); default each for a font, one for examples")
        ->check(CLI::IsMember({"one", "each"}));
    // The upper limit keeps the grid's margin free on both sides.
    app.add_option("--glyph-size", s.glyph_size,
                   "Grid units the glyphs are drawn in, centred in the grid")
        ->capture_default_str()
        ->check(CLI::Range(20, match::kGlyphGrid - 2 * match::kGridMargin));
    app.add_option("--prune", s.prune,
                   "Skeleton spurs shorter than this many stroke widths are removed (0 keeps "
                   "them)")
        ->capture_default_str();
    app.add_option("--preview", s.preview,
                   "Also write a PNG of the glyphs, skeletons and support points");
    app.set_version_flag("--version", std::string("mksupport ") + match::kVersion);
    // Leaves the function with an exit code on a wrong option, --help or --version, so nothing is
    // built in those cases.
    CLI11_PARSE(app, argc, argv);
    return match::run_tool("mksupport", [&] { return match::run(s); });
}

int main(int argc, char** argv) {
    return match::run_tool("mksupport", [&] { return parse_and_run(argc, argv); });
}
