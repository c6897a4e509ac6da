/*
 * Prints the placed templates' figures and checks them against both programs' density bounds. The
 * table and the summary go to standard output, the warnings to standard error. All three take
 * their verdict from the same bounds and the same inclusive test, so a row noted as outside also
 * gets a warning.
 */
#include "templates/density_table.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "input/char_names.h"
#include "templates/density_check.h"

namespace match::mksupport {
namespace {

std::string note_for(const Row& r) {
    std::string note;
    for (const auto& b : density_bounds()) {
        // One ratio outside is enough, be it the row's own or one against a given frame, and the
        // program is then named once.
        const bool out = !within(b, r.ratio) || std::any_of(r.against.begin(), r.against.end(),
                                                            [&](float x) { return !within(b, x); });
        if (out) note += std::string("  outside ") + b.program;
    }
    return note;
}

std::string against_text(const Row& r) {
    if (r.against.empty()) return "";
    const auto [lo, hi] = std::minmax_element(r.against.begin(), r.against.end());
    char text[64];
    std::snprintf(text, sizeof text, " %6zu %5.2f..%.2f", r.against.size(), double(*lo),
                  double(*hi));
    return text;
}

}  // namespace

void print_table(const std::vector<Row>& rows, bool against) {
    std::printf("%-14s %6s %7s %6s %7s", "character", "points", "samples", "ratio", "spacing");
    if (against) std::printf(" %6s %10s", "frames", "ratios");
    std::printf("\n");
    for (const Row& r : rows)
        std::printf("%-14s %6d %7d %6.2f %7.2f%s%s\n", describe_char(r.c).c_str(), r.points,
                    r.samples, double(r.ratio), r.spacing, against_text(r).c_str(),
                    note_for(r).c_str());
}

void print_summary(const char* what, std::vector<float> ratios) {
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    // Takes the element at the truncated position, without interpolating: of 10 ratios, 0.25 gives
    // 2.25 and so index 2. The list must be sorted and not empty, since size() - 1 would wrap at
    // zero.
    const auto at = [&](double q) { return double(ratios[size_t(q * double(ratios.size() - 1))]); };
    std::printf("%s: %zu ratios; min %.2f, quartiles %.2f %.2f %.2f, max %.2f", what, ratios.size(),
                at(0.0), at(0.25), at(0.5), at(0.75), at(1.0));
    for (const auto& b : density_bounds()) {
        const auto out =
            std::count_if(ratios.begin(), ratios.end(), [&](float x) { return !within(b, x); });
        std::printf("; %td outside %s", out, b.program);
    }
    std::printf("\n");
}

void warn_outside(const std::vector<Row>& rows) {
    for (const auto& b : density_bounds()) {
        for (const Row& r : rows) {
            std::vector<float> all = r.against;
            // The row's own ratio joins the others, so the list has at least one element and lo
            // and hi can be read.
            all.push_back(r.ratio);
            const auto [lo, hi] = std::minmax_element(all.begin(), all.end());
            // The low end wins when both are outside: 0.4 and 5.0 against axmatch's 0.5..4.5
            // report 0.40. With the lowest inside, the highest decides, and if that is inside too,
            // so is every ratio between.
            const float worst = !within(b, *lo) ? *lo : *hi;
            if (within(b, worst)) continue;
            std::fprintf(stderr,
                         "mksupport: warning: %s has %.2f points per sample, outside %s's "
                         "%.1f..%.1f: there its template cannot be accepted\n",
                         describe_char(r.c).c_str(), double(worst), b.program, double(b.lo),
                         double(b.hi));
        }
    }
}

}  // namespace match::mksupport
