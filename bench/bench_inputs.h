// The benchmarks' inputs: the 62 stroke templates and the grid-like frame of
// the speed conformance run (speed.sup, speed.img), read with the programs'
// own readers, and one template loaded and ready to fit.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "input/support_file.h"
#include "recognition/template_library.h"
#include "recognition/template_scoring.h"
#include "state/frame_record.h"

namespace match::bench {

inline constexpr int16_t kSearchFactor = 4;

// A benchmark's input file, opened for reading; throws naming the path.
std::FILE* open_bench_file(const std::string& path);
// The first 62 records of the support file at path.
std::vector<TemplateRecord> read_bench_support(const std::string& path);

const std::vector<TemplateRecord>& speed_records();
// The same records with every point on a grid position of its own: a point
// on a position taken by an earlier one moves to the nearest free one. The
// fast path fits positions, and these give it nothing to share.
const std::vector<TemplateRecord>& spread_records();
const std::vector<uint8_t>& speed_frame_bytes();  // one 64 x 64 frame
inline constexpr FrameGeometry kSpeedGeometry{64, 64, 8};

template <class Variant>
FrameSamples speed_samples();

// The accepted template with the most points for the frame, loaded.
template <class Variant>
int largest_fitted_template(const FrameSamples& f);

}  // namespace match::bench
