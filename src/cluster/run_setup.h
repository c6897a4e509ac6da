// What the first process hands every other one once its start-up checks
// have passed: the templates as it read them, the frame geometry, the
// scoring constants, the ranking model of --ranker and the frames file to
// read by offset. Or, when start-up ended the run, only the status every
// process ends with.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cluster/wire_format.h"
#include "input/ink_extent.h"
#include "input/support_file.h"
#include "recognition/fit_path.h"
#include "recognition/ranking_model.h"
#include "state/frame_record.h"
#include "state/rank_tables.h"

namespace match {

struct RunSetup {
    bool go = false;
    int32_t status = 0;   // when not go: every process ends with it
    std::string program;  // the variant, so that mixed programs are refused
    std::vector<TemplateRecord> records;
    int16_t SearchFactor = 0;
    FrameGeometry geo;
    ItemWeights weights = kItemWeight;
    FitPath path = FitPath::fast;
    std::string image_path;
    uint64_t image_bytes = 0;   // size of the frames file where the first process reads it
    uint64_t image_digest = 0;  // its digest there (frames_file_digest)
    std::string origin;         // the first process, for messages
    // With --ranker: the model as the first process read it and the
    // character of each template; each process takes the templates' shapes
    // from the records, so every frame is ranked where its samples are.
    bool ranked = false;
    RankingModel model;
    std::vector<int32_t> character_of;
    InkExtent set;  // the largest ink extents of the frames
};

// A process's answer to the setup: its threads, or why it cannot take part.
struct WorkerHello {
    int32_t threads = 1;
    std::string error;  // the run's message, line end included; empty when ready
};

// A ranking model's layout on the wire, for either direction.
template <class Io, class M>
void model_fields(Io& io, M& m) {
    io.field(m.program);
    io.field(m.templates);
    io.field(m.support_digest);
    auto combine = static_cast<uint8_t>(m.combine);
    auto kind = static_cast<uint8_t>(m.kind);
    io.field(combine);
    io.field(kind);
    if constexpr (Io::kReading) {
        m.combine = combine == 0 ? RankingModel::Combine::sum : RankingModel::Combine::max;
        m.kind = kind == 0 ? RankingModel::Kind::logit : RankingModel::Kind::trees;
    }
    io.list(m.weights, 6, [&](auto& w) {
        io.field(w.first);
        io.field(w.second);
    });
    io.list(m.nodes, 14, [&](auto& node) {
        io.field(node.feature);
        io.field(node.value);
        io.field(node.next[0]);
        io.field(node.next[1]);
    });
    io.list(m.roots, 4, [&](auto& v) { io.field(v); });
    io.list(m.depths, 4, [&](auto& v) { io.field(v); });
}

// The setup's layout on the wire, for either direction: a setup that does
// not go is its status alone.
template <class Io, class S>
void setup_fields(Io& io, S& s) {
    io.field(s.go);
    io.field(s.status);
    if (!s.go) return;
    io.field(s.program);
    io.list(s.records, 6, [&](auto& rec) {
        io.field(rec.count);
        io.list(rec.points, 4, [&](auto& point) {
            io.field(point.first);
            io.field(point.second);
        });
    });
    io.field(s.SearchFactor);
    io.field(s.geo.image_h);
    io.field(s.geo.image_v);
    io.field(s.geo.image_w);
    for (auto& v : s.weights) io.field(v);
    bool fast = s.path == FitPath::fast;
    io.field(fast);
    if constexpr (Io::kReading) s.path = fast ? FitPath::fast : FitPath::reference;
    io.field(s.image_path);
    io.field(s.image_bytes);
    io.field(s.image_digest);
    io.field(s.origin);
    io.field(s.ranked);
    if (!s.ranked) return;
    model_fields(io, s.model);
    io.list(s.character_of, 4, [&](auto& v) { io.field(v); });
    io.field(s.set.rows);
    io.field(s.set.cols);
}

inline std::vector<uint8_t> encode_setup(const RunSetup& s) {
    return encode_with(s, [](auto& io, auto& v) { setup_fields(io, v); });
}

// Whether every index of the model points inside it and every template has
// a character.
inline bool model_is_whole(const RunSetup& s) {
    const auto inside = [](int64_t i, size_t n) { return i >= 0 && static_cast<size_t>(i) < n; };
    const RankingModel& m = s.model;
    for (const auto& w : m.weights)
        if (!inside(w.first, kFeatureCount)) return false;
    for (const TreeNode& node : m.nodes)
        if (node.feature >= kFeatureCount || !inside(node.next[0], m.nodes.size()) ||
            !inside(node.next[1], m.nodes.size()))
            return false;
    for (const int32_t root : m.roots)
        if (!inside(root, m.nodes.size())) return false;
    if (m.roots.size() != m.depths.size() || s.character_of.size() != s.records.size())
        return false;
    for (const int32_t c : s.character_of)
        if (!inside(c, s.records.size())) return false;
    return true;
}

// False when the bytes are not a whole setup.
inline bool decode_setup(std::span<const uint8_t> bytes, RunSetup& s) {
    return decode_with(bytes, s, [](auto& io, auto& v) { setup_fields(io, v); }) &&
           (!s.ranked || model_is_whole(s));
}

template <class Io, class H>
void hello_fields(Io& io, H& h) {
    io.field(h.threads);
    io.field(h.error);
}

inline std::vector<uint8_t> encode_hello(const WorkerHello& h) {
    return encode_with(h, [](auto& io, auto& v) { hello_fields(io, v); });
}

inline bool decode_hello(std::span<const uint8_t> bytes, WorkerHello& h) {
    return decode_with(bytes, h, [](auto& io, auto& v) { hello_fields(io, v); }) && h.threads >= 1;
}

// The status every process ends with, sent by the first process.
inline std::vector<uint8_t> encode_status(int32_t status) {
    WireWriter w;
    w.put(status);
    return std::move(w.bytes());
}

inline int32_t decode_status(std::span<const uint8_t> bytes) {
    WireReader r(bytes);
    const auto status = r.get<int32_t>();
    return r.complete() ? status : 255;
}

}  // namespace match
