/*
 * Takes each frame through drawing, report and character output in that order, under one running
 * column, ImageNo.
 */
#include "cluster/ordered_output.h"

#include "display/results_table.h"
#include "driver/frame_drawing.h"
#include "driver/input_warnings.h"
#include "driver/run_stop.h"

namespace match {

template <class Variant>
void OrderedOutput<Variant>::write(FrameResult& r, const FramePlan* plan) {
    if (draws()) {
        warn_when_screen_full<Variant>(ImageNo);
        draw_frame<Variant>(g_, *plan, library_, r.outcome, r.stop, ImageNo);
    }
    // Thrown after drawing but before the report, so a stopped frame uses up no column.
    if (r.stop) throw *r.stop;
    r.outcome.column = ImageNo;
    report_.write_frame(r.outcome);
    check_report(report_);
    write_characters(characters_, r.outcome);
    ++frames_shown_;
    ++ImageNo;
    // ImageNo has already advanced: after column 24 it is 25, so page 0 is written.
    if (Variant::kWaitEveryFrame && ImageNo % 25 == 0) {
        screen_.write_page(ImageNo / 25 - 1);
        if (draws()) show_page_clear(g_);
    }
}

template class OrderedOutput<SingleScale>;
template class OrderedOutput<PerAxis>;

}  // namespace match
