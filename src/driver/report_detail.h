// How much of each frame the run report holds: everything (the default), or
// only the frame's own fields, its candidates and their place sums
// (--report-detail=candidates, a few dozen bytes a frame instead of kilobytes).
#pragma once

namespace match {

enum class ReportDetail { full, candidates };

}  // namespace match
