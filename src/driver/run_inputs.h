// Start-up: the numeric arguments checked in their order, the support
// records and the open frame file. Any refusal is a RunStop with its line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "driver/options.h"
#include "input/support_file.h"
#include "recognition/frame_ranker.h"
#include "state/frame_record.h"

namespace match {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct RunInputs {
    std::string support_path, image_path;
    std::string model_path;  // --ranker's model; empty without one
    File in_file, img_file;
    std::vector<TemplateRecord> records;
    int16_t AllCharNo = 0;
    int16_t SearchFactor = 0;
    FrameGeometry geo;
    std::vector<uint8_t> source_image;  // the frame buffer, image_w x image_v bytes
    uint32_t seed = 0;
    // Raw argument values, for the report.
    int64_t char_num_arg = 0, image_h_arg = 0, image_v_arg = 0, search_range_arg = 0;
};

// Start-up steps 3 to 9 (support file, char_num, seed, frame size,
// search_range, frame file). min_templates is the variant's candidate count.
RunInputs open_inputs(const std::vector<const char*>& args, const Options& options,
                      int min_templates);

// The learned ranking of --ranker for the run's templates, with the largest
// ink extents of the run's frames; refusals are RunStops with their line. A
// model bound to another frame size than the run's is named in a warning.
FrameRanker load_ranker(const std::string& model_path, const char* program, const RunInputs& in);

// Every file the run may read, as named: the support file, the frames file,
// the files beside them (the character list SUPPORT.chars and the line
// layout FRAMES.lines) and the --ranker model.
std::vector<std::string> input_paths(const RunInputs& in);

// Refuses an output path that names one of the input files (input_paths).
void refuse_input_as_output(const RunInputs& in, const char* option, const std::string& path);

// Refuses --screen and --report naming one file.
void refuse_same_output(const std::string& screen, const std::string& report);
// The same for any two outputs, named by their options.
void refuse_same_output(const char* option_a, const std::string& a, const char* option_b,
                        const std::string& b);

}  // namespace match
