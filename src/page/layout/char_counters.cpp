/*
 * Counts enclosed paper by flood filling each paper region of a glyph once and keeping those that
 * are large enough and never touch the border. Separately, two fixed character sets say whether a
 * character should have such a region. The measured count and the expectation are not compared
 * here.
 */
#include "page/layout/char_counters.h"

#include <string_view>
#include <utility>
#include <vector>

#include "page/layout/layout_params.h"

namespace match {
namespace {

// The two sets share no character. Those in neither, such as a and 4, come out as Counter::either.
constexpr std::u32string_view kWithCounter = U"begopqABDOPQR0689";
constexpr std::u32string_view kWithout = U"cfhijklmnrstuvwxyzCEFGHIJKLMNSTUVWXYZ12357";

bool in(std::u32string_view set, char32_t c) {
    return set.find(c) != std::u32string_view::npos;
}

// The size of the paper region from (r, c), marked in seen; whether it
// reaches the glyph's edge goes to open.
int32_t fill_paper(const Bitmap& g, int32_t r, int32_t c, std::vector<uint8_t>& seen, bool& open) {
    std::vector<std::pair<int32_t, int32_t>> stack{{r, c}};
    // Pixels are marked when pushed, not when popped, so none is stacked or counted twice.
    seen[size_t(r) * size_t(g.cols) + size_t(c)] = 1;
    int32_t size = 0;
    while (!stack.empty()) {
        const auto [y, x] = stack.back();
        stack.pop_back();
        ++size;
        // The fill goes on after meeting the edge: stopping early would leave unmarked paper that
        // a later start could take for a closed region.
        if (y == 0 || x == 0 || y == g.rows - 1 || x == g.cols - 1) open = true;
        constexpr std::pair<int32_t, int32_t> kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& [dy, dx] : kSteps) {
            const int32_t yy = y + dy, xx = x + dx;
            if (!g.inside(yy, xx) || g.at(yy, xx)) continue;
            uint8_t& s = seen[size_t(yy) * size_t(g.cols) + size_t(xx)];
            if (s != 0) continue;
            s = 1;
            stack.emplace_back(yy, xx);
        }
    }
    return size;
}

}  // namespace

int counters_of(const Bitmap& glyph) {
    std::vector<uint8_t> seen(glyph.ink.size(), 0);
    int n = 0;
    for (int32_t r = 0; r < glyph.rows; ++r)
        for (int32_t c = 0; c < glyph.cols; ++c) {
            if (glyph.at(r, c) || seen[size_t(r) * size_t(glyph.cols) + size_t(c)] != 0) continue;
            bool open = false;
            // The fill must stand left of the && because it sets open. A 5 by 5 glyph inked only
            // along its border gives one fill of size 9 with open still false.
            if (fill_paper(glyph, r, c, seen, open) >= kMinCounterPixels.value && !open) ++n;
        }
    return n;
}

Counter expected_counter(char32_t c) {
    if (in(kWithCounter, c)) return Counter::some;
    if (in(kWithout, c)) return Counter::none;
    return Counter::either;
}

}  // namespace match
