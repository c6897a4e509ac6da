/*
 * Parses reports of one JSON record per line and describes the first difference between two of
 * them. Records are compared on normalised copies, in which centres and energies are narrowed to
 * float, so digits beyond float precision do not count. An empty result means that the reports
 * agree.
 */
#include "common/report_reading.h"

#include <sstream>

namespace match::testing {
namespace {

using nlohmann::json;

// Numbers under "center" and "energy" compare as floats; all else exactly.
json as_floats(const json& v) {
    // Recurses so that numbers inside nested arrays are narrowed too; other values pass unchanged.
    if (v.is_array()) {
        json out = json::array();
        for (const json& e : v) out.push_back(as_floats(e));
        return out;
    }
    if (v.is_number()) return static_cast<float>(v.get<double>());
    return v;
}

json normalised(const json& record) {
    if (!record.is_object()) return record;
    json out = record;
    if (out.contains("center")) out["center"] = as_floats(out["center"]);
    if (out.contains("templates")) {
        for (json& t : out["templates"]) t["energy"] = as_floats(t["energy"]);
    }
    return out;
}

}  // namespace

std::vector<json> report_records(const std::string& text) {
    std::vector<json> out;
    std::istringstream in(text);
    // A line that is not valid JSON, a blank one included, makes parse throw.
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

std::string compare_reports(const std::vector<json>& ours, const std::vector<json>& expected) {
    for (size_t i = 0; i < ours.size() && i < expected.size(); ++i) {
        json a = normalised(ours[i]);
        const json b = normalised(expected[i]);
        if (a.contains("run") && b.contains("run")) {
            // Fields of "run" that only our record has are ignored, while one that only the
            // expected record has still counts as a difference. The loop walks the untouched
            // original because erasing from a would invalidate an iterator into it.
            for (auto it = ours[i]["run"].begin(); it != ours[i]["run"].end(); ++it) {
                if (!b["run"].contains(it.key())) a["run"].erase(it.key());
            }
        }
        if (a != b) {
            return "record " + std::to_string(i) + " differs:\n ours     " + a.dump() +
                   "\n expected " + b.dump();
        }
    }
    // Checked after the shared records, so a differing record is reported before a differing
    // count.
    if (ours.size() != expected.size()) {
        return std::to_string(ours.size()) + " records, expected " +
               std::to_string(expected.size());
    }
    return {};
}

}  // namespace match::testing
