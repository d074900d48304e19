// Reads an instruction list into rungs: the stack machine of the controller (accumulator, block
// stack for ANB / ORB, branch stack for MPS / MRD / MPP) run on shapes instead of values, so that
// every rung comes out as the tree its lines spell.
//
// A line the ladder cannot hold stops the reading with the line's index and the reason: a line
// that is no instruction, a stack shape no rung draws (ORB without a block, OR after an output,
// MPS without MPP), conditions that drive no output, a label inside a rung.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decompiler/rung_tree.h"

namespace quarn::decompiler {

struct LineFault {
  int Line = 0;  // index into the lines
  std::string_view Reason;
};

// Answers a fault to stop the reading at a rung that cannot be drawn after all.
using RungSink = std::function<std::optional<LineFault>(Rung& rung)>;

// Hands every rung to the sink as soon as its last line is read, so that a long program is drawn
// while it is read. Blank lines and comment lines are skipped, comments after an instruction
// ignored; NOP lines do nothing and are dropped. Labels (P, I) belong to the rung that follows
// them. Answers the first fault, of the reading or of the sink.
std::optional<LineFault> ReadIlRungs(const std::vector<std::string>& lines, const RungSink& sink);

}  // namespace quarn::decompiler
