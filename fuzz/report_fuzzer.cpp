// The run report's lines from fuzzed text and numbers: whatever bytes the
// paths and messages hold and whatever bits the energies have, every line is
// one line of valid JSON; valid UTF-8 comes back as it went in, and every
// finite float reads back as the same 32-bit value (others as null).
#include <bit>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "driver/run_report.h"
#include "fuzz_input.h"

namespace match::fuzz {
namespace {

// Fills a run, a frame and an end record from one cursor, turns each into its report line and
// parses that line back at once. parsed checks the line as a whole, then check_string and
// check_float compare single values with what was put in. Each draw moves the shared cursor, so
// the order of the draws decides which bytes reach which field.
std::string text(ByteCursor& in) {
    // The first byte is the length, so a text has at most 255 bytes, and fewer when the input runs
    // out.
    const auto bytes = in.take(in.byte());
    return {bytes.begin(), bytes.end()};
}

float any_float(ByteCursor& in) {
    return std::bit_cast<float>(uint32_t{in.word()} | (uint32_t{in.word()} << 16));
}

bool valid_utf8(const std::string& s) {
    try {
        (void)nlohmann::json(s).dump();  // throws on invalid UTF-8
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

nlohmann::json parsed(const std::string& line) {
    // JSON allows a newline between tokens, so accept alone would let a line broken in two pass.
    require(line.find('\n') == std::string::npos);
    require(nlohmann::json::accept(line));
    return nlohmann::json::parse(line);
}

void check_string(const nlohmann::json& value, const std::string& original) {
    require(value.is_string());
    // For text that is not valid UTF-8 only the type is checked, since it cannot come back
    // unchanged.
    if (valid_utf8(original)) require(value.get<std::string>() == original);
}

void check_float(const nlohmann::json& value, float original) {
    if (!std::isfinite(original)) {
        require(value.is_null());
        return;
    }
    // A whole number has to keep a fraction or exponent: 2.0 passes, but a bare 2 parses as an
    // integer and fails.
    require(value.is_number_float());
    const auto back = static_cast<float>(value.get<double>());
    // Compared as bits, so -0.0f has to keep its sign.
    require(std::bit_cast<uint32_t>(back) == std::bit_cast<uint32_t>(original));
}

}  // namespace
}  // namespace match::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace match;
    using namespace match::fuzz;
    ByteCursor in(data, size);

    RunDescription run;
    run.program = text(in);
    run.support = text(in);
    run.image = text(in);
    run.seed = in.word();
    run.char_num = static_cast<int16_t>(in.word());
    const nlohmann::json r = parsed(run_line(run)).at("run");
    check_string(r.at("program"), run.program);
    check_string(r.at("support"), run.support);
    check_string(r.at("image"), run.image);

    FrameOutcome frame;
    frame.frame = in.word();
    frame.center[0] = any_float(in);
    frame.center[1] = any_float(in);
    // Up to 7 templates; 0 tests the empty list.
    const int templates = in.byte() % 8;
    for (int t = 0; t < templates; ++t) {
        TemplateOutcome o;
        o.index = static_cast<int16_t>(t);
        o.points = static_cast<int16_t>(in.word());
        o.accepted = (in.byte() & 1) != 0;
        // Filled for templates that are not accepted too, as the loop below expects every energy
        // in the line either way.
        for (float& e : o.energy) e = any_float(in);
        frame.templates.push_back(o);
        frame.total_rank.push_back(static_cast<int16_t>(in.word()));
    }
    const nlohmann::json f = parsed(frame_line(frame));
    check_float(f.at("center").at(0), frame.center[0]);
    check_float(f.at("center").at(1), frame.center[1]);
    require(f.at("templates").size() == frame.templates.size());
    for (size_t t = 0; t < frame.templates.size(); ++t) {
        const nlohmann::json& energy = f.at("templates").at(t).at("energy");
        for (size_t k = 0; k < kCriteria; ++k)
            check_float(energy.at(k), frame.templates[t].energy[k]);
    }

    // Drawn before the call, because the order in which arguments are evaluated is not fixed.
    const std::string message = text(in);
    const nlohmann::json e = parsed(end_line(RunEnd::error, in.word(), message));
    check_string(e.at("message"), message);
    return 0;
}
