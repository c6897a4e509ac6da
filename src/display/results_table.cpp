// The drawing steps of the results table that are the same in both
// programs: the progress-bar segment, axmatch's separator and page clear.
#include "display/results_table.h"

#include <cmath>

namespace match {

void show_template_segment(Graphics& g, int c, int char_num) {
    if (char_num <= 0 || c < 0 || c >= char_num) return;
    const double N = char_num;
    const double from = std::trunc(static_cast<double>(c) / N * 100.0);
    const double to = std::trunc(static_cast<double>(c + 1) / N * 100.0);
    bar(g, static_cast<int>(from), kProgressTop, static_cast<int>(to), kProgressBottom);
}

void show_separator(Graphics& g) {
    setcolor(g, kSeparatorColour);
    line(g, 0, kSeparatorY, kScreenWidth - 1, kSeparatorY);
}

void show_page_clear(Graphics& g) {
    cleardevice(g);
    show_separator(g);
}

}  // namespace match
