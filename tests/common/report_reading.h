// Reading run reports in the tests: one parsed JSON object per line, and a
// record-by-record comparison that treats centres and energies as 32-bit floats.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace match::testing {

std::vector<nlohmann::json> report_records(const std::string& text);

// Empty when equal; else where and how the first difference lies. Keys of
// ours that the other side lacks in the run record are ignored.
std::string compare_reports(const std::vector<nlohmann::json>& ours,
                            const std::vector<nlohmann::json>& expected);

}  // namespace match::testing
