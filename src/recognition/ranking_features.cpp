/*
 * Describes each template of a scored frame as one row of numbers for a learned ranking.
 * template_shape and frame_facts first reduce the template's points and the frame's samples to
 * extents and a shape map. ranking_features then fills the rows block by block: energies, places
 * and z values, figures of the single template, comparisons with the frame's other templates, and
 * shape distances. Outcomes, shapes and rows are matched by index alone, so there must be a shape
 * for every outcome, in the same order.
 */
#include "recognition/ranking_features.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace match {
namespace {

constexpr double kGlyphGrid = 300.0;  // support points lie in 0..299 on both axes

// Column offsets within a row, each block starting where the one before it ends. With nine
// criteria the places start at 9, the z values at 18, the single values at 27, the gaps at 43, the
// place sum is 52, the misses start at 55 and the set shares at 65. kFeatureNames follows the same
// order, so the two must change together.
constexpr int kEnergy = 0, kPlace = kCriteria, kStandard = 2 * kCriteria;
constexpr int kSingle = 3 * kCriteria, kGap = kSingle + 16, kPlaceSum = kGap + kCriteria;
constexpr int kPlaceSumRank = kPlaceSum + 1, kZSum = kPlaceSum + 2;
constexpr int kMiss = kZSum + 1, kMissKinds = 5;
constexpr int kSetShare = kMiss + 2 * kMissKinds;
constexpr double kFarLimit = 0.125;  // of the unit box: about a sample spacing
// A weight of 0 drops criteria 3 to 5 from the place sum and, in set_relative, from the z sum as
// well.
constexpr std::array<int, kCriteria> kSumWeights = {3, 3, 3, 0, 0, 0, 1, 1, 1};

// Places of values: the lower values, and those of a lower index among
// equal ones, come first (the ranking's stable order).
template <class ValueOf>
std::vector<int> places_of(size_t n, ValueOf&& value_of) {
    std::vector<int> order(n), place(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return value_of(static_cast<size_t>(a)) < value_of(static_cast<size_t>(b));
    });
    // order lists the indexes by place, and this inverts it: values 5, 7, 2 give order 2, 0, 1 and
    // places 1, 2, 0.
    for (size_t i = 0; i < n; ++i) place[static_cast<size_t>(order[i])] = static_cast<int>(i);
    return place;
}

struct Spread {
    double mean = 0.0, deviation = 0.0;
};

// Mean and standard deviation of criterion k over the fitted templates.
Spread spread_of(std::span<const TemplateOutcome> templates, size_t k) {
    double sum = 0.0, squares = 0.0;
    int n = 0;
    for (const TemplateOutcome& t : templates) {
        if (!t.accepted) continue;
        sum += t.energy[k];
        ++n;
    }
    if (n == 0) return {};
    const double mean = sum / n;
    for (const TemplateOutcome& t : templates) {
        if (!t.accepted) continue;
        const double d = double{t.energy[k]} - mean;
        squares += d * d;
    }
    // Divides by n, not n - 1, so a single accepted template has deviation 0. Energies 2, 4, 6
    // give mean 4 and deviation sqrt(8 / 3), about 1.63.
    return {mean, std::sqrt(squares / n)};
}

// Gives 0 for a zero or negative divisor, such as the row count of an empty template shape.
double ratio(double a, double b) {
    return b > 0.0 ? a / b : 0.0;
}

// log(a / b), 0 when either is not positive.
double log_ratio(double a, double b) {
    return a > 0.0 && b > 0.0 ? std::log(a / b) : 0.0;
}

