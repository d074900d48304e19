// Every text the debugger shows, sends as a description or reports, exactly as the user sees it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quarn::debugger::texts {

// ---- The debug tool bar and the session state.
inline constexpr std::string_view kStartDebugInitial = "Start Debug";
inline constexpr std::string_view kStartDebug = "Start debug";
inline constexpr std::string_view kStopDebug = "Stop debug";
inline constexpr std::string_view kResume = "Resume";
inline constexpr std::string_view kSuspend = "Suspend";
inline constexpr std::string_view kNext = "Next";
inline constexpr std::string_view kExitDebug = "Exit debug";
inline constexpr std::string_view kDebuggingMode = "Controller is in the debugging mode";
inline constexpr std::string_view kStateStop =
    "Program state: STOP. Turn the controller to the RUN mode";
inline constexpr std::string_view kStateSuspended = "Program state: suspended";
inline constexpr std::string_view kStateDebugRunEntered = "Program state: Debug RUN";
inline constexpr std::string_view kStateDebugRunResumed = "Program state: Debug run";
inline constexpr std::string_view kStateRun = "Program state: RUN";
inline constexpr std::string_view kCurrentInstructionIdle = "CI";
inline constexpr std::string_view kCurrentInstruction = "Current instruction = ";
inline constexpr std::string_view kOperandRwError = "Debug  - Operand Read/Write Error";

// ---- Descriptions of the request lists.
inline constexpr std::string_view kDescStartDebugging =
    "StartDebuggingMode = START_DEBUG + DEBUG_SUSPEND_PROG";
inline constexpr std::string_view kDescStopDebugging = "StopDebuggingMode";
inline constexpr std::string_view kDescSuspend = "DebugSuspendProgram";
inline constexpr std::string_view kDescResume = "DebugResumeProgram";
inline constexpr std::string_view kDescNext = "btnDebugNextClick";
// SetBreakPoint sends its list under this description.
inline constexpr std::string_view kDescSetBreakPoint = "SetBreakPoint";
inline constexpr std::string_view kLabelSetBreakpointLine = "Set breakpoint line";
inline constexpr std::string_view kLabelSetBreakpointActivity = "Set breakpoint activity";
inline constexpr std::string_view kLabelGetBreakpointLine = "Get breakpoint line";
inline constexpr std::string_view kLabelGetBreakpointActivity = "Get breakpoint activity";
// DebugSetOperandValue sends each forced operand under this description.
inline constexpr std::string_view kDescSetOperand = "DebugSetOperandValue";
// CancelClicked takes this description when the signal is cancelled, and the next one when the
// value is.
inline constexpr std::string_view kDescCancelSignal = "CancelChangeDebugOperandSignal";
inline constexpr std::string_view kDescCancelValue = "CancelChangeDebugOperandValue";
inline constexpr std::string_view kDescMainRequests = "DebugReadThread - main requests";
inline constexpr std::string_view kDescInstrOperands = "DebugReadThread - read instr operands";
inline constexpr std::string_view kDescWatchOperands = "DebugReadThread - read additional operands";
inline constexpr std::string_view kDescAdditional = "DebugReadThread - AdditionalRequestsArray";
// Not one of the reader's own: the operands of the program lines in view.
inline constexpr std::string_view kDescViewOperands = "DebugReadThread - read operands in view";
// The operand reader's (the ladder monitor's) reads.
inline constexpr std::string_view kDescPolledOperands = "OperandReader - read operands";
inline constexpr std::string_view kDescPolledState = "OperandReader - AdditionalRequestsArray";
// The command line's operand reads.
inline constexpr std::string_view kDescPrintOperand = "DebugPrintOperand";

// ---- The reader's reports.
inline constexpr std::string_view kProgramError =
    "Program error. It is recommended to restart the software";
// A reader report that reaches AppendReport is shown with a "//" prefix, and an identical report
// right after it is dropped, so these two texts count as separate reports.
inline constexpr std::string_view kOperandTimeout = "Operand reading failed - timeout error";
inline constexpr std::string_view kOperandFailed = "Error - operand reading failed";

// ---- Breakpoints.
inline constexpr std::string_view kSetBreakPoint = "Set Break Point ";  // + n
// The n after "BP" counts from 1, as in SetBreakPoint, while the box index given to
// BreakPointShown is n minus 1.
inline constexpr std::string_view kBreakPointBox = "BP";                // + n

