/*
 * Decides how far apart support points stand and then places them along each character's layout.
 * The first step returns one spacing per character in the order of the character list, whichever
 * way it was chosen; the second takes that list by index and builds the points and the rows of
 * figures in the same order.
 */
#include "templates/point_spacing.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "input/char_names.h"
#include "state/capacities.h"
#include "templates/density_check.h"

namespace match::mksupport {

std::vector<double> choose_spacing(const Settings& s, const TemplateSet& t,
                                   const AgainstFrames& against) {
    // Zero stands for no spacing given; any other value skips the calibration.
    if (s.spacing != 0.0) {
        std::printf("spacing %.2f grid units, as given\n", s.spacing);
        return std::vector<double>(t.chars.size(), s.spacing);
    }
    std::vector<LabelledSamples> frames = against.frames;
    // Without an against setting, the template set's own frames are the yardstick. When frames
    // were given but none was usable, the list stays empty and the throw below ends the run.
    if (s.against.empty()) frames = t.own_frames;
    if (frames.empty())
        throw std::runtime_error(
            "no --against frame has ink and a label from the character list, so there is "
            "nothing to calibrate the spacing on (give --spacing, or label the frames)");
    const char* what = !s.against.empty()   ? "the given frames"
                       : s.examples.empty() ? "the characters drawn at the frame size"
                                            : "the examples at the frame size";
    const SpacingScore best = calibrate_spacing(t.layouts, frames, s.ratio);
    std::printf("spacing %.2f grid units: median %.2f points per sample against %s\n", best.spacing,
                best.median, what);
    // An empty calibrate setting picks by source: a spacing for each character without examples,
    // one for all with them. Otherwise only "each" asks for separate spacings.
    const bool per_char = s.calibrate.empty() ? s.examples.empty() : s.calibrate == "each";
    if (!per_char) return std::vector<double>(t.chars.size(), best.spacing);
    std::vector<double> each;
    // The common spacing found above is handed on to the calibration of the single characters.
    for (const SpacingScore& e : calibrate_each(t.layouts, frames, s.ratio, best.spacing))
        each.push_back(e.spacing);
    const auto [lo, hi] = std::minmax_element(each.begin(), each.end());
    std::printf("a spacing for each character, %.2f to %.2f grid units, against %s\n", *lo, *hi,
                what);
    return each;
}

std::vector<Row> place_points(const TemplateSet& t, const AgainstFrames& against,
                              const std::vector<double>& spacings,
                              std::vector<std::vector<GridPoint>>& points) {
    std::vector<Row> rows;
    for (size_t i = 0; i < t.chars.size(); ++i) {
        // The placement may settle on another spacing to stay within kMaxSupport points, so the
        // row records p.spacing, not the one asked for.
        const SupportPlacement p = place_within_limit(t.layouts[i], spacings[i]);
        if (p.spacing != spacings[i])
            std::fprintf(stderr, "mksupport: note: %s needed spacing %.2f to keep %d points\n",
                         describe_char(t.chars[i]).c_str(), p.spacing, kMaxSupport);
        if (!has_close_pair(p.points, kNeighbourReach))
            throw std::runtime_error(describe_char(t.chars[i]) +
                                     " has no two support points within 20 grid units; the "
                                     "programs cannot score such a template");
        const auto n = static_cast<int32_t>(p.points.size());
        rows.push_back(Row{t.chars[i],
                           p.spacing,
                           n,
                           t.own_samples[i],
                           points_per_sample(n, t.own_samples[i]),
                           {}});
        // Appended without clearing, so points must come in empty for its indexes to match the
        // rows.
        points.push_back(p.points);
    }
    for (const LabelledSamples& f : against.frames) {
        // template_index can index rows because the loop above pushed exactly one row per
        // character, in order.
        Row& r = rows[f.template_index];
        r.against.push_back(points_per_sample(r.points, f.samples));
    }
    return rows;
}

}  // namespace match::mksupport