void set_single(FeatureRow& row, const TemplateOutcome& t, const TemplateShape& shape,
                const FrameFacts& frame) {
    const double ink_rows = ratio(frame.ink_rows, frame.frame_rows);
    const double ink_cols = ratio(frame.ink_cols, frame.frame_cols);
    // Template and ink are each put as a share of their own box, so 150 of 300 grid rows compares
    // equal to 32 of 64 frame rows.
    const double shape_rows = shape.rows / kGlyphGrid, shape_cols = shape.cols / kGlyphGrid;
    // The order must be that of kFeatureNames from accepted to template, because the values are
    // copied by position.
    const double values[kGap - kSingle] = {
        t.accepted ? 1.0 : 0.0,
        ratio(t.points, frame.samples),
        static_cast<double>(frame.ink_rows),
        static_cast<double>(frame.ink_cols),
        ratio(frame.ink_cols, frame.ink_rows),
        shape_rows,
        shape_cols,
        ratio(shape.cols, shape.rows),
        ink_rows - shape_rows,
        ink_cols - shape_cols,
        log_ratio(ratio(frame.ink_cols, frame.ink_rows), ratio(shape.cols, shape.rows)),
        static_cast<double>(frame.samples),
        ink_rows,
        ink_cols,
        log_ratio(ink_rows, shape_rows),
        static_cast<double>(t.index),
    };
    for (int i = kSingle; i < kGap; ++i) row[i] = static_cast<float>(values[i - kSingle]);
    const double set_rows = ratio(frame.ink_rows, frame.set_rows);
    const double set_cols = ratio(frame.ink_cols, frame.set_cols);
    const double set_values[kFeatureCount - kSetShare] = {set_rows, set_cols, set_rows - shape_rows,
                                                          set_cols - shape_cols,
                                                          log_ratio(set_rows, shape_rows)};
    for (int i = kSetShare; i < kFeatureCount; ++i)
        row[i] = static_cast<float>(set_values[i - kSetShare]);
}

// zgap, the place sum and the sum of z, from the rows' places and z.
void set_relative(std::span<const TemplateOutcome> templates, std::vector<FeatureRow>& rows) {
    for (int k = 0; k < kCriteria; ++k) {
        bool any = false;
        float least = 0.0f;
        for (size_t t = 0; t < rows.size(); ++t) {
            // Rejected templates do not set the least, yet they get a gap: their z is 0, so a
            // least of -1.2 gives them 1.2.
            if (!templates[t].accepted) continue;
            if (!any || rows[t][kStandard + k] < least) least = rows[t][kStandard + k];
            any = true;
        }
        for (FeatureRow& row : rows)
            row[kGap + k] = static_cast<float>(double{row[kStandard + k]} - least);
    }
    for (FeatureRow& row : rows) {
        double sum = 0.0, z = 0.0;
        for (int k = 0; k < kCriteria; ++k) {
            // Place 2 on all nine criteria sums to 3 x 3 x 2 + 3 x 1 x 2 = 24. The z sum adds the
            // same six criteria unweighted.
            sum += kSumWeights[k] * double{row[kPlace + k]};
            if (kSumWeights[k] != 0) z += row[kStandard + k];
        }
        row[kPlaceSum] = static_cast<float>(sum);
        row[kZSum] = static_cast<float>(z);
    }
    // Needs the place sums of the finished loop; equal sums are settled by the lower index.
    const std::vector<int> place =
        places_of(rows.size(), [&](size_t t) { return rows[t][kPlaceSum]; });
    for (size_t t = 0; t < rows.size(); ++t) rows[t][kPlaceSumRank] = static_cast<float>(place[t]);
}

// The shape distances of every template, and each less the frame's least.
void set_misses(std::span<const TemplateShape> shapes, const FrameFacts& frame,
                std::vector<FeatureRow>& rows) {
    for (size_t t = 0; t < rows.size(); ++t) {
        const ShapeMap& map = shapes[t].map;
        // The distance is taken both ways, as swapping the arguments can change it: a small shape
        // may lie close to a large one that reaches far beyond it.
        const double ink = mean_distance(frame.map, map), back = mean_distance(map, frame.map);
        const double values[kMissKinds] = {ink, back, ink + back,
                                           far_share(frame.map, map, kFarLimit),
                                           far_share(map, frame.map, kFarLimit)};
        for (int k = 0; k < kMissKinds; ++k) rows[t][kMiss + k] = static_cast<float>(values[k]);
    }
    // Here the least covers rejected templates too, since their shape distances are computed like
    // the others. Distances 0.04 and 0.10 become gaps 0 and 0.06.
    for (int k = 0; k < kMissKinds; ++k) {
        float least = 0.0f;
        for (size_t t = 0; t < rows.size(); ++t)
            if (t == 0 || rows[t][kMiss + k] < least) least = rows[t][kMiss + k];
        for (FeatureRow& row : rows)
            row[kMiss + kMissKinds + k] = static_cast<float>(double{row[kMiss + k]} - least);
    }
}

}  // namespace

