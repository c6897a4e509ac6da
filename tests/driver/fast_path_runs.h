// Whole runs for the fast-path tests: random support and frame files from a
// seeded generator whose raw output the standard fixes, and one run of a
// program over them with given options, its exit status, standard output
// and report.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"

namespace match::testing {

struct RunResult {
    int status = -1;
    std::string out, report;
    bool operator==(const RunResult&) const = default;
};

struct RunFiles {
    std::string dir = make_temp_dir();
    std::string sup = dir + "/t.sup", img = dir + "/f.img";
    int char_num = 0, side = 0, search_range = 4;

    // isa, when given, is the run's MATCH_ISA.
    RunResult run(const std::string& program, std::vector<std::string> options,
                  const std::string& keys = {}, const std::string& isa = {}) const {
        std::vector<std::string> argv;
        if (!isa.empty()) argv = {"/usr/bin/env", "MATCH_ISA=" + isa};
        for (const std::string& a : {program_path(program), std::string("--display=none"),
                                     std::string("--seed=11"), "--report=" + dir + "/r.jsonl"})
            argv.push_back(a);
        argv.insert(argv.end(), options.begin(), options.end());
        for (const std::string& a :
             {sup, std::to_string(char_num), img, std::to_string(side), std::to_string(side),
              std::string("out"), std::to_string(search_range)}) {
            argv.push_back(a);
        }
        const ProcessResult p = run_process(argv, keys, dir);
        return {p.status, p.out, read_file(dir + "/r.jsonl")};
    }
};

struct Draws {
    std::mt19937 gen;
    int below(int n) { return static_cast<int>(gen() % static_cast<uint32_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
};

// A random walk in the glyph grid; now and then a point repeats the last.
inline Points random_template(Draws& d, int count) {
    Points p;
    int x = d.between(0, 300), y = d.between(0, 300);
    const int step = d.between(2, 15);
    for (int i = 0; i < count; ++i) {
        if (i == 0 || d.below(4) != 0) {
            x = std::clamp(x + d.between(-step, step), -10, 310);
            y = std::clamp(y + d.between(-step, step), -10, 310);
        }
        p.emplace_back(x, y);
    }
    return p;
}

// A few straight strokes in a side x side frame; now and then no ink.
inline Points random_strokes(Draws& d, int side) {
    Points ink;
    if (d.below(8) == 0) return ink;
    for (int s = d.between(1, 4); s > 0; --s) {
        const int r0 = d.below(side), c0 = d.below(side), r1 = d.below(side), c1 = d.below(side);
        const int n = std::max(std::abs(r1 - r0), std::abs(c1 - c0)) + 1;
        for (int k = 0; k < n; ++k)
            ink.emplace_back(r0 + (r1 - r0) * k / n, c0 + (c1 - c0) * k / n);
    }
    return ink;
}

inline RunFiles random_run(uint32_t seed) {
    Draws d{std::mt19937(seed)};
    RunFiles f;
    f.side = d.between(20, 48);
    f.search_range = d.between(1, 8);
    std::string sup;
    const int records = d.between(6, 14);
    for (int t = 0; t < records; ++t) sup += support_record(random_template(d, d.between(1, 40)));
    write_file(f.sup, sup);
    f.char_num = std::min(62, records + d.below(3));  // sometimes past the last record
    std::string img;
    for (int k = d.between(4, 9); k > 0; --k)
        img += packed_frame(f.side, f.side, random_strokes(d, f.side));
    write_file(f.img, img);
    return f;
}

}  // namespace match::testing
