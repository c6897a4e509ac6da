/*
 * Sums up where a glyph's ink leans by averaging its column positions over three bands of rows.
 */
#include "page/layout/layout_glyph.h"

namespace match {
namespace {

double mean_column(const Bitmap& g, int32_t from, int32_t to) {
    double sum = 0.0, n = 0.0;
    for (int32_t r = from; r < to; ++r)
        for (int32_t c = 0; c < g.cols; ++c)
            if (g.at(r, c)) {
                sum += c + 0.5;
                n += 1.0;
            }
    return n > 0.0 ? sum / n / g.cols : 0.5;
}

}  // namespace

ColumnDrift column_drift(const Bitmap& glyph) {
    // Rows left over go to the middle: 11 rows split 3, 5, 3.
    const int32_t third = glyph.rows / 3;
    return {mean_column(glyph, 0, third), mean_column(glyph, third, glyph.rows - third),
            mean_column(glyph, glyph.rows - third, glyph.rows)};
}

}  // namespace match
