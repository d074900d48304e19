// The texts the simulator writes: its verbose log and the messages of klem-sim.
#pragma once

#include <string_view>

namespace quarn::simulator::texts {

// Verbose log, one line per event; frames follow the prefix without their CR LF.
inline constexpr std::string_view kLogReceived = "recv ";
inline constexpr std::string_view kLogSent = "send ";
inline constexpr std::string_view kLogBadLrc = "ignored, wrong LRC: ";
inline constexpr std::string_view kLogMalformed = "ignored, not a frame: ";
inline constexpr std::string_view kLogOverlong = "ignored, frame too long: ";
inline constexpr std::string_view kLogNoAnswer = "no answer (other device id or broadcast)";
inline constexpr std::string_view kLogFaultDrop = "fault: answer dropped";
inline constexpr std::string_view kLogFaultCorrupt = "fault: answer sent with a wrong LRC";
inline constexpr std::string_view kLogFaultDelay = "fault: answer delayed by ms ";
inline constexpr std::string_view kLogFaultSplit = "fault: answer written in pieces: ";
inline constexpr std::string_view kLogOutputStalled = "output not taken: answers discarded";
inline constexpr std::string_view kLogStreamError = "write error: answers discarded";
inline constexpr std::string_view kLogStreamClosed = "the line was closed";

}  // namespace quarn::simulator::texts

namespace quarn::simulator::texts {

// Failures of building a controller or preloading its program.
inline constexpr std::string_view kUnknownModel = "unknown model: ";
// The quoted model names, separated by ", ", stand between these two.
inline constexpr std::string_view kModelChoice = " (one of ";
inline constexpr std::string_view kModelChoiceEnd = ")";
inline constexpr std::string_view kWrongProgramLine = "wrong program line ";
inline constexpr std::string_view kProgramTooLong = "the program has more lines than the memory";
inline constexpr std::string_view kCannotWriteMemory = "cannot write the program memory file ";
inline constexpr std::string_view kNotAMemoryFile = "not a program memory file: ";

}  // namespace quarn::simulator::texts

namespace quarn::simulator::texts {

// klem-sim.
inline constexpr std::string_view kCannotKeepMemory = "cannot keep the program memory: ";
inline constexpr std::string_view kCannotReadProgram = "cannot read the program file: ";
inline constexpr std::string_view kCannotServe = "cannot serve: ";

}  // namespace quarn::simulator::texts

namespace quarn::simulator::texts {

// Commands on klem-sim's standard input.
inline constexpr std::string_view kConsoleHelp =
    "commands: run, stop, x N 0|1 (input XN), clear (errors), state, help";
inline constexpr std::string_view kConsoleUnknown = "unknown command (try help): ";
inline constexpr std::string_view kConsoleRun = "RUN";
inline constexpr std::string_view kConsoleStop = "STOP";
inline constexpr std::string_view kConsoleCleared = "errors cleared";
inline constexpr std::string_view kConsoleNoProgramError = "none";

}  // namespace quarn::simulator::texts
