// Every stage's tuning values, as `readpage --print-parameters` lists them:
// the stages in the order a page passes through them, each value with its
// stage, name, value, unit and reason; as aligned text, or as one Markdown
// table (the one docs/readpage.md holds).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "state/tuning_param.h"

namespace match {

struct StageParams {
    std::string_view stage;
    std::span<const ParamRow> rows;
};

// image, model, layout, marks, characters, words, reading.
std::span<const StageParams> stage_params();

enum class ListForm { text, markdown };

// A header line, then a line per value.
std::string parameter_list(ListForm form);

}  // namespace match
