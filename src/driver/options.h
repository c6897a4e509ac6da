// Options of both programs: --name=value words before the first positional
// argument, removed before the argument count is checked, so the seven
// positional arguments keep their places. MATCH_ISA in the environment
// forces the fast fit's instruction set (see fitting/instruction_set.h); a
// value this processor cannot honour is refused like a bad option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/report_detail.h"
#include "platform/graphics.h"
#include "recognition/fit_path.h"
#include "state/rank_tables.h"
#include "state/stop.h"

namespace match {

struct Options {
    bool batch = false;
    bool help = false;
    bool version = false;
    std::optional<uint32_t> seed;       // the clock when absent
    std::optional<std::string> report;  // "-" is standard output
    std::optional<std::string> screen;
    ReportDetail report_detail = ReportDetail::full;
    std::optional<std::string> text;  // "-" is standard output
    DisplayBackend display = DisplayBackend::automatic;
    int threads = 0;  // 0: the hardware's threads
    FitPath path = FitPath::fast;
    ItemWeights weights = kItemWeight;
    bool weights_given = false;
    std::optional<std::string> ranker;  // a ranking model file
};

struct ParsedCommandLine {
    Options options;
    std::vector<const char*> positional;  // program name first
    std::optional<RunStop> refusal;       // its line names the program
};

ParsedCommandLine parse_command_line(int argc, const char* const* argv);

// The largest weight sum for which every place sum of 62 templates stays
// below the candidate search's starting value of 10000.
inline constexpr int kMaxWeightSum = 163;

}  // namespace match