// A model refers to a feature by its position here, so a name inserted in the middle would change
// what the later numbers mean.
const std::array<std::string_view, kFeatureCount> kFeatureNames = {
    "e0",
    "e1",
    "e2",
    "e3",
    "e4",
    "e5",
    "e6",
    "e7",
    "e8",
    "place0",
    "place1",
    "place2",
    "place3",
    "place4",
    "place5",
    "place6",
    "place7",
    "place8",
    "z0",
    "z1",
    "z2",
    "z3",
    "z4",
    "z5",
    "z6",
    "z7",
    "z8",
    "accepted",
    "points_per_sample",
    "ink_rows",
    "ink_cols",
    "ink_ratio",
    "template_rows",
    "template_cols",
    "template_ratio",
    "rows_gap",
    "cols_gap",
    "ratio_gap",
    "samples",
    "ink_rows_share",
    "ink_cols_share",
    "rows_log_gap",
    "template",
    "zgap0",
    "zgap1",
    "zgap2",
    "zgap3",
    "zgap4",
    "zgap5",
    "zgap6",
    "zgap7",
    "zgap8",
    "place_sum",
    "place_sum_place",
    "z_sum",
    "ink_miss",
    "template_miss",
    "shape_miss",
    "ink_far",
    "template_far",
    "ink_miss_gap",
    "template_miss_gap",
    "shape_miss_gap",
    "ink_far_gap",
    "template_far_gap",
    "ink_rows_set",
    "ink_cols_set",
    "rows_set_gap",
    "cols_set_gap",
    "rows_set_log_gap",
};

TemplateShape template_shape(const TemplateRecord& record) {
    if (record.points.empty()) return {};
    std::vector<std::pair<double, double>> points;
    points.reserve(record.points.size());
    for (const auto& [r, c] : record.points) points.emplace_back(r, c);
    // The bounds are seeded from the first point, which is why an empty record has to return
    // earlier.
    int lo_r = record.points[0].first, hi_r = lo_r;
    int lo_c = record.points[0].second, hi_c = lo_c;
    for (const auto& [r, c] : record.points) {
        lo_r = std::min<int>(lo_r, r);
        hi_r = std::max<int>(hi_r, r);
        lo_c = std::min<int>(lo_c, c);
        hi_c = std::max<int>(hi_c, c);
    }
    // Both ends count: points in rows 10 to 19 give an extent of 10.
    return {static_cast<float>(hi_r - lo_r + 1), static_cast<float>(hi_c - lo_c + 1),
            shape_map(points)};
}

FrameFacts frame_facts(const FrameSamples& f, const FrameGeometry& geo, InkExtent set) {
    std::vector<std::pair<double, double>> points;
    points.reserve(static_cast<size_t>(f.pattern_no()));
    // input_data holds coordinates in pairs; testing k + 1 leaves out a last value without a
    // partner.
    for (size_t k = 0; k + 1 < f.input_data.size(); k += 2)
        points.emplace_back(f.input_data[k], f.input_data[k + 1]);
    FrameFacts facts{f.pattern_no(), geo.image_v, geo.image_h, f.image_width, f.image_height, {}};
    facts.map = shape_map(points);
    // Without a positive extent for the set, the frame size becomes the divisor of the set shares.
    facts.set_rows = set.rows > 0 ? set.rows : geo.image_v;
    facts.set_cols = set.cols > 0 ? set.cols : geo.image_h;
    return facts;
}

std::vector<FeatureRow> ranking_features(std::span<const TemplateOutcome> templates,
                                         std::span<const TemplateShape> shapes,
                                         const FrameFacts& frame) {
    std::vector<FeatureRow> rows(templates.size());
    for (size_t k = 0; k < static_cast<size_t>(kCriteria); ++k) {
        const Spread s = spread_of(templates, k);
        // Places cover the rejected templates as well, while mean and deviation come from the
        // accepted ones.
        const std::vector<int> place =
            places_of(templates.size(), [&](size_t t) { return templates[t].energy[k]; });
        for (size_t t = 0; t < templates.size(); ++t) {
            const TemplateOutcome& o = templates[t];
            FeatureRow& row = rows[t];
            row[kEnergy + k] = o.energy[k];
            row[kPlace + k] = static_cast<float>(place[t]);
            // Energy 6 among accepted 2, 4, 6 gives 2 / 1.63, about 1.22. A rejected template gets
            // 0, and so does a criterion on which the accepted ones agree, where the deviation
            // would be a zero divisor.
            const double z = o.accepted && s.deviation > 0.0
                                 ? (double{o.energy[k]} - s.mean) / s.deviation
                                 : 0.0;
            row[kStandard + k] = static_cast<float>(z);
        }
    }
    for (size_t t = 0; t < templates.size(); ++t)
        set_single(rows[t], templates[t], shapes[t], frame);
    // Must follow the loop over the criteria, as it reads the place and z columns of all rows.
    set_relative(templates, rows);
    set_misses(shapes, frame, rows);
    return rows;
}

}  // namespace match
