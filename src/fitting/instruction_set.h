// The vector instruction sets the fast fit has kernels for, which of them
// this processor runs, and the one a run uses: AVX-512 where the processor
// runs it, else SSE2 (the AVX2 kernel measured slower than the two-lane SSE2
// fit on font and grid-like frames, so it runs only when asked for), or the
// one named by MATCH_ISA (sse2, avx2 or avx512), so that every kernel can be
// tried on one machine. Every kernel gives the same bits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace match {

enum class InstructionSet { sse2, avx2, avx512 };

inline constexpr InstructionSet kInstructionSets[] = {InstructionSet::sse2, InstructionSet::avx2,
                                                      InstructionSet::avx512};

std::string_view instruction_set_name(InstructionSet isa);
std::optional<InstructionSet> instruction_set_named(std::string_view name);

// Whether this processor runs the set's kernel (sse2 always, on x86-64).
bool processor_runs(InstructionSet isa);
InstructionSet default_instruction_set();

// The choice for a given MATCH_ISA value (null: unset), or the one-line
// reason it cannot be honoured.
struct InstructionSetChoice {
    InstructionSet isa = InstructionSet::sse2;
    std::optional<std::string> refusal;  // one line, without its line end
};
InstructionSetChoice choose_instruction_set(const char* requested);

// The run's choice from the environment; the default when MATCH_ISA is
// unusable (the programs refuse that at start-up, see options.h).
InstructionSet run_instruction_set();

}  // namespace match
