// A whole small recognition from fuzzed bytes, in both variants: one frame,
// a few templates from a support file, each loaded, density-tested, fitted
// and scored, then ranked. A run either stops with one of its messages, for
// the reason the message gives, or yields finite, non-negative energies that
// repeat exactly under the same seed, and distinct candidates in rank order.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/run_stop.h"
#include "fuzz_input.h"
#include "input/frame_file.h"
#include "input/sample_extraction.h"
#include "input/support_file.h"
#include "input/template_loading.h"
#include "recognition/ranking.h"
#include "recognition/template_scoring.h"
#include "state/capacities.h"
#include "state/lcg.h"
#include "state/variant.h"

namespace match::fuzz {
namespace {

struct Case {
    int extra_templates = 0;  // beyond the variant's candidate count
    int16_t search_factor = 1;
    FrameGeometry geo;
    uint32_t seed = 0;
    std::vector<uint8_t> frame;
    std::span<const uint8_t> support;
};

Case read_case(ByteCursor& in) {
    Case c;
    c.extra_templates = in.byte() % 3;
    c.search_factor = static_cast<int16_t>(1 + in.byte());
    const int32_t image_h = 1 + in.byte() % 64;
    const int32_t image_v = 1 + in.byte() % 64;
    c.geo = {static_cast<int16_t>(image_h), static_cast<int16_t>(image_v),
             static_cast<int16_t>(bytes_per_row(image_h))};
    c.seed = in.word() | (uint32_t{in.word()} << 16);
    const auto frame = in.take(static_cast<size_t>(c.geo.frame_bytes()));
    c.frame.assign(frame.begin(), frame.end());
    c.frame.resize(static_cast<size_t>(c.geo.frame_bytes()), 0);
    c.support = in.rest();
    return c;
}

// Some point has another within 20 grid units: the topology list is not
// empty. Row -1 also marks a missing neighbour, so a template with such a
// row may still stop.
bool has_row_minus_one(const TemplateFit& t) {
    for (int p = 0; p < t.char_pixel_no; ++p) {
        if (t.char_support[p].pos_x == -1) return true;
    }
    return false;
}

bool has_close_pair(const TemplateFit& t) {
    for (int p = 0; p < t.char_pixel_no; ++p) {
        for (int q = 0; q < t.char_pixel_no; ++q) {
            const int64_t dx = t.char_support[p].pos_x - t.char_support[q].pos_x;
            const int64_t dy = t.char_support[p].pos_y - t.char_support[q].pos_y;
            if (p != q && dx * dx + dy * dy <= 400) return true;
        }
    }
    return false;
}

bool same_bits(const EnergyRow& a, const EnergyRow& b) {
    return std::equal(a.begin(), a.end(), b.begin(), [](float x, float y) {
        return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y);
    });
}

// Scores one template as the driver does; false when the run stops there.
template <class Variant>
bool score(const FrameSamples& f, const TemplateRecord& rec, int c, const Case& k, Lcg& rng,
           EnergyRow& row) {
    static FitWorkspace ws;
    bool accepted = false;
    if (const LoadRefusal r =
            load_template<Variant>(rec, c, f.pattern_no(), k.search_factor, ws.fit, accepted)) {
        require(r->message.back() == '\n' && r->message.find('\n') == r->message.size() - 1);
        require(r->message.rfind("template " + std::to_string(c) + " ", 0) == 0);
        return false;
    }
    if (!accepted) {
        row = rejected_row();
        return true;
    }
    const Lcg before = rng;
    try {
        row = fit_and_score<Variant>(f, ws, rng);
    } catch (const RunStop& s) {
        require(s.status == 255 && s.end == RunEnd::error);
        require(s.message == "divide by 0 : count1 in check_energy_topology\n");
        require(!has_close_pair(ws.fit) || has_row_minus_one(ws.fit));
        return false;
    }
    require(has_close_pair(ws.fit));
    for (size_t i = 0; i < row.size(); ++i) require(std::isfinite(row[i]) && row[i] >= 0.0f);
    require(row[3] == 0.0f && row[4] == 0.0f && row[5] == 0.0f);

    // The same template, frame and draws give the same bits.
    Lcg again = before;
    require(!load_template<Variant>(rec, c, f.pattern_no(), k.search_factor, ws.fit, accepted));
    require(accepted);
    require(same_bits(fit_and_score<Variant>(f, ws, again), row));
    require(again.state == rng.state);
    return true;
}

template <class Variant>
void recognise(const Case& k) {
    FrameSamples f;
    generate_pattern<Variant>(k.geo, k.frame, f);
    if (f.pattern_no() == 0) return;
    const int n = Variant::kCandidates + k.extra_templates;
    const Stream file = memory_stream(k.support);
    const std::vector<TemplateRecord> records = read_support_records(file.get(), n);
    static RankTables tables;
    Lcg rng{k.seed};
    for (int c = 0; c < n; ++c) {
        if (!score<Variant>(f, records[static_cast<size_t>(c)], c, k, rng,
                            tables.energy[static_cast<size_t>(c)])) {
            return;
        }
    }
    const auto chosen = rank_templates(tables, n, kItemWeight, Variant::kCandidates);
    require(chosen.size() == static_cast<size_t>(Variant::kCandidates));
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (size_t i = 0; i < chosen.size(); ++i) {
        require(chosen[i] >= 0 && chosen[i] < n && !seen[static_cast<size_t>(chosen[i])]);
        seen[static_cast<size_t>(chosen[i])] = true;
        if (i > 0) require(tables.total_rank[chosen[i - 1]] <= tables.total_rank[chosen[i]]);
    }
}

}  // namespace
}  // namespace match::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace match;
    using namespace match::fuzz;
    ByteCursor in(data, size);
    const Case k = read_case(in);
    recognise<SingleScale>(k);
    recognise<PerAxis>(k);
    return 0;
}
