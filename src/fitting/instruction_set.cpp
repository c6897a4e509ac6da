/*
 * Picks the vector instruction set for the run by checking a requested name against the known
 * names and then against the processor. A request that fails either check yields the default
 * together with a message, so the caller still gets a set that processor_runs accepts.
 */
#include "fitting/instruction_set.h"

#include <cstdlib>

#include "state/messages.h"

namespace match {

std::string_view instruction_set_name(InstructionSet isa) {
    switch (isa) {
        case InstructionSet::avx512:
            return "avx512";
        case InstructionSet::avx2:
            return "avx2";
        case InstructionSet::sse2:
            break;
    }
    return "sse2";
}

std::optional<InstructionSet> instruction_set_named(std::string_view name) {
    for (const InstructionSet isa : kInstructionSets)
        if (instruction_set_name(isa) == name) return isa;
    return std::nullopt;
}

bool processor_runs(InstructionSet isa) {
#if defined(__x86_64__) || defined(__i386__)
    switch (isa) {
        case InstructionSet::avx512:
            // All four extensions must be present; avx512f alone is not enough.
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                   __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
        case InstructionSet::avx2:
            return __builtin_cpu_supports("avx2");
        case InstructionSet::sse2:
            return true;
    }
#endif
    return isa == InstructionSet::sse2;
}

InstructionSet default_instruction_set() {
    // A processor with AVX2 but no AVX-512 gets sse2 here; avx2 comes only from a request.
    return processor_runs(InstructionSet::avx512) ? InstructionSet::avx512 : InstructionSet::sse2;
}

InstructionSetChoice choose_instruction_set(const char* requested) {
    // An empty value counts as unset, so it brings no refusal.
    if (requested == nullptr || *requested == '\0')
        return {default_instruction_set(), std::nullopt};
    const std::optional<InstructionSet> isa = instruction_set_named(requested);
    if (!isa) {
        return {default_instruction_set(), msg::unknown_instruction_set(requested)};
    }
    if (!processor_runs(*isa)) {
        std::string runs;
        for (const InstructionSet other : kInstructionSets) {
            if (!processor_runs(other)) continue;
            runs += (runs.empty() ? "" : ", ") + std::string(instruction_set_name(other));
        }
        return {default_instruction_set(), msg::instruction_set_not_run(requested, runs)};
    }
    return {*isa, std::nullopt};
}

InstructionSet run_instruction_set() {
    // The environment is read on the first call only, so later changes to MATCH_ISA have no
    // effect; a refusal is dropped here.
    static const InstructionSet chosen = choose_instruction_set(std::getenv("MATCH_ISA")).isa;
    return chosen;
}

}  // namespace match
