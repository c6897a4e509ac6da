/*
 * Flattens the parameter tables of the stages into rows of five strings, the heading first, and
 * lays those rows out as padded text or as a Markdown table. Both layouts work from the same rows,
 * so they differ in form alone.
 */
#include "page/outputs/parameter_list.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "image/image_params.h"
#include "page/characters/characters_params.h"
#include "page/layout/layout_params.h"
#include "page/marks/marks_params.h"
#include "page/model/model_params.h"
#include "page/reading/reading_params.h"
#include "page/words/words_params.h"

namespace match {
namespace {

constexpr StageParams kStages[] = {
    {"image", kImageParams},     {"model", kModelParams},           {"layout", kLayoutParams},
    {"marks", kMarksParams},     {"characters", kCharactersParams}, {"words", kWordsParams},
    {"reading", kReadingParams},
};

using Line = std::array<std::string, 5>;  // stage, name, value, unit, reason

// Row 0 must stay the heading: as_markdown treats that index apart from the values.
std::vector<Line> lines() {
    std::vector<Line> out{{"stage", "name", "value", "unit", "reason"}};
    for (const StageParams& s : kStages)
        for (const ParamRow& r : s.rows)
            out.push_back({std::string(s.stage), std::string(r.name), text_of(r),
                           std::string(r.unit), std::string(r.reason)});
    return out;
}

// Columns padded to their widest, two spaces apart; the reason last, as is.
std::string as_text(const std::vector<Line>& rows) {
    // Widths are counted in bytes and take in the heading, so the subtraction below cannot go
    // under zero.
    std::array<size_t, 4> width{};
    for (const Line& l : rows)
        for (size_t c = 0; c < width.size(); ++c) width[c] = std::max(width[c], l[c].size());
    std::string out;
    for (const Line& l : rows) {
        // A cell of 5 bytes in a column 9 wide is followed by 9 - 5 + 2 = 6 spaces.
        for (size_t c = 0; c < width.size(); ++c)
            out += l[c] + std::string(width[c] - l[c].size() + 2, ' ');
        out += l[4] + "\n";
    }
    return out;
}

// A bare bar would end a Markdown cell early: a|b goes out as a\|b.
std::string cell(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        if (ch == '|') out += '\\';
        out += ch;
    }
    return out;
}

std::string as_markdown(const std::vector<Line>& rows) {
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Line& l = rows[i];
        const std::string name = i == 0 ? l[1] : "`" + l[1] + "`";
        out += "| " + cell(l[0]) + " | " + cell(name) + " | " + cell(l[2]) + " | " + cell(l[3]) +
               " | " + cell(l[4]) + " |\n";
        // Markdown takes the rows for a table only with this separator straight after the heading.
        if (i == 0) out += "|---|---|---|---|---|\n";
    }
    return out;
}

}  // namespace

std::span<const StageParams> stage_params() {
    return kStages;
}

std::string parameter_list(ListForm form) {
    const std::vector<Line> rows = lines();
    return form == ListForm::markdown ? as_markdown(rows) : as_text(rows);
}

}  // namespace match
