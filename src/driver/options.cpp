#include "driver/options.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fitting/instruction_set.h"

namespace match {
namespace {

// A whole unsigned number, every character a digit.
template <class T>
bool parse_unsigned(std::string_view text, T& out) {
    if (text.empty()) return false;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

std::string parse_weights(std::string_view text, Options& o) {
    ItemWeights w{};
    size_t count = 0;
    int sum = 0;
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        unsigned value = 0;
        if (count == w.size() || !parse_unsigned(item, value) || value > kMaxWeightSum) {
            return "--weights needs nine whole numbers from 0 to 163, separated by commas";
        }
        w[count++] = static_cast<int16_t>(value);
        sum += static_cast<int>(value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (count != w.size())
        return "--weights needs nine whole numbers, got " + std::to_string(count);
    if (sum == 0) return "--weights: at least one weight must be above 0";
    if (sum > kMaxWeightSum) {
        return "--weights: the weights sum to " + std::to_string(sum) + "; the limit is " +
               std::to_string(kMaxWeightSum);
    }
    o.weights = w;
    o.weights_given = true;
    return {};
}

std::string parse_option(std::string_view word, Options& o) {
    const size_t eq = word.find('=');
    const std::string_view name = word.substr(0, eq);
    const bool has_value = eq != std::string_view::npos;
    const std::string_view value = has_value ? word.substr(eq + 1) : std::string_view{};
    const auto bad = [&](const char* expected) {
        return "invalid value '" + std::string(value) + "' for " + std::string(name) +
               " (expected " + expected + ")";
    };
    if (name == "--batch" || name == "--help" || name == "--version") {
        if (has_value) return std::string(name) + " takes no value";
        if (name == "--batch")
            o.batch = true;
        else if (name == "--help")
            o.help = true;
        else
            o.version = true;
        return {};
    }
    if (!has_value) {
        if (name == "--seed" || name == "--report" || name == "--screen" || name == "--display" ||
            name == "--threads" || name == "--weights" || name == "--path" ||
            name == "--report-detail" || name == "--text" || name == "--ranker") {
            return std::string(name) + " needs a value: " + std::string(name) + "=...";
        }
        return "unknown option " + std::string(word);
    }
    if (name == "--seed") {
        uint32_t seed = 0;
        if (!parse_unsigned(value, seed)) return bad("a whole number from 0 to 4294967295");
        o.seed = seed;
    } else if (name == "--ranker") {
        if (value.empty()) return bad("a ranking model file");
        o.ranker = std::string(value);
    } else if (name == "--report" || name == "--screen" || name == "--text") {
        if (value.empty()) return bad("a file path");
        std::optional<std::string>& path = name == "--report"   ? o.report
                                           : name == "--screen" ? o.screen
                                                                : o.text;
        path = std::string(value);
    } else if (name == "--display") {
        if (value == "auto")
            o.display = DisplayBackend::automatic;
        else if (value == "window")
            o.display = DisplayBackend::window;
        else if (value == "none")
            o.display = DisplayBackend::none;
        else
            return bad("auto, window or none");
    } else if (name == "--threads") {
        unsigned threads = 0;
        if (!parse_unsigned(value, threads) || threads < 1 || threads > 1024) {
            return bad("a whole number from 1 to 1024");
        }
        o.threads = static_cast<int>(threads);
    } else if (name == "--path") {
        if (value == "fast")
            o.path = FitPath::fast;
        else if (value == "reference")
            o.path = FitPath::reference;
        else
            return bad("fast or reference");
    } else if (name == "--report-detail") {
        if (value == "full")
            o.report_detail = ReportDetail::full;
        else if (value == "candidates")
            o.report_detail = ReportDetail::candidates;
        else
            return bad("full or candidates");
    } else if (name == "--weights") {
        return parse_weights(value, o);
    } else {
        return "unknown option " + std::string(name);
    }
    return {};
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
    ParsedCommandLine out;
    out.positional.push_back(argc > 0 ? argv[0] : "");
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--") {
            ++i;
            break;
        }
        if (word.size() < 3 || word.substr(0, 2) != "--") break;
        out.error = parse_option(word, out.options);
        if (!out.error.empty()) return out;
    }
    for (; i < argc; ++i) out.positional.push_back(argv[i]);
    // The environment's choice of the fit's kernel is refused here, with the options.
    out.error = choose_instruction_set(std::getenv("MATCH_ISA")).error;
    return out;
}

}  // namespace match
