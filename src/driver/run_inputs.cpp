/*
 * Turns the positional arguments and options into one filled RunInputs, then lets later start-up
 * steps test output paths against it. The first problem met ends start-up as a thrown RunStop, so
 * the order of the steps decides which message a user with several mistakes sees. The ranker is
 * loaded only after the inputs, because it needs the support records, the frame geometry and the
 * open frame file. The path checks need only the names stored here.
 */
#include "driver/run_inputs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>

#include "driver/numeric_argument.h"
#include "driver/run_stop.h"
#include "input/character_list.h"
#include "input/ink_extent.h"
#include "input/line_layout.h"
#include "input/support_extent.h"
#include "platform/file_identity.h"
#include "state/capacities.h"
#include "state/messages.h"

namespace match {
namespace {

// Both bounds are inclusive and tested on the 64-bit value, before a caller narrows it: cast to 16
// bits first, 65537 would turn into 1 and could pass.
int64_t checked_argument(const char* name, const char* text, int64_t lo, int64_t hi) {
    const int64_t value = atol_value(text);
    if (value < lo || value > hi) {
        throw failure(msg::argument_out_of_range(name, value, lo, hi));
    }
    return value;
}

// fopen opens a folder for reading too; its reads then fail like an empty file.
std::FILE* open_file(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    struct stat st {};
    // The open descriptor is examined, not the path, so the answer concerns the very file that
    // will be read.
    if (f != nullptr && (::fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode))) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

// A read error is no end of the file: the records would all read as missing.
// A file that does run out early is run as it is, with a warning.
void check_support_read(const RunInputs& in) {
    // The stream's error flag lasts but errno does not, so nothing that may change errno belongs
    // between reading the records and this check.
    if (std::ferror(in.in_file.get()) != 0) {
        throw failure(msg::cannot_read_support(in.support_path, std::strerror(errno)));
    }
    const std::optional<int> held = support_records_held(in.in_file.get(), in.records);
    if (held && *held < in.AllCharNo) {
        std::fputs(msg::support_runs_short(in.support_path, *held, in.AllCharNo).c_str(), stderr);
    }
}

}  // namespace

// args is indexed like argv and must hold at least eight entries; args[6] is not used here. The
// returned RunInputs owns both open files, and a throw on the way closes whatever was already
// opened.
RunInputs open_inputs(const std::vector<const char*>& args, const Options& options,
                      int min_templates) {
    RunInputs in;
    in.support_path = args[1];
    in.image_path = args[3];
    if (options.ranker) in.model_path = *options.ranker;
    in.in_file.reset(open_file(args[1]));
    if (!in.in_file) throw failure(msg::cannot_open_support(in.support_path));

    in.char_num_arg = checked_argument("char_num", args[2], min_templates, kMaxTemplates);
    in.AllCharNo = static_cast<int16_t>(in.char_num_arg);
    in.records = read_support_records(in.in_file.get(), in.AllCharNo);
    check_support_read(in);

    // Without a given seed the clock's whole seconds serve, so two runs started within one second
    // share a seed. It is kept in the result so that the report can state it.
    in.seed = options.seed ? *options.seed : static_cast<uint32_t>(std::time(nullptr));

    in.image_h_arg = checked_argument("image_h", args[4], 1, kMaxDimension);
    in.image_v_arg = checked_argument("image_v", args[5], 1, kMaxDimension);
    in.geo.image_h = static_cast<int16_t>(in.image_h_arg);
    in.geo.image_v = static_cast<int16_t>(in.image_v_arg);
    const int64_t row_bytes = bytes_per_row(in.geo.image_h);
    const int64_t frame_bytes = row_bytes * in.geo.image_v;
    // Two sides that are each in range can still give too large a frame, so the product is checked
    // in 64 bits: 100 bytes a row and 50 rows make 5000.
    if (frame_bytes > kMaxFrameBytes) {
        throw failure(msg::frame_too_large(in.image_h_arg, in.image_v_arg, frame_bytes));
    }
    // image_w counts the bytes of a row, whereas image_h is the argument from which they are
    // derived.
    in.geo.image_w = static_cast<int16_t>(row_bytes);

    in.search_range_arg = checked_argument("search_range", args[7], 1, kMaxDimension);
    in.SearchFactor = static_cast<int16_t>(in.search_range_arg);

    try {
        // The buffer's size comes from geo, so all its fields must be set by now.
        in.source_image.assign(static_cast<size_t>(in.geo.frame_bytes()), 0);
    } catch (const std::bad_alloc&) {
        throw failure(msg::frame_buffer_memory());
    }
    in.img_file.reset(open_file(args[3]));
    if (!in.img_file) throw failure(msg::cannot_open_frames(in.image_path));
    return in;
}

FrameRanker load_ranker(const std::string& model_path, const char* program, const RunInputs& in) {
    FrameRanker ranker;
    try {
        ranker = load_frame_ranker(model_path, program, in.support_path, in.records);
    } catch (const std::runtime_error& e) {
        throw failure(msg::shown(e.what()) + "\n");
    }
    ranker.set = largest_ink_extent(::fileno(in.img_file.get()), in.geo);
    // Either side differing is enough for the warning, but only if the model reads features tied
    // to the frame size; the ranker is returned all the same.
    if (reads_frame_bound_features(ranker.model) &&
        (in.geo.image_h != kTrainedFrameCols || in.geo.image_v != kTrainedFrameRows)) {
        std::fputs(
            msg::model_for_another_frame_size(model_path, kTrainedFrameCols, kTrainedFrameRows,
                                              in.geo.image_h, in.geo.image_v)
                .c_str(),
            stderr);
        std::fflush(stderr);
    }
    return ranker;
}

std::vector<std::string> input_paths(const RunInputs& in) {
    std::vector<std::string> paths = {in.support_path, in.image_path,
                                      character_list_path(in.support_path),
                                      line_layout_path(in.image_path)};
    // An empty model path means no ranker was asked for, and is left out so that it is never
    // compared as a file.
    if (!in.model_path.empty()) paths.push_back(in.model_path);
    return paths;
}

void refuse_input_as_output(const RunInputs& in, const char* option, const std::string& path) {
    for (const std::string& input : input_paths(in)) {
        if (same_existing_file(path, input)) {
            throw failure(msg::output_names_input(option, path, input));
        }
    }
}

void refuse_same_output(const std::string& screen, const std::string& report) {
    refuse_same_output("--screen", screen, "--report", report);
}

void refuse_same_output(const char* option_a, const std::string& a, const char* option_b,
                        const std::string& b) {
    // Neither file need exist yet: the paths made whole count as well.
    if (names_one_file(a, b)) {
        throw failure(msg::outputs_alike(option_a, a, option_b, b));
    }
}

}  // namespace match
