// The command line: any words (split at zero bytes) through the option
// parser, the numeric argument reader and the start-up checks over real
// input files. Each refusal is one message ending in a line end with status
// 255; each accepted start-up keeps every value within its limits.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/numeric_argument.h"
#include "driver/options.h"
#include "driver/run_inputs.h"
#include "driver/run_stop.h"
#include "fuzz_input.h"
#include "state/capacities.h"

namespace match::fuzz {
namespace {

std::string support_path, image_path;

void write_bytes(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    require(f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    std::fclose(f);
}

// strtoll saturates to LLONG_MIN where ours stops at -LLONG_MAX.
void check_numeric(const char* word) {
    errno = 0;
    long long expected = std::strtoll(word, nullptr, 10);
    if (expected == LLONG_MIN) expected = -LLONG_MAX;
    require(atol_value(word) == expected);
}

void check_options(const ParsedCommandLine& cl, int argc, const char* const* argv) {
    // One line, unless it quotes a word that holds a line end.
    bool words_have_line_ends = false;
    for (int i = 0; i < argc; ++i) words_have_line_ends |= std::strchr(argv[i], '\n') != nullptr;
    if (cl.refusal) {
        const std::string& line = cl.refusal->message;
        require(!line.empty() && line.back() == '\n');
        require(words_have_line_ends || line.find('\n') == line.size() - 1);
    }
    require(!cl.positional.empty() && cl.positional[0] == argv[0]);
    if (cl.refusal) return;
    // The positionals are the tail of the words, in order.
    const size_t first = static_cast<size_t>(argc) - (cl.positional.size() - 1);
    for (size_t i = 1; i < cl.positional.size(); ++i) {
        require(cl.positional[i] == argv[first + i - 1]);
    }
    const Options& o = cl.options;
    require(o.threads == 0 || (o.threads >= 1 && o.threads <= 1024));
    int sum = 0;
    for (const int16_t w : o.weights) {
        require(w >= 0);
        sum += w;
    }
    require(sum >= 1 && sum <= kMaxWeightSum);
    require(!o.report || !o.report->empty());
    require(!o.screen || !o.screen->empty());
}

void check_start_up(std::vector<const char*> args, const Options& options, int min_templates) {
    args[1] = support_path.c_str();
    args[3] = image_path.c_str();
    try {
        const RunInputs in = open_inputs(args, options, min_templates);
        require(in.AllCharNo >= min_templates && in.AllCharNo <= kMaxTemplates);
        require(static_cast<int>(in.records.size()) == in.AllCharNo);
        require(in.SearchFactor >= 1);
        require(in.geo.image_h >= 1 && in.geo.image_v >= 1);
        require(in.geo.frame_bytes() <= kMaxFrameBytes);
        require(in.source_image.size() == static_cast<size_t>(in.geo.frame_bytes()));
        require(in.geo.image_w * 8 >= in.geo.image_h && in.geo.image_w * 8 < in.geo.image_h + 8);
        if (options.report) {
            try {
                refuse_input_as_output(in, "--report", *options.report);
            } catch (const RunStop& s) {
                require(s.status == 255 && s.message.back() == '\n');
            }
        }
    } catch (const RunStop& s) {
        require(s.status == 255 && s.end == RunEnd::error);
        require(!s.message.empty() && s.message.back() == '\n');
    }
}

}  // namespace
}  // namespace match::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace match::fuzz;
    char dir[] = "/tmp/match-fuzz-XXXXXX";
    require(mkdtemp(dir) != nullptr);
    support_path = std::string(dir) + "/t.sup";
    image_path = std::string(dir) + "/f.img";
    // Two records of four points, and one small frame.
    const std::string rec("\4\0\0\0\0\0\0\0\12\0\12\0\0\0\12\0\12\0", 18);
    write_bytes(support_path, rec + rec);
    write_bytes(image_path, std::string(32, '\xff'));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace match;
    using namespace match::fuzz;
    // Words split at zero bytes, the program name first.
    std::vector<std::string> words{"prog"};
    words.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    if (words.size() > 64) return -1;
    std::vector<const char*> argv;
    argv.reserve(words.size());
    for (const std::string& w : words) argv.push_back(w.c_str());
    const int argc = static_cast<int>(argv.size());

    for (const char* w : argv) check_numeric(w);
    const ParsedCommandLine cl = parse_command_line(argc, argv.data());
    check_options(cl, argc, argv.data());
    if (cl.refusal || cl.positional.size() != 8) return 0;
    check_start_up(cl.positional, cl.options, 3);
    check_start_up(cl.positional, cl.options, 2);
    return 0;
}
