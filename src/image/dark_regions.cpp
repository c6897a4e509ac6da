#include "image/dark_regions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "image/image_params.h"

namespace match {
namespace {

int32_t tile_side(const PIX* grey) {
    const int32_t shorter = std::min(pixGetWidth(grey), pixGetHeight(grey));
    return std::clamp(shorter / kDarkTilesPerSide.value, kLeastDarkTile.value, kMostDarkTile.value);
}

// A tile's grey levels: its median (the ground, where letters fill less
// than half of it) and how far its lightest and darkest few pixels stand
// from it.
struct TileLevels {
    uint8_t ground = 0, lighter = 0, darker = 0;
};

TileLevels levels_of(const std::array<int32_t, 256>& counts, int32_t n) {
    const auto at = [&](double q) {
        int32_t seen = 0, level = 0;
        while (level < 255 && double(seen + counts[size_t(level)]) <= q * n)
            seen += counts[size_t(level++)];
        return level;
    };
    const int32_t ground = at(0.5);
    return {uint8_t(ground), uint8_t(std::max(0, at(1.0 - kInkShare.value) - ground)),
            uint8_t(std::max(0, ground - at(kInkShare.value)))};
}

std::vector<TileLevels> tile_levels(PIX* grey, int32_t side, int32_t rows, int32_t cols) {
    const l_int32 w = pixGetWidth(grey), h = pixGetHeight(grey), wpl = pixGetWpl(grey);
    const l_uint32* data = pixGetData(grey);
    std::vector<TileLevels> out(size_t(rows) * size_t(cols));
    for (int32_t tr = 0; tr < rows; ++tr)
        for (int32_t tc = 0; tc < cols; ++tc) {
            std::array<int32_t, 256> counts{};
            int32_t n = 0;
            for (l_int32 r = tr * side; r < std::min(h, (tr + 1) * side); ++r) {
                const l_uint32* line = data + std::ptrdiff_t(r) * wpl;
                for (l_int32 c = tc * side; c < std::min(w, (tc + 1) * side); ++c, ++n)
                    ++counts[size_t(GET_DATA_BYTE(line, c))];
            }
            out[size_t(tr) * size_t(cols) + size_t(tc)] = levels_of(counts, n);
        }
    return out;
}

// Whether every tile within kDarkReach of tile i is dark: the tile lies
// inside its region, away from the edge where it meets the light.
bool inside(const std::vector<uint8_t>& dark, int32_t rows, int32_t cols, size_t i) {
    const int32_t r = int32_t(i) / cols, c = int32_t(i) % cols, reach = kDarkReach.value;
    for (int32_t rr = r - reach; rr <= r + reach; ++rr)
        for (int32_t cc = c - reach; cc <= c + reach; ++cc)
            if (rr < 0 || cc < 0 || rr >= rows || cc >= cols ||
                dark[size_t(rr) * size_t(cols) + size_t(cc)] == 0)
                return false;
    return true;
}

// The dark tiles kept where their region holds light letters: of its tiles
// away from its edge (where a light neighbour's paper shows), enough have
// pixels a letter's contrast above the ground, and many more than have
// pixels as far below it (a dimly lit page's ground holds dark letters, a
// dark table beside a photographed sheet only noise).
void keep_light_lettered(std::vector<uint8_t>& dark, const std::vector<TileLevels>& levels,
                         int32_t rows, int32_t cols) {
    std::vector<uint8_t> seen(dark.size(), 0);
    for (size_t start = 0; start < dark.size(); ++start) {
        if (dark[start] == 0 || seen[start] != 0) continue;
        std::vector<size_t> members{start};
        seen[start] = 1;
        for (size_t k = 0; k < members.size(); ++k) {
            const int32_t r = int32_t(members[k]) / cols, c = int32_t(members[k]) % cols;
            const std::array<std::pair<int32_t, int32_t>, 4> next{
                {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}}};
            for (const auto& [nr, nc] : next) {
                if (nr < 0 || nc < 0 || nr >= rows || nc >= cols) continue;
                const size_t j = size_t(nr) * size_t(cols) + size_t(nc);
                if (dark[j] == 0 || seen[j] != 0) continue;
                seen[j] = 1;
                members.push_back(j);
            }
        }
        int64_t within = 0, light = 0, deep = 0;
        for (size_t i : members) {
            if (!inside(dark, rows, cols, i)) continue;
            ++within;
            light += levels[i].lighter >= kLightLetters.value;
            deep += levels[i].darker >= kLightLetters.value;
        }
        const bool lettered = double(light) >= kLetteredShare.value * double(within) &&
                              double(light) >= kLightOverDark.value * double(deep) && light > 0;
        if (!lettered)
            for (size_t i : members) dark[i] = 0;
    }
}

}  // namespace

std::vector<uint8_t> dark_tiles(const std::vector<uint8_t>& ground, int32_t rows, int32_t cols) {
    const int32_t reach = kDarkReach.value;
    std::vector<uint8_t> out(ground.size(), 0);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            int32_t dark = 0, all = 0;
            for (int32_t rr = std::max(0, r - reach); rr <= std::min(rows - 1, r + reach); ++rr)
                for (int32_t cc = std::max(0, c - reach); cc <= std::min(cols - 1, c + reach);
                     ++cc, ++all)
                    dark += ground[size_t(rr) * size_t(cols) + size_t(cc)] < kDarkGround.value;
            out[size_t(r) * size_t(cols) + size_t(c)] = 2 * dark > all;
        }
    return out;
}

PixHandle dark_regions_turned(PIX* grey) {
    const int32_t side = tile_side(grey);
    const l_int32 w = pixGetWidth(grey), h = pixGetHeight(grey);
    const int32_t rows = (h + side - 1) / side, cols = (w + side - 1) / side;
    const std::vector<TileLevels> levels = tile_levels(grey, side, rows, cols);
    std::vector<uint8_t> ground(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) ground[i] = levels[i].ground;
    std::vector<uint8_t> dark = dark_tiles(ground, rows, cols);
    keep_light_lettered(dark, levels, rows, cols);
    if (std::find(dark.begin(), dark.end(), uint8_t{1}) == dark.end())
        return PixHandle(pixClone(grey));
    PixHandle out(pixCopy(nullptr, grey));
    if (!out) return out;
    const l_int32 wpl = pixGetWpl(out.get());
    l_uint32* data = pixGetData(out.get());
    for (l_int32 r = 0; r < h; ++r) {
        l_uint32* line = data + std::ptrdiff_t(r) * wpl;
        const size_t row = size_t(r / side) * size_t(cols);
        for (l_int32 c = 0; c < w; ++c)
            if (dark[row + size_t(c / side)] != 0)
                SET_DATA_BYTE(line, c, 255 - GET_DATA_BYTE(line, c));
    }
    return out;
}

}  // namespace match
