// rank_features: the features of every template on every frame of a frames
// file, as a learned ranking sees them, for training one. Each frame with
// ink is recognised as the program does it with --seed=SEED (the same fits
// and energies, serially), and one line per template is written:
// frame index, template index, then the features in the order of the
// header line. Unlike the programs it takes more than 62 templates.
//
//   rank_features sqmatch|axmatch SUPPORT TEMPLATES FRAMES COLS ROWS SEARCH_RANGE SEED
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "input/frame_file.h"
#include "input/frame_file_writer.h"
#include "input/ink_extent.h"
#include "recognition/frame_recognition.h"
#include "recognition/ranking_features.h"
#include "state/variant.h"

namespace match {
namespace {

// The first three fields are filled by position in run, so their order must stay program, support,
// frames.
struct Arguments {
    std::string program, support, frames;
    int templates = 0, cols = 0, rows = 0, search_range = 0;
    uint32_t seed = 0;
};

// Rejects text without digits and text with anything after the number, so "40x" fails although
// strtol reads 40 from it. A number too big for long comes back clamped to the end of long's range
// and fails the bounds used here. Those bounds also make the cast to int lossless.
int whole(const char* text, const char* name, long lo, long hi) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < lo || v > hi)
        throw std::invalid_argument(std::string(name) + " " + text + " is outside " +
                                    std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
}

// unique_ptr calls its deleter only for a non-null pointer, so fclose never receives null.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File open_or_throw(const std::string& path) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) throw std::runtime_error("cannot open " + path);
    return f;
}

// Nine significant digits are enough to read back the same float.
void print_row(int64_t frame, int t, const FeatureRow& row) {
    std::printf("%lld %d", static_cast<long long>(frame), t);
    for (float v : row) std::printf(" %.9g", static_cast<double>(v));
    std::printf("\n");
}

// Variant picks both the sample extraction and the scoring, so the two must be given the same one.
template <class Variant>
void dump(const Arguments& a) {
    const File support = open_or_throw(a.support);
    std::vector<TemplateRecord> records = read_support_records(support.get(), a.templates);
    // The shapes are taken before records is moved into the library.
    std::vector<TemplateShape> shapes;
    for (const TemplateRecord& r : records) shapes.push_back(template_shape(r));
    const TemplateLibrary library(std::move(records));
    const FrameContext ctx{&library, static_cast<int16_t>(a.search_range), kItemWeight,
                           FitPath::fast};
    const FrameGeometry geo = frame_geometry(a.cols, a.rows);
    const File frames = open_or_throw(a.frames);
    // Measured once, before the loop has buffered any of the stream, and then shared by every
    // frame's facts.
    const InkExtent set = largest_ink_extent(::fileno(frames.get()), geo);
    std::vector<uint8_t> image(static_cast<size_t>(geo.frame_bytes()));
    auto ws = std::make_unique<FitWorkspace>();
    // One generator serves all frames and templates in turn, so changing the order of the loops or
    // skipping a fit can change later results.
    Lcg rng{a.seed};
    std::printf("frame template");
    for (std::string_view name : kFeatureNames) std::printf(" %.*s", int(name.size()), name.data());
    std::printf("\n");
    for (int64_t index = 0; read_img(frames.get(), image); ++index) {
        FrameSamples f;
        extract_samples<Variant>(FitPath::fast, geo, image, f);
        // A skipped frame still counts in index: if frame 1 of three is blank, the rows carry 0
        // and 2.
        if (f.pattern_no() == 0) continue;
        std::vector<TemplateOutcome> outcomes;
        for (int c = 0; c < library.size(); ++c) {
            TemplateScore s = score_template<Variant>(f, ctx, c, rng, *ws);
            // A stop ends the whole run. This frame has printed nothing yet, but rows of earlier
            // frames may already be out, so a reader must check the exit status.
            if (s.stop)
                throw std::runtime_error("frame " + std::to_string(index) + ": " + s.stop->message);
            outcomes.push_back(s.outcome);
        }
        // Needs the outcomes of all templates at once, which is why printing waits for the inner
        // loop to end.
        const auto rows = ranking_features(outcomes, shapes, frame_facts(f, geo, set));
        for (size_t t = 0; t < rows.size(); ++t) print_row(index, static_cast<int>(t), rows[t]);
    }
}

int run(int argc, char** argv) {
    if (argc != 9)
        throw std::invalid_argument(
            "usage: rank_features sqmatch|axmatch SUPPORT TEMPLATES FRAMES COLS ROWS "
            "SEARCH_RANGE SEED");
    Arguments a{argv[1], argv[2], argv[4]};
    a.templates = whole(argv[3], "TEMPLATES", 1, 4096);
    a.cols = whole(argv[5], "COLS", 1, 32767);
    a.rows = whole(argv[6], "ROWS", 1, 32767);
    // The upper bound keeps the later cast to int16_t from changing the value.
    a.search_range = whole(argv[7], "SEARCH_RANGE", 1, 32767);
    a.seed = static_cast<uint32_t>(std::strtoul(argv[8], nullptr, 10));
    if (a.program == "sqmatch") {
        dump<SingleScale>(a);
    } else if (a.program == "axmatch") {
        dump<PerAxis>(a);
    } else {
        throw std::invalid_argument("program " + a.program + " is neither sqmatch nor axmatch");
    }
    // Rows may still be buffered; flushing here turns a failure to write them into exit status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace
}  // namespace match

int main(int argc, char** argv) {
    try {
        return match::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rank_features: %s\n", e.what());
        return 1;
    }
}
