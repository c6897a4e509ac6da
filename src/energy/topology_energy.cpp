/*
 * Scores how well the fit preserved neighbourhoods by searching twice around each point, once on
 * the template grid and once among the fitted places, and comparing the results per direction.
 * check_topology_energy first maps the weights to frame pixels, topology_values then runs both
 * searches and packs the values into scratch.char_energy, and summarise reduces that list. Both
 * searches visit all points, so the work grows with the square of the point count.
 */
#include "energy/topology_energy.h"

namespace match {

// One pass over the other points serves all four directions: each direction
// keeps its own strict minimum in index order, as four separate scans would.
std::array<GridNeighbour, 4> template_neighbours(const TemplateFit& t, int p) {
    std::array<GridNeighbour, 4> found{};
    std::array<float, 4> min_dist = {10000.0f, 10000.0f, 10000.0f, 10000.0f};
    const support_type& sp = t.char_support[static_cast<size_t>(p)];
    for (int ii = 0; ii < t.char_pixel_no; ++ii) {
        if (ii == p) continue;
        const support_type& si = t.char_support[static_cast<size_t>(ii)];
        const int64_t tx = int64_t{si.pos_x} - sp.pos_x;
        const int64_t ty = int64_t{si.pos_y} - sp.pos_y;
        const int64_t square = tx * tx + ty * ty;
        if (square > window_size_2) continue;
        // Each point counts in one quarter only: offset (3, -2) has gradient -1.5 and goes to
        // direction 3. A second point on the same grid position, at offset (0, 0), also lands in
        // direction 3, at distance 0.
        const int d = check_dir(static_cast<float>(tx), static_cast<float>(ty));
        const auto dist = static_cast<float>(square);
        if (dist < min_dist[static_cast<size_t>(d)]) {
            min_dist[static_cast<size_t>(d)] = dist;
            found[static_cast<size_t>(d)] = {si.pos_x, si.pos_y};
        }
    }
    return found;
}

std::array<GridNeighbour, 4> fitted_neighbours(const TemplateFit& t, const float* mapped_coor,
                                               int p) {
    std::array<GridNeighbour, 4> found{};
    std::array<float, 4> min_dist = {1000000.0f, 1000000.0f, 1000000.0f, 1000000.0f};
    const double px = mapped_coor[2 * p];
    const double py = mapped_coor[2 * p + 1];
    for (int ii = 0; ii < t.char_pixel_no; ++ii) {
        if (ii == p) continue;
        // The AVX-512 scan rounds its differences to float too, so the two must change together to
        // keep equal results.
        const auto x = static_cast<float>(mapped_coor[2 * ii] - px);
        const auto y = static_cast<float>(mapped_coor[2 * ii + 1] - py);
        const double square = double{x} * x + double{y} * y;
        if (square > 100.0) continue;
        const auto dist = static_cast<float>(square);
        const support_type& si = t.char_support[static_cast<size_t>(ii)];
        for (size_t d = 0; d < 4; ++d) {
            // A side is a half plane here, not a quarter: offset (3, -2) competes in both
            // direction 0 and direction 3, and a point at (0, 0) in neither.
            if (!(dir[d][0] * double{x} > 0.0 || dir[d][1] * double{y} > 0.0)) continue;
            if (dist < min_dist[d]) {
                min_dist[d] = dist;
                found[d] = {si.pos_x, si.pos_y};
            }
        }
    }
    return found;
}

int topology_values(const TemplateFit& t, const float* mapped_coor, EnergyScratch& scratch) {
    int count1 = 0;
    for (int p = 0; p < t.char_pixel_no; ++p) {
        const auto wanted = template_neighbours(t, p);
        const auto fitted = fitted_neighbours(t, mapped_coor, p);
        for (size_t d = 0; d < 4; ++d) {
            // Row -1 marks a missing neighbour, also for a point whose row reads -1.
            if (wanted[d].row == -1) continue;
            // At most four values per point are packed without gaps. Wanted (5, 7) against fitted
            // (6, 9) adds 1 + 4 = 5.
            scratch.char_energy[static_cast<size_t>(count1++)] =
                neighbour_value(wanted[d], fitted[d]);
        }
    }
    return count1;
}

template <class Variant>
bool check_topology_energy(const FrameSamples& f, const TemplateFit& t, EnergyScratch& scratch,
                           EnergyTriple& out) {
    // Room for kMaxSupport points, row before column, so char_pixel_no must not exceed that.
    std::array<float, 2 * kMaxSupport> mapped_coor{};
    const double s1 = Variant::frame_scale_x(f);
    const double s2 = Variant::frame_scale_y(f);
    for (int p = 0; p < t.char_pixel_no; ++p) {
        const support_type& s = t.char_support[static_cast<size_t>(p)];
        mapped_coor[static_cast<size_t>(2 * p)] =
            static_cast<float>(s.weight[0] * s1 + double{f.image_center_x});
        mapped_coor[static_cast<size_t>(2 * p + 1)] =
            static_cast<float>(s.weight[1] * s2 + double{f.image_center_y});
    }
    const int count1 = topology_values(t, mapped_coor.data(), scratch);
    // A lone point has no template neighbour, so the list can be empty even when the template is
    // not.
    if (count1 == 0) return false;
    out = summarise(scratch, count1);
    return true;
}

template bool check_topology_energy<SingleScale>(const FrameSamples&, const TemplateFit&,
                                                 EnergyScratch&, EnergyTriple&);
template bool check_topology_energy<PerAxis>(const FrameSamples&, const TemplateFit&,
                                             EnergyScratch&, EnergyTriple&);

}  // namespace match
