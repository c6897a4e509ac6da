// How many of the asked-for template records a support file really holds,
// so that a file that runs out early (empty, cut short, all 0xFF words) can
// be named at start-up: its missing records still read as -1 and are
// rejected, but the user learns why.
#pragma once

#include <cstdio>
#include <optional>
#include <span>

#include "input/support_file.h"

namespace match {

// The number of leading records, as read from in, that lie wholly within the
// file with a count of 0 or more. None when that is not known: in is no
// regular file, or a record with too many points stops the reading (the run
// refuses that one by itself).
std::optional<int> support_records_held(std::FILE* in, std::span<const TemplateRecord> records);

}  // namespace match
