/*
 * Splits a skeleton into walkable paths, measures them and removes short side branches. Paths are
 * first walked outward from the nodes, then the two-neighbour pixels still unvisited are taken as
 * closed loops; the order matters, because only after the first pass does an unvisited pixel mean
 * a loop. Pruning uses both the paths and their lengths.
 */
#include "templates/skeleton_paths.h"

#include <cmath>
#include <unordered_set>

#include "templates/thinning.h"

namespace match {
namespace {

std::vector<Pixel> neighbours(const Bitmap& b, Pixel p) {
    std::vector<Pixel> out;
    for (int32_t dr = -1; dr <= 1; ++dr)
        for (int32_t dc = -1; dc <= 1; ++dc)
            if ((dr != 0 || dc != 0) && b.ink_at(p.row + dr, p.col + dc))
                out.push_back({p.row + dr, p.col + dc});
    return out;
}

// Keeps what has been walked in two forms: seen_ marks two-neighbour pixels, edges_ the steps
// taken out of nodes and along paths. It holds the bitmap by reference, so the bitmap must outlive
// it unchanged.
class Walker {
  public:
    explicit Walker(const Bitmap& b) : b_(b), seen_(b.ink.size(), 0) {}

    bool is_node(Pixel p) const { return neighbour_count(b_, p.row, p.col) != 2; }
    bool seen(Pixel p) const { return seen_[index(p)] != 0; }

    // From node start through its neighbour first, on to the next node.
    SkeletonPath walk_from_node(Pixel start, Pixel first) {
        SkeletonPath path{{start, first}, false};
        // Each step is recorded, the last one into the far node included, so the same path is not
        // walked back when the scan reaches that node.
        take_edge(start, first);
        Pixel prev = start, cur = first;
        while (!is_node(cur) && !seen(cur)) {
            seen_[index(cur)] = 1;
            const Pixel next = other_neighbour(cur, prev);
            take_edge(cur, next);
            path.pixels.push_back(next);
            prev = cur;
            cur = next;
        }
        return path;
    }

    // Round a loop of two-neighbour pixels back to start.
    SkeletonPath walk_loop(Pixel start) {
        SkeletonPath path{{start}, true};
        seen_[index(start)] = 1;
        // A pixel on a loop has two neighbours, so front() exists; it merely sets the direction of
        // the walk.
        Pixel prev = start, cur = neighbours(b_, start).front();
        while (!(cur == start) && !seen(cur)) {
            seen_[index(cur)] = 1;
            path.pixels.push_back(cur);
            const Pixel next = other_neighbour(cur, prev);
            prev = cur;
            cur = next;
        }
        return path;
    }

    bool edge_taken(Pixel a, Pixel c) const { return edges_.count(edge_key(a, c)) != 0; }

  private:
    size_t index(Pixel p) const { return size_t(p.row) * size_t(b_.cols) + size_t(p.col); }
    uint64_t edge_key(Pixel a, Pixel c) const {
        const uint64_t i = index(a), j = index(c);
        // The smaller index goes in the upper half, so both directions share a key: pixels 3 and 7
        // give (3 << 32) | 7 either way. Indexes must fit 32 bits.
        return i < j ? (i << 32) | j : (j << 32) | i;
    }
    void take_edge(Pixel a, Pixel c) { edges_.insert(edge_key(a, c)); }
    Pixel other_neighbour(Pixel p, Pixel prev) const {
        for (const Pixel& n : neighbours(b_, p))
            if (!(n == prev)) return n;
        // With no other neighbour the walk is sent back to where it came from.
        return prev;
    }

    const Bitmap& b_;
    std::vector<uint8_t> seen_;
    std::unordered_set<uint64_t> edges_;
};

}  // namespace

std::vector<SkeletonPath> skeleton_paths(const Bitmap& skeleton) {
    Walker walker(skeleton);
    std::vector<SkeletonPath> paths;
    for (int32_t r = 0; r < skeleton.rows; ++r) {
        for (int32_t c = 0; c < skeleton.cols; ++c) {
            const Pixel p{r, c};
            if (!skeleton.at(r, c) || !walker.is_node(p)) continue;
            const std::vector<Pixel> next = neighbours(skeleton, p);
            // A lone pixel has no edge to walk, so it becomes a path of its own.
            if (next.empty()) paths.push_back(SkeletonPath{{p}, false});
            for (const Pixel& n : next)
                if (!walker.edge_taken(p, n)) paths.push_back(walker.walk_from_node(p, n));
        }
    }
    for (int32_t r = 0; r < skeleton.rows; ++r)
        for (int32_t c = 0; c < skeleton.cols; ++c)
            if (skeleton.at(r, c) && !walker.is_node({r, c}) && !walker.seen({r, c}))
                paths.push_back(walker.walk_loop({r, c}));
    return paths;
}

std::vector<double> arc_lengths(const SkeletonPath& path) {
    std::vector<double> arc(path.pixels.size(), 0.0);
    for (size_t i = 1; i < path.pixels.size(); ++i) {
        const Pixel a = path.pixels[i - 1], b = path.pixels[i];
        const bool diagonal = a.row != b.row && a.col != b.col;
        // Pixels (0,0), (0,1), (1,2) give 0, 1 and about 2.41.
        arc[i] = arc[i - 1] + (diagonal ? std::sqrt(2.0) : 1.0);
    }
    return arc;
}

Bitmap prune_spurs(const Bitmap& skeleton, double max_length) {
    Bitmap out = skeleton;
    for (const SkeletonPath& path : skeleton_paths(skeleton)) {
        if (path.closed || path.pixels.size() < 2) continue;
        const Pixel a = path.pixels.front(), z = path.pixels.back();
        const int na = neighbour_count(skeleton, a.row, a.col);
        const int nz = neighbour_count(skeleton, z.row, z.col);
        // One end must be a line end and the other a junction, so a free stroke with two line ends
        // stays however short it is.
        const bool spur = (na == 1 && nz >= 3) || (nz == 1 && na >= 3);
        // The last arc length is the whole path's. A branch of exactly max_length stays.
        if (!spur || arc_lengths(path).back() >= max_length) continue;
        for (const Pixel& p : path.pixels) {
            // Counted in the untouched input, not in out, so pixels already erased cannot make a
            // junction look like part of the branch.
            const int n = neighbour_count(skeleton, p.row, p.col);
            if (n < 3) out.set(p.row, p.col, false);
        }
    }
    // Erasing branches changes the surroundings of their junctions, so the result is thinned once
    // more.
    return thin(out);
}

}  // namespace match
