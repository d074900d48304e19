// Every text IL to LD shows, exactly as shown.
#pragma once

#include <string_view>

namespace quarn::decompiler::texts {

// "IL to LD failed - line 12 "ORB": no block to join". Lines count from 1, as editors number them.
inline constexpr std::string_view kFailedPrefix = "IL to LD failed - line ";
inline constexpr std::string_view kSuccessPrefix = "IL to LD - ";  // + rung count
inline constexpr std::string_view kSuccessSuffix = " rungs";
inline constexpr std::string_view kEmptyProgram = "IL to LD - the program holds no instruction";
// The name of the edit in the Edit menu ("Undo IL to LD").
inline constexpr std::string_view kStepIlToLd = "IL to LD";
inline constexpr std::string_view kReplaceDiagram =
    "The ladder diagram is not empty. Replace it by the drawing of the IL program?";

// Why a line cannot be drawn.
inline constexpr std::string_view kNotAnInstruction = "not an instruction";
inline constexpr std::string_view kNoCondition = "no condition in front of it";
inline constexpr std::string_view kNoBlockToJoin = "no block to join";
inline constexpr std::string_view kParallelToBranch =
    "a contact in parallel with a condition that already drives an output cannot be drawn";
inline constexpr std::string_view kBlockOfBranch =
    "a block joined to a condition that already drives an output cannot be drawn";
inline constexpr std::string_view kMpsWithoutMpp = "MPS without MPP";
inline constexpr std::string_view kNoMps = "no MPS before it";
inline constexpr std::string_view kWithoutOutput = "conditions that drive no output";
inline constexpr std::string_view kBlocksNotJoined =
    "conditions loaded before it are not joined (ANB or ORB missing)";
inline constexpr std::string_view kInversionInBlock =
    "an inversion inside a block joined in series cannot be drawn";
inline constexpr std::string_view kLabelInsideRung = "a label inside a rung";
inline constexpr std::string_view kTooWide = "the rung needs more than 30 columns";
inline constexpr std::string_view kTooManyRows = "the diagram needs more rows than it can hold";
inline constexpr std::string_view kNotDrawn = "the editor refused to draw this rung";

}  // namespace quarn::decompiler::texts