// ---- The debug information panel.
inline constexpr std::string_view kBreakPoints = "Break points";
// Heads the format choice that SetInstructionFormat applies to the values column.
inline constexpr std::string_view kProgramOperands = "Program Instruction Operands";
inline constexpr std::string_view kDecimal = "Decimal";
inline constexpr std::string_view kHex = "Hex";
inline constexpr std::string_view kFloat = "Float";
inline constexpr std::string_view kControlOperands = "Control Operands";
inline constexpr std::string_view kOperandSize = "Operand size";
inline constexpr std::string_view kSize16 = "16 bit";
inline constexpr std::string_view kSize32 = "32 bit";
inline constexpr std::string_view kAdd = "Add";
inline constexpr std::string_view kChangeFromList = "Change operand from list";
inline constexpr std::string_view kOperandSignal = "Operand signal";
inline constexpr std::string_view kOperandValue = "Operand value";
inline constexpr std::string_view kCancel = "Cancel";
inline constexpr std::string_view kSetNewValue = "Set new value";
// LetterOfItem compares only first characters with these items, and the first match wins, so each
// item's first letter decides its kind.
inline constexpr std::array<std::string_view, 8> kKindItems = {"X", "Y", "M", "T",
                                                               "C", "D", "A", "B"};
// The signal radio buttons and the codes they force, in order.
inline constexpr std::array<std::string_view, 4> kSignalItems = {"L", "LF", "H", "HP"};
// Paired by position with kSignalItems: BuildForcedOperand takes the chosen button's position,
// checks it against this array's size and forces the code at that position, so the second button
// forces the second code.
inline constexpr std::array<std::uint8_t, 4> kSignalCodes = {0, 4, 2, 3};

// The watch list's pop-up menu, in order.
inline constexpr std::array<std::string_view, 8> kWatchMenu = {
    "Delete", "Move Up", "Move Down", "Set active", "Set inactive", "Dec", "Hex", "Float"};

// ---- Messages of the panel.
inline constexpr std::string_view kWrongOperandType = "Wrong Operand Type";
// AddOperand shows this only for a Refused outcome, an index out of range or unreadable as octal;
// a full list gives ListFull and no message here.
inline constexpr std::string_view kCannotAdd = "Can not add the operand to monitoring list";
// BuildForcedOperand shows this for a missing or out-of-range list position, and for a typed kind
// or index that cannot be read.
inline constexpr std::string_view kWrongOperandSelected = "Wrong operand selected";
// BuildForcedOperand shows this when the typed index reads as a number but its kind refuses it.
inline constexpr std::string_view kCannotChange = "Can not change operand";
// The value text is not a whole number after spaces and one plus sign are trimmed.
inline constexpr std::string_view kWrongValue = "Wrong operand value.";
// The value lies outside the content range of the kind at the chosen 16- or 32-bit width.
inline constexpr std::string_view kValueOutOfRange = "Operand value out of range. ";
// CancelForcing gives this one when the signal is cancelled on a letter that cannot be cancelled,
// and the next one when the value is.
inline constexpr std::string_view kSignalNotCancelable =
    "Wrong operand type. Signal can not be canceled.";
inline constexpr std::string_view kValueNotCancelable =
    "Wrong operand type. Value can not be canceled.";

// ---- Operand texts.
inline constexpr std::string_view kUnread = "???";
inline constexpr std::string_view k32BitPrefix = "32b:";
inline constexpr std::string_view kNotActive = " not active";
// ProgramClicked puts this in front of lines past the program, so a marked report or blank line
// keeps its text after the marker.
inline constexpr std::string_view kMarker = "\t-->\t";
inline constexpr std::string_view kHexPrefix = "0x";
inline constexpr std::string_view kFloatPrefix = "F";
inline constexpr std::string_view kUnknownCode = "?";

// ---- The command line's debug scripts.
inline constexpr std::string_view kScriptSuspendedAt = "suspended at ";  // N ": " TEXT
inline constexpr std::string_view kScriptAt = "at ";                     // N ": " TEXT
inline constexpr std::string_view kScriptRunning = "running";
inline constexpr std::string_view kScriptStopped = "stopped";
inline constexpr std::string_view kScriptBreakAt = "breakpoint ";  // K " at " LINE / K " off"
inline constexpr std::string_view kScriptForced = " forced";
inline constexpr std::string_view kScriptReleased = " released";
inline constexpr std::string_view kScriptLine = "line ";  // N ": " the error
inline constexpr std::string_view kScriptUnknownCommand = "unknown command: ";
inline constexpr std::string_view kScriptWrongArguments = "wrong arguments for ";
inline constexpr std::string_view kScriptWrongOperand = "not an operand: ";
inline constexpr std::string_view kScriptNotCancellable = "only T and C operands are released: ";
inline constexpr std::string_view kScriptNoSession =
    "No debug session: the script has no start before";
inline constexpr std::string_view kScriptNoRun = "The controller did not report RUN in time";
inline constexpr std::string_view kScriptNotSuspended = "The program is not suspended";
inline constexpr std::string_view kScriptNoAnswer = "The controller did not report it in time";
inline constexpr std::string_view kScriptNotTaken = "The link did not take the command";
inline constexpr std::string_view kScriptNoDebugView = "The program cannot be debugged";
inline constexpr std::string_view kScriptNotRead = "The program was not read";

}  // namespace quarn::debugger::texts
