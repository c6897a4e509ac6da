// The fast path and the threads change nothing: over random inputs every
// path and thread count gives the same report, standard output and exit
// status, byte for byte, and the report's frames are those of a plain serial
// loop over the reference functions, one generator drawn in order.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "driver/run_report.h"
#include "fast_path_runs.h"
#include "fitting/instruction_set.h"
#include "input/frame_file.h"
#include "input/sample_extraction.h"
#include "recognition/frame_recognition.h"
#include "state/variant.h"

namespace match {
namespace {

using namespace match::testing;

// The frame lines of a serial run (seed 11, as RunFiles runs), then the
// message of its stop, if any.
template <class Variant>
std::vector<std::string> serial_lines(const RunFiles& files) {
    // The reader gets files.char_num, which random_run may set up to two past the number of
    // records written, so a count beyond the end of the file is part of what is compared.
    std::FILE* sup = std::fopen(files.sup.c_str(), "rb");
    const TemplateLibrary library(read_support_records(sup, files.char_num));
    std::fclose(sup);
    // The context keeps a pointer to library, so library must outlive every recognise_frame call
    // below.
    const FrameContext ctx{&library, static_cast<int16_t>(files.search_range), kItemWeight,
                           FitPath::reference};
    const FrameGeometry geo{static_cast<int16_t>(files.side), static_cast<int16_t>(files.side),
                            static_cast<int16_t>(bytes_per_row(files.side))};
    std::vector<uint8_t> bytes(static_cast<size_t>(geo.frame_bytes()));
    std::FILE* img = std::fopen(files.img.c_str(), "rb");
    auto ws = std::make_unique<FitWorkspace>();
    Lcg rng{11};
    std::vector<std::string> lines;
    int32_t column = 0;
    // The frame number advances in the loop header, so the continue for a blank frame still counts
    // it, while column moves on only for a frame that is reported. With ink, no ink, ink, the
    // reported frames are 0 and 2 and their columns 0 and 1.
    for (int64_t frame = 0; read_img(img, bytes); ++frame) {
        FrameSamples f;
        generate_pattern<Variant>(geo, bytes, f);
        if (f.pattern_no() == 0) continue;
        // The samples are moved into the plan, so f must not be read after this line. The jump
        // then carries the generator past this plan's draws before recognition starts, so the next
        // inked frame's place in the sequence does not depend on how this one ends.
        const FramePlan plan = plan_frame<Variant>(frame, std::move(f), library.records(), rng);
        rng.jump(plan.draws());
        FrameRecognition r = recognise_frame<Variant>(plan, ctx, *ws);
        // A stop adds its message in place of a frame line and ends the loop. program_lines
        // likewise puts a failed run's output last, so the two lists can be compared directly.
        if (r.stop) {
            lines.push_back(r.stop->message);
            break;
        }
        r.outcome.frame = frame;
        r.outcome.column = column++;
        lines.push_back(frame_line(r.outcome));
    }
    std::fclose(img);
    return lines;
}

// The report's frame lines, then standard output when the run failed.
std::vector<std::string> program_lines(const RunResult& r) {
    std::vector<std::string> lines;
    // Each pass takes the text up to the next newline. For "a\nb\n" the lines start at 0 and 2,
    // and the search from 4 finds nothing and ends the loop; text without a closing newline would
    // be left out.
    for (size_t at = 0, end; (end = r.report.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = r.report.substr(at, end - at);
        // rfind with position 0 can match only at the start of the line, so this is a prefix test
        // that passes over other records, such as the end record.
        if (line.rfind("{\"frame\":", 0) == 0) lines.push_back(line);
    }
    if (r.status != 0) lines.push_back(r.out);
    return lines;
}

// Ties the single-threaded reference run to the serial loop first, then holds the other runs to
// that run's whole result: status, output and report.
template <class Variant>
void expect_every_way_alike(const RunFiles& files, uint32_t seed, int& fitted_runs) {
    const char* program = Variant::kProgram;
    const RunResult reference = files.run(program, {"--batch", "--path=reference", "--threads=1"});
    EXPECT_EQ(program_lines(reference), serial_lines<Variant>(files))
        << program << " seed " << seed;
    if (reference.report.find("\"accepted\":true") != std::string::npos) ++fitted_runs;
    // The reference path with one thread is run again here, which also shows that a repeated run
    // gives the same result.
    for (const char* path : {"--path=reference", "--path=fast"}) {
        for (const char* threads : {"--threads=1", "--threads=2", "--threads=7"}) {
            EXPECT_EQ(files.run(program, {"--batch", path, threads}), reference)
                << program << " seed " << seed << " " << path << " " << threads;
        }
    }
}

TEST(FastPathEquality, RandomRunsGiveTheSerialReferenceReportAtEveryThreadCount) {
    int fitted_runs = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        const RunFiles files = random_run(seed);
        expect_every_way_alike<SingleScale>(files, seed, fitted_runs);
        expect_every_way_alike<PerAxis>(files, seed, fitted_runs);
    }
    // Six seeds with two programs give at most 12 counted runs, as only the reference run of each
    // pair is counted.
    EXPECT_GE(fitted_runs, 8) << "too few runs fit any template to test the fits";
}

TEST(FastPathEquality, EveryInstructionSetGivesTheReferenceReportAtEveryThreadCount) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        const RunFiles files = random_run(seed);
        for (const char* program : {"sqmatch", "axmatch"}) {
            const RunResult reference =
                files.run(program, {"--batch", "--path=reference", "--threads=1"});
            for (const InstructionSet isa : kInstructionSets) {
                // Sets this processor cannot run are skipped, so what is covered depends on the
                // machine.
                if (!processor_runs(isa)) continue;
                for (const char* threads : {"--threads=1", "--threads=2", "--threads=7"}) {
                    EXPECT_EQ(files.run(program, {"--batch", threads}, {},
                                        std::string(instruction_set_name(isa))),
                              reference)
                        << program << " seed " << seed << " " << instruction_set_name(isa) << " "
                        << threads;
                }
            }
        }
    }
}

TEST(FastPathEquality, AnInstructionSetThatCannotBeHonouredIsRefused) {
    const RunFiles files = random_run(1);
    const RunResult r = files.run("sqmatch", {"--batch"}, {}, "avx1024");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("MATCH_ISA=avx1024 is not an instruction set"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.report, "");
}

TEST(FastPathEquality, KeyAfterEveryFrameEndsWhereTheSerialRunEnds) {
    // axmatch reads a key after every frame; Escape after the third ends the run.
    for (uint32_t seed = 20; seed <= 22; ++seed) {
        const RunFiles files = random_run(seed);
        const RunResult reference =
            files.run("axmatch", {"--path=reference", "--threads=1"}, "ab\x1b");
        for (const char* threads : {"--threads=2", "--threads=7"}) {
            EXPECT_EQ(files.run("axmatch", {"--path=fast", threads}, "ab\x1b"), reference)
                << "seed " << seed << " " << threads;
        }
    }
}

}  // namespace
}  // namespace match
