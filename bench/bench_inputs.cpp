/*
 * Reads the speed data on first use and keeps it in function-local statics, so the file reading
 * happens once and later callers share the same const objects. speed_samples turns the cached
 * frame into samples for one variant, and largest_fitted_template then picks a template index for
 * those samples. That index refers to speed_records, so it must be used with that list. A file
 * that cannot be opened throws, and a static whose initialiser threw is tried again on the next
 * call.
 */
#include "bench_inputs.h"

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>

#include "input/frame_file.h"
#include "input/sample_extraction.h"
#include "recognition/frame_recognition.h"
#include "state/variant.h"

namespace match::bench {
namespace {

std::FILE* open_data(const char* name) {
    return open_bench_file(std::string(MATCH_BENCH_DATA_DIR) + "/" + name);
}

}  // namespace

std::FILE* open_bench_file(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) throw std::runtime_error("cannot open " + path);
    return f;
}

std::vector<TemplateRecord> read_bench_support(const std::string& path) {
    std::FILE* f = open_bench_file(path);
    auto records = read_support_records(f, 62);
    std::fclose(f);
    return records;
}

const std::vector<TemplateRecord>& speed_records() {
    static const std::vector<TemplateRecord> records =
        read_bench_support(std::string(MATCH_BENCH_DATA_DIR) + "/speed.sup");
    return records;
}

const std::vector<TemplateRecord>& spread_records() {
    static const std::vector<TemplateRecord> records = [] {
        // Works on a copy, so speed_records keeps its shared positions.
        std::vector<TemplateRecord> out = speed_records();
        for (TemplateRecord& rec : out) {
            // Cleared for each template: positions are unique within a template, though two
            // templates may still use the same one.
            std::set<std::pair<int16_t, int16_t>> taken;
            for (auto& point : rec.points) {
                // Ring 0 tests the point itself, and each later ring tries a square one step
                // wider. With (10,10) taken, a second point there moves to (9,9) and a third to
                // (9,10). The break leaves only the dy loop; the other two end because the moved
                // point is no longer in taken.
                for (int ring = 0; taken.count(point) != 0; ++ring) {
                    for (int dx = -ring; dx <= ring && taken.count(point) != 0; ++dx) {
                        for (int dy = -ring; dy <= ring; ++dy) {
                            const std::pair<int16_t, int16_t> p(
                                static_cast<int16_t>(point.first + dx),
                                static_cast<int16_t>(point.second + dy));
                            if (taken.count(p) == 0) {
                                point = p;
                                break;
                            }
                        }
                    }
                }
                taken.insert(point);
            }
        }
        return out;
    }();
    return records;
}

const std::vector<uint8_t>& speed_frame_bytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::FILE* f = open_data("speed.img");
        std::vector<uint8_t> b(static_cast<size_t>(kSpeedGeometry.frame_bytes()));
        if (!read_img(f, b)) throw std::runtime_error("speed.img holds no whole frame");
        std::fclose(f);
        return b;
    }();
    return bytes;
}

template <class Variant>
FrameSamples speed_samples() {
    FrameSamples f;
    generate_pattern<Variant>(kSpeedGeometry, speed_frame_bytes(), f);
    return f;
}

template <class Variant>
int largest_fitted_template(const FrameSamples& f) {
    int best = -1;
    for (const int16_t c : fitted_templates<Variant>(f, speed_records())) {
        // The strict comparison keeps the earliest on a tie: counts 12, 20, 20 give the second.
        // The result stays -1 if no template is fitted.
        if (best < 0 || speed_records()[c].count > speed_records()[best].count) best = c;
    }
    return best;
}

// The template bodies are visible only in this source, so the other benchmarks link against these
// instantiations. Another variant needs its own two lines here.
template FrameSamples speed_samples<SingleScale>();
template FrameSamples speed_samples<PerAxis>();
template int largest_fitted_template<SingleScale>(const FrameSamples&);
template int largest_fitted_template<PerAxis>(const FrameSamples&);

}  // namespace match::bench
