// The closing steps every run shares: the report's checks and last line,
// and the one place where a run's body ends, however it stops.
#pragma once

#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "driver/run_report.h"
#include "state/messages.h"
#include "state/stop.h"

namespace match {

// A report that cannot be written ends the run: its reader would otherwise
// take a cut-short report for a whole one.
inline void check_report(const RunReport& report) {
    if (report.failed()) throw *report.failed();
}

// The report's last line. When it (or an earlier line) did not get through
// and the run had not already failed, the run fails now: the reason is
// printed and the status becomes 255.
inline void end_report(RunReport& report, RunStop& stop, int64_t frames) {
    if (report.active()) report.write(end_line(stop.end, frames, stop.message));
    if (report.failed() && stop.end != RunEnd::error) {
        std::fputs(report.failed()->message.c_str(), stdout);
        std::fflush(stdout);
        stop.status = 255;
    }
}

// Runs a whole run's body and says how it ended: normally, by a RunStop, or
// by anything else thrown (out of memory and the like), which becomes a
// failure line, so every end goes through the same closing steps.
template <class Body>
RunStop run_to_end(Body&& body) {
    try {
        body();
    } catch (const RunStop& s) {
        return s;
    } catch (const std::bad_alloc&) {
        return failure(msg::out_of_memory());
    } catch (const std::exception& e) {
        return failure(msg::internal_error(e.what()));
    }
    return {0, RunEnd::normal, {}};
}

}  // namespace match
