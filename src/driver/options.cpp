/*
 * Turns the command line into options, positional words and at most one refusal. Options come
 * first and are parsed one by one until a word that is not an option; all later words are
 * positional. The first bad option ends the parse at once, so the environment's kernel choice is
 * examined only when every option was accepted. Refusals are returned as values, and the caller
 * must look for one before using the options.
 */
#include "driver/options.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fitting/instruction_set.h"
#include "state/messages.h"

namespace match {
namespace {

// A whole unsigned number, every character a digit.
template <class T>
bool parse_unsigned(std::string_view text, T& out) {
    // An empty item is refused here, which also catches a doubled or trailing comma in a weight
    // list.
    if (text.empty()) return false;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Both tests are needed: 12x converts without error but stops before the end, and a number too
    // large for T reaches the end with an error. A sign is not accepted.
    return ec == std::errc{} && ptr == end;
}

// A refusal of the command line, its line naming the program.
RunStop refusal(std::string_view program, const std::string& why) {
    return failure(msg::refused_command_line(program, why));
}

// Reads a comma-separated list that must fill every weight. The result is built in w and copied to
// o only after all checks pass, so a refused list leaves the options as they were.
std::optional<RunStop> parse_weights(std::string_view program, std::string_view text, Options& o) {
    ItemWeights w{};
    size_t count = 0;
    int sum = 0;
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        unsigned value = 0;
        // The count is tested first, so a surplus item is refused before it could be written past
        // the end of w.
        if (count == w.size() || !parse_unsigned(item, value) || value > kMaxWeightSum) {
            return refusal(program, msg::weights_out_of_range());
        }
        w[count++] = static_cast<int16_t>(value);
        sum += static_cast<int>(value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // Reached only when the list ran out; a short list is caught here.
    if (count != w.size()) return refusal(program, msg::weights_count(count));
    if (sum == 0) return refusal(program, msg::weights_all_zero());
    if (sum > kMaxWeightSum) return refusal(program, msg::weights_sum(sum, kMaxWeightSum));
    o.weights = w;
    o.weights_given = true;
    return std::nullopt;
}

// Handles one word, either a bare flag or name=value. A repeated option overwrites the earlier
// value, so the last one wins.
std::optional<RunStop> parse_option(std::string_view program, std::string_view word, Options& o) {
    // Only the first equals sign splits the word: --report=a=b names the file a=b. With --report=
    // there is a value, but an empty one, which is refused further down.
    const size_t eq = word.find('=');
    const std::string_view name = word.substr(0, eq);
    const bool has_value = eq != std::string_view::npos;
    const std::string_view value = has_value ? word.substr(eq + 1) : std::string_view{};
    const auto bad = [&](const char* expected) {
        return refusal(program, msg::invalid_option_value(name, value, expected));
    };
    if (name == "--batch" || name == "--help" || name == "--version") {
        if (has_value) return refusal(program, msg::option_takes_no_value(name));
        if (name == "--batch")
            o.batch = true;
        else if (name == "--help")
            o.help = true;
        else
            o.version = true;
        return std::nullopt;
    }
    if (!has_value) {
        // Names the options that need a value, so a bare one gets that message instead of being
        // called unknown. A new option with a value belongs both here and in the chain below.
        if (name == "--seed" || name == "--report" || name == "--screen" || name == "--display" ||
            name == "--threads" || name == "--weights" || name == "--path" ||
            name == "--report-detail" || name == "--text" || name == "--ranker") {
            return refusal(program, msg::option_needs_value(name));
        }
        return refusal(program, msg::unknown_option(word));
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
        // The three file options share one check; the reference picks which field receives the
        // path.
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
        // The range is tested while the number is still unsigned, so the cast to int below cannot
        // change it.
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
        return parse_weights(program, value, o);
    } else {
        return refusal(program, msg::unknown_option(name));
    }
    return std::nullopt;
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
    ParsedCommandLine out;
    // The program name is always element 0, empty when argc is 0, so the refusals below can use
    // it.
    out.positional.push_back(argc > 0 ? argv[0] : "");
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--") {
            ++i;
            break;
        }
        // A single-dash word such as -5 ends the options and becomes positional.
        if (word.size() < 3 || word.substr(0, 2) != "--") break;
        out.refusal = parse_option(out.positional[0], word, out.options);
        if (out.refusal) return out;
    }
    // No word is examined from here on, so --batch after a positional word is kept as plain text.
    for (; i < argc; ++i) out.positional.push_back(argv[i]);
    // The environment's choice of the fit's kernel is refused here, with the options.
    if (auto why = choose_instruction_set(std::getenv("MATCH_ISA")).refusal)
        out.refusal = refusal(out.positional[0], *why);
    return out;
}

}  // namespace match
