// The texts the live ladder and verify show, in one place.
#pragma once

#include <string_view>

namespace quarn::monitor::texts {

// ---- Verify
inline constexpr std::string_view kSame = "The controller holds this program";
// Followed by kDifferenceCount1, or by " (", the count and kDifferenceCountN, as in "... a
// different program (3 differences):".
inline constexpr std::string_view kDifferentHead = "The controller holds a different program";
inline constexpr std::string_view kDifferenceCount1 = " (1 difference):";
inline constexpr std::string_view kDifferenceCountN = " differences):";  // after " (" and N
inline constexpr std::string_view kInstruction = "Instruction ";
// Used only when an instruction exists on both sides at different indices, followed by that index
// and ")", as in "Instruction 4 (the controller's 5): ".
inline constexpr std::string_view kControllersIndex = " (the controller's ";
// This and kControllerSide come before each side's instruction, which is put in double quotes.
inline constexpr std::string_view kEditorSide = "editor ";
inline constexpr std::string_view kControllerSide = "controller ";
// Takes the place of the side's quoted instruction when that side has no instruction at this
// place.
inline constexpr std::string_view kMissingInController = "missing in the controller";
inline constexpr std::string_view kMissingInEditor = "missing in the editor";
// With kMoreTail, wraps the number of differences not listed, as in "... and 5 more".
inline constexpr std::string_view kMore = "... and ";
inline constexpr std::string_view kMoreTail = " more";
// Followed by ": " and the download's message, or by "." when the download has no message.
inline constexpr std::string_view kNotReadBack = "The program could not be read back";
// Used when the reading got to the end but not every instruction converted, a case with no message
// of its own.
inline constexpr std::string_view kNotReadCompletely =
    "The program could not be read back completely: not every instruction was converted";
inline constexpr std::string_view kVerifyRunning = "Verifying: reading the program back...";
inline constexpr std::string_view kVerifyBusy =
    "The program is being read; try again when it ends.";
inline constexpr std::string_view kNotConnected = "Connect to a controller first.";
inline constexpr std::string_view kVerifyCaption = "Verify";
inline constexpr std::string_view kVerifyIlHint =
    "Read the program back and compare it with this list (the controller must be in STOP) - "
    "Ctrl+Shift+V";
inline constexpr std::string_view kVerifyLadderHint =
    "Compile the diagram, read the program back and compare them (the controller must be in "
    "STOP) - Ctrl+Shift+V";

// ---- The monitor
inline constexpr std::string_view kOn = "ON";
inline constexpr std::string_view kOff = "OFF";
inline constexpr std::string_view kMonitorCaption = "Monitor";
inline constexpr std::string_view kMonitorHint =
    "Watch the program run on the diagram: elements that pass power are lit, operand cells show "
    "their values - Ctrl+Shift+O";
inline constexpr std::string_view kMonitorNotConnected =
    "Monitor: connect to a controller to watch the program run";
inline constexpr std::string_view kMonitorDoesNotCompile =
    "Monitor: the diagram does not compile: ";
inline constexpr std::string_view kMonitorProgramUnknown =
    "Monitor: the program in the controller is not known; upload this diagram, or Verify it "
    "with the controller in STOP";
inline constexpr std::string_view kMonitorDiffers =
    "Monitor: the diagram differs from the program in the controller; upload it, or Verify to "
    "see where";
inline constexpr std::string_view kMonitorWatching = "Monitor: watching the program run";
inline constexpr std::string_view kMonitorSuspendedAt = "Monitor: suspended at ";
inline constexpr std::string_view kBreakpointNeedsSession =
    "A breakpoint acts in a debug session: open one on the IL page (Debug, then Start Debug), "
    "then click the rung's margin.";
inline constexpr std::string_view kBreakpointNeedsProgram =
    "The diagram is not the program the controller runs, so its rungs have no place in it: "
    "upload the diagram, or Verify it.";
inline constexpr std::string_view kBreakpointRefused =
    "The breakpoint was not sent: every breakpoint is in use, or the link is busy.";

}  // namespace quarn::monitor::texts
