// The user-program error codes the engine raises (the controller's error group 1). Each code is
// raised where the controller's own table says: the prescan codes when RUN begins, the others
// by the instruction that meets the fault.
#pragma once

#include <cstdint>

namespace quarn::simulator::engine {

using TErrorCode = std::uint16_t;

// Zero means success: Execute, EndScan and StacksEmpty compare against it, and any other value
// halts the program through Fail.
inline constexpr TErrorCode kNoError = 0;

// Stacks and signal flow.
inline constexpr TErrorCode kLdStackOverflow = 0x2002;
// Raised by ANB when the main stack holds no block; ORB raises the next code in the same case.
inline constexpr TErrorCode kAnbEmpty = 0x2010;
inline constexpr TErrorCode kOrbTooFew = 0x2011;
// MPS raises this when the branch stack already holds kBranchStackDepth signals.
inline constexpr TErrorCode kMpsOverflow = 0x2013;
// Shared by MRD and MPP, since both need a signal saved by MPS.
inline constexpr TErrorCode kBranchStackEmpty = 0x2016;
// MRD and MPP pass this to LoadSignal, so their main-stack overflow is told apart from a plain
// load's.
inline constexpr TErrorCode kMrdMainOverflow = 0x2015;
inline constexpr TErrorCode kNextStack = 0x2017;
// Compare loads pass this to LoadSignal in place of the default kLdStackOverflow.
inline constexpr TErrorCode kCompareStackOverflow = 0x2035;
// Raised when AND, OR, INV, ANB, ORB or MPS find no signal loaded in the current rung.
inline constexpr TErrorCode kNoSignal = 0x3001;

// Jumps, calls and interruptions.
inline constexpr TErrorCode kCjOperandType = 0x201D;
inline constexpr TErrorCode kCjOutOfRange = 0x201C;
inline constexpr TErrorCode kCjIndexUnknown = 0x201A;
inline constexpr TErrorCode kCjIndexA = 0x2018;
inline constexpr TErrorCode kCjIndexB = 0x2019;
inline constexpr TErrorCode kCjNoPointer = 0x201B;
inline constexpr TErrorCode kCallOperandType = 0x2024;
inline constexpr TErrorCode kCallOutOfRange = 0x2023;
inline constexpr TErrorCode kCallIndexUnknown = 0x2020;
inline constexpr TErrorCode kCallIndexA = 0x201E;
inline constexpr TErrorCode kCallIndexB = 0x201F;
inline constexpr TErrorCode kCallNoMark = 0x2022;
inline constexpr TErrorCode kCallOverflow = 0x2021;
// Raised by SRET when the call stack is empty.
inline constexpr TErrorCode kSretEmpty = 0x2025;
// EndScan returns this when END, FEND or the program's end is reached inside a handler.
inline constexpr TErrorCode kEndInInterrupt = 0x2004;
// Raised by IRET while no handler is running.
inline constexpr TErrorCode kIretInMain = 0x202A;
// StacksEmpty returns one of these at END or FEND, checking the main, branch, loop and call stacks
// in that order and reporting only the first nonempty one.
inline constexpr TErrorCode kEndMainStack = 0x2056;
inline constexpr TErrorCode kEndBranchStack = 0x2057;
inline constexpr TErrorCode kEndLoopStack = 0x2058;
inline constexpr TErrorCode kEndCallStack = 0x2059;
// The IRET codes mirror the END ones stack for stack; StacksEmpty picks between them by its atIret
// flag.
inline constexpr TErrorCode kIretMainStack = 0x2026;
inline constexpr TErrorCode kIretBranchStack = 0x2027;
inline constexpr TErrorCode kIretLoopStack = 0x2028;
inline constexpr TErrorCode kIretCallStack = 0x2029;

// Prescan.
inline constexpr TErrorCode kPrescanPointer = 0x3012;
// Start stores whatever error the decoder reports, with the decoder's index, as the fault and
// returns false.
inline constexpr TErrorCode kPrescanInterrupt = 0x3014;
inline constexpr TErrorCode kPrescanTimedLimit = 0x3013;
inline constexpr TErrorCode kPrescanUnknown = 0x3015;

// Operand types refused by an instruction.
inline constexpr TErrorCode kOutOperand = 0x2003;
inline constexpr TErrorCode kSetRstOperand = 0x200A;
inline constexpr TErrorCode kSetOnC = 0x2005;
inline constexpr TErrorCode kSetOnT = 0x2006;
inline constexpr TErrorCode kSetOnD = 0x2007;
inline constexpr TErrorCode kSetOnA = 0x2008;
inline constexpr TErrorCode kSetOnB = 0x2009;
inline constexpr TErrorCode kTmrOperand = 0x202B;
inline constexpr TErrorCode kCntOperand = 0x202C;
inline constexpr TErrorCode kIncDecOperand = 0x202E;
inline constexpr TErrorCode kArithDestination = 0x2037;
inline constexpr TErrorCode kNegAbsOperand = 0x2038;
inline constexpr TErrorCode kCmpDestination = 0x2030;
inline constexpr TErrorCode kZcpDestination = 0x2031;
inline constexpr TErrorCode kMoveDestination = 0x202F;
inline constexpr TErrorCode kXchFirst = 0x2039;
inline constexpr TErrorCode kXchSecond = 0x203A;
inline constexpr TErrorCode kRotateOperand = 0x203B;
inline constexpr TErrorCode kZrstMixed = 0x2033;
inline constexpr TErrorCode kZrstOperand = 0x2032;
inline constexpr TErrorCode kDecoDestination = 0x2046;
inline constexpr TErrorCode kEncoDestination = 0x2047;
inline constexpr TErrorCode kSumDestination = 0x2048;
inline constexpr TErrorCode kBonDestination = 0x2049;
inline constexpr TErrorCode kSqrDestination = 0x204B;
inline constexpr TErrorCode kPowDestination = 0x204C;
inline constexpr TErrorCode kFltDestination = 0x203C;
inline constexpr TErrorCode kIntDestination = 0x203D;
inline constexpr TErrorCode kPwmOutput = 0x203E;
inline constexpr TErrorCode kPwmOperand = 0x203F;
inline constexpr TErrorCode kDecmpFirst = 0x2041;
inline constexpr TErrorCode kDecmpSecond = 0x2040;
inline constexpr TErrorCode kDecmpThird = 0x2042;
inline constexpr TErrorCode kDezcpFirst = 0x2044;
inline constexpr TErrorCode kDezcpSecond = 0x2043;
inline constexpr TErrorCode kDezcpThird = 0x2045;
inline constexpr TErrorCode kFloatFirst = 0x204F;
inline constexpr TErrorCode kFloatSecond = 0x204E;
inline constexpr TErrorCode kFloatThird = 0x2050;
inline constexpr TErrorCode kDesqrFirst = 0x2053;
inline constexpr TErrorCode kDesqrSecond = 0x2052;
inline constexpr TErrorCode kTrdOperand = 0x2054;
inline constexpr TErrorCode kTwrOperand = 0x2055;

// Values.
inline constexpr TErrorCode kDivideByZero = 0x2036;
inline constexpr TErrorCode kSqrNegative = 0x204A;
inline constexpr TErrorCode kFloatDivideByZero = 0x204D;
inline constexpr TErrorCode kDesqrNegative = 0x2051;
inline constexpr TErrorCode kTimeFormat = 0x205A;

// Operand access.
inline constexpr TErrorCode kIndexValue = 0x3003;
inline constexpr TErrorCode kRangeX = 0x3004;
inline constexpr TErrorCode kRangeY = 0x3005;
inline constexpr TErrorCode kRangeM = 0x3006;
inline constexpr TErrorCode kRangeC = 0x3007;
inline constexpr TErrorCode kRangeT = 0x3008;
inline constexpr TErrorCode kRangeIndex = 0x3009;
inline constexpr TErrorCode kRangeD = 0x300A;
inline constexpr TErrorCode kRangeP = 0x300B;
inline constexpr TErrorCode kRangeI = 0x300C;
inline constexpr TErrorCode kUnknownOperand = 0x300D;
inline constexpr TErrorCode kFloatIn16Bit = 0x300E;
inline constexpr TErrorCode kOperandType = 0x3010;
inline constexpr TErrorCode kOperandToken = 0x3011;

// Interruption queues.
inline constexpr TErrorCode kTimedQueueFirst = 0x4001;     // TIM0; TIM1..TIM3 follow
// QueueError adds the input number to this code, so IN0..IN7 take eight consecutive codes. The
// four timed codes end just below this one and the driver code follows the last external one, so
// resizing a group collides with its neighbour.
inline constexpr TErrorCode kExternalQueueFirst = 0x4005;  // IN0; IN1..IN7 follow
inline constexpr TErrorCode kDriverQueue = 0x400D;
// Communication has no queue code, because its count never passes one.
inline constexpr TErrorCode kMotorStatusQueue = 0x400E;

// A scan that never reaches its end (a jump back onto itself, an endless loop) is cut by the
// watchdog. The controller's table has no code for it, so the workbench shows "undefined".
inline constexpr TErrorCode kWatchdog = 0x3016;

}  // namespace quarn::simulator::engine
