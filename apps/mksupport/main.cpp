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
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "frames/frame_size.h"
#include "input/char_names.h"
#include "input/character_list.h"
#include "input/output_file.h"
#include "input/support_file_writer.h"
#include "platform/output_clash.h"
#include "platform/tool_main.h"
#include "state/capacities.h"
#include "state/version.h"
#include "templates/density_table.h"
#include "templates/point_spacing.h"
#include "templates/support_settings.h"
#include "templates/template_preview.h"
#include "templates/template_set.h"
#include "templates/template_sources.h"

namespace match::mksupport {
namespace {

// %g drops trailing zeros, so a limit of 20.0 reads as 20 in a message where std::to_string would
// give 20.000000.
std::string number_text(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Order matters here, as a character's place becomes its template's place, so the vector is
// returned as decoded and the set only finds repeats. Unlike in the texts given to mkframes, a
// blank is an error and is not skipped.
std::vector<char32_t> checked_chars(const std::string& text) {
    std::vector<char32_t> chars = decode_utf8(text);  // moved out at the end
    if (chars.empty()) throw std::invalid_argument("the character list is empty");
    std::set<char32_t> seen;
    for (char32_t c : chars) {
        if (is_blank(c))
            throw std::invalid_argument("the character list holds the blank " + describe_char(c));
        // insert gives false in second for a character already seen: in "ABA" the third one
        // throws.
        if (!seen.insert(c).second)
            throw std::invalid_argument("the character list holds " + describe_char(c) + " twice");
    }
    // A long list is only warned about and returned whole, so the support file may hold more
    // templates than the programs read.
    if (chars.size() > static_cast<size_t>(kMaxTemplates))
        std::fprintf(stderr, "mksupport: warning: %zu characters; the programs read at most %d\n",
                     chars.size(), kMaxTemplates);
    return chars;
}

// Covers what the options themselves do not check. The ranges are written as a negated test, so
// that a NaN, which fails every such comparison, is refused and not let through.
void check_numbers(const Settings& s) {
    if (s.font.empty() == s.examples.empty())
        throw std::invalid_argument(s.font.empty() ? "give a font or --examples"
                                                   : "give a font or --examples, not both");
    // 0 stands for a spacing to be calibrated and skips the range: with a reach of 20, 0 passes
    // while 0.5 and 20.5 are refused.
    if (s.spacing != 0.0 && !(s.spacing >= 1.0 && s.spacing <= kNeighbourReach))
        throw std::invalid_argument("spacing " + number_text(s.spacing) + " is outside 1.." +
                                    number_text(kNeighbourReach));
    // Infinity is greater than 0, so it needs a test of its own; for prune the upper bound already
    // stops it.
    if (!(s.ratio > 0.0 && std::isfinite(s.ratio)))
        throw std::invalid_argument("ratio " + number_text(s.ratio) + " is not positive");
    if (!(s.prune >= 0.0 && s.prune <= 10.0))
        throw std::invalid_argument("prune " + number_text(s.prune) + " is outside 0..10");
}

// No output over the font, an example or --against file (or its labels),
// or another output, and none that cannot be written: all checked before
// the templates are made.
void refuse_clashes(const Settings& s) {
    std::vector<NamedPath> inputs = {{"font", s.font}};
    for (const std::string& e : s.examples) {
        inputs.push_back({"--examples", e});
        // The labels beside a frames file belong to the input too, so they are guarded as well,
        // although no option names them.
        inputs.push_back({"--examples", e + ".labels"});
    }
    for (const std::string& a : s.against) {
        inputs.push_back({"--against", a});
        inputs.push_back({"--against", a + ".labels"});
    }
    // The character list has no option of its own; its path comes from that of the output, so it
    // could land on an input without the user having typed its name.
    const NamedPath outputs[] = {{"-o", s.output},
                                 {"character list", character_list_path(s.output)},
                                 {"--preview", s.preview}};
    refuse_output_clashes(inputs, outputs);
    refuse_unwritable_outputs(outputs);
}

// Templates are made first, then the given frames are read against their characters, then the
// spacing is chosen, and only then are points placed, since each step takes results of the ones
// before. Files are written at the end, so a failure before that point writes none.
int run(const Settings& s) {
    check_numbers(s);
    refuse_clashes(s);
    const std::vector<char32_t> chars = checked_chars(s.chars);
    const FrameGeometry geo = parse_frame_size(s.frame);
    const FrameBox frame_box{geo.image_v, geo.image_h, s.frame_margin};
    const TemplateSet t = make_templates(s, chars, geo, frame_box);
    // The labels are looked up in t.chars, the same list that is saved beside the support file, so
    // both agree on the order of the templates.
    const AgainstFrames against = read_against(s.against, geo, t.chars);
    if (against.unlabelled > 0)
        std::printf("%zu given frames without ink or with a label outside the list are left out\n",
                    against.unlabelled);
    const std::vector<double> spacings = choose_spacing(s, t, against);

    std::vector<std::vector<GridPoint>> points;
    // Gives back two things: the rows for the printed table and, through its last argument, the
    // points, where points[i] belongs to t.chars[i]. The preview relies on that match, and so does
    // the support file, whose record i goes with line i of the character list.
    const std::vector<Row> rows = place_points(t, against, spacings, points);
    std::vector<uint8_t> file;
    for (const auto& p : points) append_support_record(file, p);

    print_table(rows, !s.against.empty());
    std::vector<float> own, other;
    for (const Row& r : rows) {
        own.push_back(r.ratio);
        // The ratios of the given frames go into one pool, so a character with 30 of them weighs
        // thirty times as much in the summary as one with a single ratio; own holds one ratio per
        // character.
        other.insert(other.end(), r.against.begin(), r.against.end());
    }
    print_summary("drawn at the frame size", own);
    print_summary("given frames", other);
    warn_outside(rows);
    if (!s.preview.empty()) {
        // The pictures hold pointers into t and points, so neither may be changed or resized
        // before template_preview has returned.
        std::vector<TemplatePicture> pictures;
        for (size_t i = 0; i < t.chars.size(); ++i)
            pictures.push_back({&t.glyphs[i], &t.skeletons[i], &points[i]});
        write_file_atomically(s.preview, encode_png(template_preview(pictures)));
    }
    // The support file comes last: if the character list cannot be written, the exception leaves
    // before the support file is replaced.
    write_character_list(character_list_path(s.output), t.chars);
    write_file_atomically(s.output, file);
    return 0;
}

}  // namespace
}  // namespace match::mksupport

// The options and the run; main keeps any exception of the option set-up
// inside the tool's one handler too.
static int parse_and_run(int argc, char** argv) {
    match::mksupport::Settings s;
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
    // Not marked as required, because --examples can take its place; check_numbers makes sure that
    // exactly one of the two is given.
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
    // The range is tested in check_numbers and not here, as 0 has to be let through.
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
    // The default depends on where the glyphs come from, so the help text states it in words and
    // no single value is captured.
    app.add_option("--calibrate", s.calibrate,
                   "Calibrated spacing: one for all characters, or each (one per character, "
                   "over its own frames); default each for a font, one for examples")
        ->check(CLI::IsMember({"one", "each"}));
    // The margin is taken off on both sides: in the grid of 300 a margin of 10 would allow sizes
    // up to 280.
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
    CLI11_PARSE(app, argc, argv);
    return match::run_tool("mksupport", [&] { return match::mksupport::run(s); });
}

int main(int argc, char** argv) {
    return match::run_tool("mksupport", [&] { return parse_and_run(argc, argv); });
}
