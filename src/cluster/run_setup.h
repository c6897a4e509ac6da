// What the first process hands every other one once its start-up checks
// have passed: the templates as it read them, the frame geometry, the
// scoring constants and the frames file to read by offset. Or, when start-up
// ended the run, only the status every process ends with.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cluster/wire_format.h"
#include "input/support_file.h"
#include "recognition/fit_path.h"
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
    uint64_t image_bytes = 0;  // size of the frames file where the first process reads it
    std::string origin;        // the first process, for messages
};

// A process's answer to the setup: its threads, or why it cannot take part.
struct WorkerHello {
    int32_t threads = 1;
    std::string error;  // the run's message, line end included; empty when ready
};

inline std::vector<uint8_t> encode_setup(const RunSetup& s) {
    WireWriter w;
    w.put(static_cast<uint8_t>(s.go));
    w.put(s.status);
    if (!s.go) return std::move(w.bytes());
    w.put_string(s.program);
    w.put(static_cast<uint32_t>(s.records.size()));
    for (const TemplateRecord& rec : s.records) {
        w.put(rec.count);
        w.put(static_cast<uint32_t>(rec.points.size()));
        for (const auto& [x, y] : rec.points) {
            w.put(x);
            w.put(y);
        }
    }
    w.put(s.SearchFactor);
    w.put(s.geo.image_h);
    w.put(s.geo.image_v);
    w.put(s.geo.image_w);
    for (const int16_t v : s.weights) w.put(v);
    w.put(static_cast<uint8_t>(s.path == FitPath::fast));
    w.put_string(s.image_path);
    w.put(s.image_bytes);
    w.put_string(s.origin);
    return std::move(w.bytes());
}

// False when the bytes are not a whole setup.
inline bool decode_setup(std::span<const uint8_t> bytes, RunSetup& s) {
    WireReader r(bytes);
    s.go = r.get<uint8_t>() != 0;
    s.status = r.get<int32_t>();
    if (!s.go) return r.complete();
    s.program = r.get_string();
    s.records.resize(r.get_count(6));
    for (TemplateRecord& rec : s.records) {
        rec.count = r.get<int16_t>();
        rec.points.resize(r.get_count(4));
        for (auto& [x, y] : rec.points) {
            x = r.get<int16_t>();
            y = r.get<int16_t>();
        }
    }
    s.SearchFactor = r.get<int16_t>();
    s.geo.image_h = r.get<int16_t>();
    s.geo.image_v = r.get<int16_t>();
    s.geo.image_w = r.get<int16_t>();
    for (int16_t& v : s.weights) v = r.get<int16_t>();
    s.path = r.get<uint8_t>() != 0 ? FitPath::fast : FitPath::reference;
    s.image_path = r.get_string();
    s.image_bytes = r.get<uint64_t>();
    s.origin = r.get_string();
    return r.complete();
}

inline std::vector<uint8_t> encode_hello(const WorkerHello& h) {
    WireWriter w;
    w.put(h.threads);
    w.put_string(h.error);
    return std::move(w.bytes());
}

inline bool decode_hello(std::span<const uint8_t> bytes, WorkerHello& h) {
    WireReader r(bytes);
    h.threads = r.get<int32_t>();
    h.error = r.get_string();
    return r.complete() && h.threads >= 1;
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
