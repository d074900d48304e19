// Random instruction lists of the shapes IL to LD reads: contacts in series and parallel written
// with AND / OR or as blocks joined by ANB / ORB, inversions, comparisons and edges, outputs on
// branch points written with MPS / MRD / MPP or one after the other, labels and stand-alone
// instructions. Every list is well formed; the same seed gives the same list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarn::decompiler::testing {

std::vector<std::string> RandomIlProgram(std::uint32_t seed);

}  // namespace quarn::decompiler::testing
