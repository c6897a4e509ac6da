// showframes: a frames file becomes a PNG contact sheet, the frames in a
// grid, each under its index.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "frames/contact_sheet.h"
#include "frames/frame_bitmaps.h"
#include "frames/frame_size.h"
#include "input/output_file.h"
#include "platform/output_clash.h"
#include "platform/tool_main.h"
#include "state/version.h"

namespace match {
namespace {

// Parses the command line into one Settings, works out which frames of the file are wanted, and
// writes them as a single PNG. Control passes from main through parse_and_run to run. The sheet's
// size is first computed from the frame counts alone, so a request that is too large stops before
// the frames are read. It is computed again from the frames actually read, for the closing
// message.
constexpr int64_t kMaxSheetSide = 32767;

struct Settings {
    std::string input, output, frame = "64x64";
    SheetLayout layout;
    // A negative count stands for all frames from first to the end of the file.
    int64_t first = 0, count = -1;
};

// Needs shown to be at least 1, as the last index is first + shown - 1: 5 frames from index 10 end
// at 14. A side of exactly 32767 pixels still passes.
void check_sheet(const Settings& s, const FrameGeometry& geo, int64_t shown) {
    const auto [rows, cols] =
        sheet_size(shown, geo.image_v, geo.image_h, s.first + shown - 1, s.layout);
    if (rows > kMaxSheetSide || cols > kMaxSheetSide)
        throw std::runtime_error("a sheet of " + std::to_string(shown) + " frames is " +
                                 std::to_string(cols) + " x " + std::to_string(rows) +
                                 " pixels, more than " + std::to_string(kMaxSheetSide) +
                                 " on a side; show fewer with --first and --count");
}

int run(const Settings& s) {
    const NamedPath inputs[] = {{"frames file", s.input}};
    const NamedPath outputs[] = {{"-o", s.output}};
    refuse_output_clashes(inputs, outputs);
    refuse_unwritable_outputs(outputs);
    const FrameGeometry geo = parse_frame_size(s.frame);
    // Checked before the subtraction below, where a first of -2 in a file of 10 frames would ask
    // for 12.
    if (s.first < 0)
        throw std::invalid_argument("--first " + std::to_string(s.first) + " is negative");
    const int64_t in_file = count_frames(s.input, geo);
    // A count past the end is cut to what is left: with 10 frames, first 7 and count 5, 3 are
    // shown. A first past the end leaves a negative rest, which becomes 0, skips the size check
    // and ends in the refusal of an empty result.
    const int64_t shown = std::max<int64_t>(
        0, s.count < 0 ? in_file - s.first : std::min(s.count, in_file - s.first));
    if (shown > 0) check_sheet(s, geo, shown);
    const std::vector<Bitmap> frames = read_frames(s.input, geo, FrameRange{s.first, shown});
    if (frames.empty())
        throw std::runtime_error("frames file " + s.input + " holds no complete frame of " +
                                 std::to_string(geo.image_h) + " x " + std::to_string(geo.image_v) +
                                 " (" + std::to_string(geo.frame_bytes()) + " bytes) from index " +
                                 std::to_string(s.first));
    const int64_t last = s.first + int64_t(frames.size()) - 1;
    const auto [rows, cols] =
        sheet_size(int64_t(frames.size()), geo.image_v, geo.image_h, last, s.layout);
    write_file_atomically(s.output, encode_png(contact_sheet(frames, s.first, s.layout)));
    std::printf("frames %lld to %lld on a sheet of %lld x %lld pixels in %s\n",
                static_cast<long long>(s.first), static_cast<long long>(last),
                static_cast<long long>(cols), static_cast<long long>(rows), s.output.c_str());
    return 0;
}

}  // namespace
}  // namespace match

// The options and the run; main keeps any exception of the option set-up
// inside the tool's one handler too.
static int parse_and_run(int argc, char** argv) {
    // The options are bound to s by reference, so it must outlive the parse.
    match::Settings s;
    CLI::App app{
        "Draws the frames of a frames file as a PNG contact sheet, each frame under its "
        "index (from 0).",
        "showframes"};
    app.add_option("frames", s.input, "Frames file")->required();
    app.add_option("-o,--output", s.output, "PNG file to write")->required();
    app.add_option("--frame", s.frame, "Frame size COLSxROWS (the programs' image_h x image_v)")
        ->capture_default_str();
    app.add_option("--columns", s.layout.columns, "Frames per row of the sheet")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000));
    app.add_option("--zoom", s.layout.zoom, "Sheet pixels per frame pixel")
        ->capture_default_str()
        ->check(CLI::Range(1, 32));
    app.add_option("--first", s.first, "Index of the first frame shown")->capture_default_str();
    app.add_option("--count", s.count, "Number of frames shown (default: all from --first)");
    app.set_version_flag("--version", std::string("showframes ") + match::kVersion);
    // The macro returns from this function on a bad option, and also after --help or --version, so
    // run does not start then.
    CLI11_PARSE(app, argc, argv);
    return match::run_tool("showframes", [&] { return match::run(s); });
}

int main(int argc, char** argv) {
    return match::run_tool("showframes", [&] { return parse_and_run(argc, argv); });
}
