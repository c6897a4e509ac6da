// What mksupport prints of its templates: the table of figures per
// character, the summaries, and a warning for each character whose points
// per sample one of the programs would turn away.
#pragma once

#include <vector>

#include "templates/point_spacing.h"

namespace match::mksupport {

void print_table(const std::vector<Row>& rows, bool against);
void print_summary(const char* what, std::vector<float> ratios);
void warn_outside(const std::vector<Row>& rows);

}  // namespace match::mksupport
