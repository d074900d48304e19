// Transfer, arithmetic, shifts, data processing and floating point: each program runs one scan.
#include <gtest/gtest.h>

#include "tests/simulator/engine/program_run.h"

namespace quarn::simulator::engine {
namespace {

using testing::Case;
using testing::FaultCase;
using testing::Raw;
using testing::RawOperand;
using testing::RunCases;
using testing::RunFaults;

// Cases of one scan without inputs.
struct Once {
  // Name of the case, as reported on failure.
  const char* name;
  // IL text, with instructions separated by semicolons.
  const char* program;
  // Space-separated name=value checks; a ":32" suffix reads the register pair as one 32-bit value.
  const char* expected;
};

// Each case becomes a Case whose only check pairs 0 with its expected assignments. RunCases runs
// the program and compares the results.
void RunOnce(const std::vector<Once>& cases) {
  std::vector<Case> scans;
  for (const Once& c : cases) scans.push_back({c.name, c.program, {{0, c.expected}}});
  RunCases(scans);
}

TEST(EngineData, Transfer) {
  RunOnce({
      {"MOV to every destination kind",
       "MOV K-7 D0; MOV H1F D1; MOV D0 D2; MOV K300 T3; MOV K5 C4; MOV K2 A0; MOV K9 B7",
       "D0=-7 D1=31 D2=-7 T3=300 C4=5 A0=2 B7=9"},
      {"16-bit instructions keep the low word", "MOV K70000 D0; MOV HFFFF D1", "D0=4464 D1=-1"},
      {"32-bit instructions use a pair, low word first", "DMOV K70000 D0",
       "D0:32=70000 D0=4464 D1=1"},
      {"an F constant moves its bit pattern", "DMOV F1.5 D2", "D2:32=1069547520"},
      {"bit operands as words: 16 bits from the operand", "MOV K5 Y0; MOV K10 M0; MOV M0 D5",
       "Y0=1 Y1=0 Y2=1 Y3=0 D5=10"},
      {"index registers move addresses and constants",
       "MOV K3 A1; MOV K42 D10A1; MOV K100@A1 D0; MOV K2 B0; MOV K1 M0B0",
       "D13=42 D0=103 M2=1 M0=0"},
      {"BMOV copies an overlapping block whole", "MOV K1 D0; MOV K2 D1; MOV K3 D2; BMOV D0 D1 K3",
       "D0=1 D1=1 D2=2 D3=3"},
      {"DBMOV moves pairs", "DMOV K70000 D0; DMOV K-5 D2; DBMOV D0 D10 K2",
       "D10:32=70000 D12:32=-5"},
      {"FMOV fills", "FMOV K9 D20 K3; DFMOV K70000 D30 K2",
       "D20=9 D21=9 D22=9 D23=0 D30:32=70000 D32:32=70000"},
      {"XCH", "MOV K1 D0; MOV K2 D1; XCH D0 D1; DMOV K70000 D4; DXCH D4 D6",
       "D0=2 D1=1 D4:32=0 D6:32=70000"},
      {"CMP: above, equal, below",
       "CMP K5 K3 M0; CMP K3 K3 M10; CMP K2 K3 M20; DCMP K70000 K69999 M30",
       "M0=1 M1=0 M2=0 M10=0 M11=1 M12=0 M20=0 M21=0 M22=1 M30=1"},
      {"ZCP: below, inside, above", "ZCP K10 K20 K5 M0; ZCP K10 K20 K15 M3; ZCP K10 K20 K25 M6",
       "M0=1 M1=0 M2=0 M3=0 M4=1 M5=0 M6=0 M7=0 M8=1"},
  });
}

// 300 × 300 = 90000, whose low word is 24464. DIV truncates -7/2 to -3, and MOD keeps the
// dividend's sign: -1. 32767 + 1 wraps to -32768. NEG complements the bits, so 5 becomes -6. SQR
// 17 truncates to 4. POW 2 to the power -1 gives 0.
TEST(EngineData, Arithmetic) {
  RunOnce({
      {"the four operations and the remainder",
       "ADD K5 K-8 D0; SUB K5 K8 D1; MUL K300 K300 D2; DIV K-7 K2 D3; MOD K-7 K2 D4;"
       "DMUL K300 K300 D6",
       "D0=-3 D1=-3 D2=24464 D3=-3 D4=-1 D6:32=90000"},
      {"16-bit results wrap", "ADD K32767 K1 D8; DADD K2147483647 K1 D10",
       "D8=-32768 D10:32=-2147483648"},
      {"INC and DEC", "MOV K5 D0; INC D0; DEC D1; DMOV K65535 D2; DINC D2",
       "D0=6 D1=-1 D2:32=65536"},
      {"word logic",
       "WAND H0F0F HFF00 D0; WOR H0F K240 D1; WXOR HFF H0F D2;"
       "DAND H12345678 H7FFF0000 D4",
       "D0=3840 D1=255 D2=240 D4:32=305397760"},
      {"NEG inverts every bit, ABS",
       "MOV K5 D0; NEG D0; MOV K-9 D1; ABS D1; DMOV K-100000 D2; DABS D2",
       "D0=-6 D1=9 D2:32=100000"},
      {"square root and power",
       "SQR K17 D0; DSQR K100000000 D2; POW K3 K4 D4; POW K2 K-1 D5;"
       "DPOW K2 K20 D6",
       "D0=4 D2:32=10000 D4=81 D5=0 D6:32=1048576"},
      {"timers, counters and index registers as operands",
       "MOV K7 T1; MOV K8 C1; ADD T1 C1 A2; ADD A2 K1 D0", "A2=15 D0=16"},
  });
}

// ROR of H8001 by 1 moves bit 0 to bit 15 and bit 15 to bit 14, giving HC000, which is -16384. ROL
// by 17 on a word acts as a shift by 1, so 1 becomes 2. DECO K5 gives 1 << 5 = 32. ENCO answers
// the highest set bit: 8 for H0120, and 5 for M5 with M1. SUM counts set bits: 8 for H00FF, 31 for
// H7FFFFFFF. BON tests bit 2 of H0004 (1) and bit 3 (0).
TEST(EngineData, ShiftsAndDataProcessing) {
  RunOnce({
      {"rotations", "MOV H8001 D0; ROR D0 K1; MOV K1 D1; ROL D1 K17; DMOV K1 D2; DROR D2 K1",
       "D0=-16384 D1=2 D2:32=-2147483648"},
      {"ZRST of words and bits",
       "MOV K5 D0; MOV K6 D1; MOV K7 D2; ZRST D0 D1; SET M0; SET M1;"
       "SET M2; ZRST M1 M2",
       "D0=0 D1=0 D2=7 M0=1 M1=0 M2=0"},
      {"ZRST of timers and counters", "MOV K5 T0; MOV K6 C3; ZRST T0 T1; ZRST C3 C3", "T0=0 C3=0"},
      {"DECO to bits and to a word", "DECO K3 M0 K3; DECO K5 D0 K3", "M3=1 M2=0 M4=0 D0=32"},
      {"ENCO of a word and of bits", "MOV H0120 D0; ENCO D0 D1 K4; SET M5; SET M1; ENCO M0 D2 K3",
       "D1=8 D2=5"},
      {"SUM and BON", "SUM H00FF D0; DSUM H7FFFFFFF D2; BON H0004 M0 K2; BON H0004 M1 K3",
       "D0=8 D2:32=31 M0=1 M1=0"},
  });
}

// 1.5 + 2 and 7 / 2 both give 3.5, so D0 and D6 hold the same pattern. -27 × 0.1 truncates to -2
// rather than -3. A 16-bit INT of 100000 holds at 32767 instead of wrapping.
TEST(EngineData, FloatingPoint) {
  RunOnce({
      {"FLT and INT", "FLT K-3 D0; INT D0 D2; DFLT K100000 D4; DINT D4 D6",
       "D0:32=-1069547520 D2=-3 D6:32=100000"},
      {"the four operations, square root, power (results as single-precision patterns)",
       "DEADD F1.5 K2 D0; DESUB F1.5 F0.25 D2; DEMUL F2.5 F2.0 D4; DEDIV K7 K2 D6; DESQR F16.0 D8;"
       "DEPOW F2.0 K3 D10",
       "D0:32=1080033280 D2:32=1067450368 D4:32=1084227584 D6:32=1080033280 D8:32=1082130432 "
       "D10:32=1090519040"},
      {"INT truncates towards zero and holds its width",
       "DEMUL K-27 F0.1 D0; DINT D0 D2; DEMUL K100000 K1 D4; INT D4 D6", "D2:32=-2 D6=32767"},
      {"DECMP and DEZCP", "DECMP F1.5 K1 M0; DEZCP K1 K2 F1.5 M3", "M0=1 M1=0 M2=0 M3=0 M4=1 M5=0"},
  });
}

// The trailing number is the index of the faulting instruction. For example, DWR is the fourth
// instruction, index 3, after three MOVs. DMOV at D391 would need D392 and fails. An index of 200
// pushes X0 past X177.
TEST(EngineData, ValueAndOperandErrors) {
  RunFaults({
      {"integer division by zero", "DIV K1 K0 D0", kDivideByZero, 0},
      {"remainder of a division by zero", "MOV K1 D0; MOD D0 D1 D2", kDivideByZero, 1},
      {"square root of a negative number", "SQR K-1 D0", kSqrNegative, 0},
      {"floating point division by zero", "DEDIV K1 K0 D0", kFloatDivideByZero, 0},
      {"floating point square root of a negative number", "DESQR K-1 D0", kDesqrNegative, 0},
      {"an F constant in a 16-bit instruction", "MOV F1.5 D0", kFloatIn16Bit, 0},
      {"an indexed D beyond D391", "MOV K400 A0; MOV K1 D0A0", kRangeD, 1},
      {"a 32-bit D at D391 has no pair", "DMOV K1 D391", kRangeD, 0},
      {"an indexed X beyond X177", "MOV K200 A0; LD X0A0; OUT Y0", kRangeX, 1},
      {"an indexed Y", "MOV K130 A0; LD X0; OUT Y0A0", kRangeY, 2},
      {"M read as a word beyond M127", "MOV M120 D0", kRangeM, 0},
      {"an indexed C", "MOV K70 A0; RST C0A0", kRangeC, 1},
      {"an indexed T", "MOV K64 A0; RST T0A0", kRangeT, 1},
      {"an indexed index register", "MOV K9 A0; MOV K1 B0A0", kRangeIndex, 1},
      {"an indexed K beyond the largest number", "MOV K1 A0; DMOV K2147483647@A0 D0", kIndexValue,
       1},
      {"TWR with an hour of 25", "MOV K25 D0; TWR D0", kTimeFormat, 1},
      {"DWR with February 30", "MOV K2024 D0; MOV K2 D1; MOV K30 D2; DWR D0", kTimeFormat, 3},
      {"PWM on an output that cannot carry it", "PWM K1 K2 Y5", kPwmOutput, 0},
      {"ZRST of two kinds", "ZRST D0 M0", kZrstMixed, 0},
  });
}

// Operands the IL parser refuses but stored words may hold: each instruction raises its own code.
TEST(EngineData, OperandKindErrors) {
  // Shorthand operands of a kind letter and a number. Four-field forms such as {'K', 1, 'C', 0}
  // add an index letter and its number.
  const RawOperand d0{'D', 0};
  const RawOperand k1{'K', 1};
  const RawOperand t0{'T', 0};
  const RawOperand m0{'M', 0};
  // One stored line the parser would refuse, with the error code its instruction must raise.
  struct Kind {
    const char* name;
    // Built by Raw from a mnemonic and its operands, bypassing the IL parser.
    TStoredLine line;
    TErrorCode code;
  } kinds[] = {
      {"OUT D0", Raw("OUT", {d0}), kOutOperand},
      {"SET C0", Raw("SET", {{'C', 0}}), kSetOnC},
      {"SET T0", Raw("SET", {t0}), kSetOnT},
      {"SET D0", Raw("SET", {d0}), kSetOnD},
      {"SET A0", Raw("SET", {{'A', 0}}), kSetOnA},
      {"SET B0", Raw("SET", {{'B', 0}}), kSetOnB},
      {"RST X0", Raw("RST", {{'X', 0}}), kSetRstOperand},
      {"TMR D0", Raw("TMR", {d0, k1}), kTmrOperand},
      {"CNT T0", Raw("CNT", {t0, k1}), kCntOperand},
      {"CJ D0", Raw("CJ", {d0}), kCjOperandType},
      {"CALL D0", Raw("CALL", {d0}), kCallOperandType},
      {"INC K1", Raw("INC", {k1}), kIncDecOperand},
      {"ADD to K", Raw("ADD", {k1, k1, k1}), kArithDestination},
      {"NEG K1", Raw("NEG", {k1}), kNegAbsOperand},
      {"CMP to D", Raw("CMP", {k1, k1, d0}), kCmpDestination},
      {"ZCP to D", Raw("ZCP", {k1, k1, k1, d0}), kZcpDestination},
      {"MOV to K", Raw("MOV", {k1, k1}), kMoveDestination},
      {"XCH K D", Raw("XCH", {k1, d0}), kXchFirst},
      {"XCH D K", Raw("XCH", {d0, k1}), kXchSecond},
      {"ROR K", Raw("ROR", {k1, k1}), kRotateOperand},
      {"ZRST K", Raw("ZRST", {k1, k1}), kZrstOperand},
      {"DECO to K", Raw("DECO", {k1, k1, k1}), kDecoDestination},
      {"ENCO to K", Raw("ENCO", {k1, k1, k1}), kEncoDestination},
      {"SUM to K", Raw("SUM", {k1, k1}), kSumDestination},
      {"BON to D", Raw("BON", {k1, d0, k1}), kBonDestination},
      {"SQR to T", Raw("SQR", {k1, t0}), kSqrDestination},
      {"POW to T", Raw("POW", {k1, k1, t0}), kPowDestination},
      {"FLT to T", Raw("FLT", {k1, t0}), kFltDestination},
      {"INT to K", Raw("INT", {d0, k1}), kIntDestination},
      {"PWM to M", Raw("PWM", {k1, k1, m0}), kPwmOperand},
      {"DECMP T first", Raw("DECMP", {t0, k1, m0}), kDecmpFirst},
      {"DECMP T second", Raw("DECMP", {k1, t0, m0}), kDecmpSecond},
      {"DECMP to D", Raw("DECMP", {k1, k1, d0}), kDecmpThird},
      {"DEZCP T first", Raw("DEZCP", {t0, k1, k1, m0}), kDezcpFirst},
      {"DEZCP T second", Raw("DEZCP", {k1, t0, k1, m0}), kDezcpSecond},
      {"DEZCP to D", Raw("DEZCP", {k1, k1, k1, d0}), kDezcpThird},
      {"DEADD T first", Raw("DEADD", {t0, k1, d0}), kFloatFirst},
      {"DEPOW T second", Raw("DEPOW", {k1, t0, d0}), kFloatSecond},
      {"DEDIV to T", Raw("DEDIV", {k1, k1, t0}), kFloatThird},
      {"DESQR T", Raw("DESQR", {t0, d0}), kDesqrFirst},
      {"DESQR to T", Raw("DESQR", {k1, t0}), kDesqrSecond},
      {"TRD T0", Raw("TRD", {t0}), kTrdOperand},
      {"TWR T0", Raw("TWR", {t0}), kTwrOperand},
      {"an unknown kind letter", Raw("MOV", {{'Q', 1}, d0}), kUnknownOperand},
      {"an unknown index letter", Raw("MOV", {{'K', 1, 'C', 0}, d0}), kOperandToken},
      {"CJ with an unknown index letter", Raw("CJ", {{'P', 1, 'C', 0}}), kCjIndexUnknown},
      {"CALL with an unknown index letter", Raw("CALL", {{'P', 1, 'C', 0}}), kCallIndexUnknown},
      {"index register A9", Raw("MOV", {{'K', 1, 'A', 9}, d0}), kRangeIndex},
      {"D500", Raw("MOV", {k1, {'D', 500}}), kRangeD},
      {"CJ P40", Raw("CJ", {{'P', 40}}), kCjOutOfRange},
      {"CALL P40", Raw("CALL", {{'P', 40}}), kCallOutOfRange},
  };
  // Each case has empty IL text and runs its single stored line instead. The fault is expected at
  // index 0, the only instruction.
  std::vector<FaultCase> cases;
  for (const Kind& kind : kinds) cases.push_back({kind.name, "", kind.code, 0, {kind.line}});
  RunFaults(cases);
}

}  // namespace
}  // namespace quarn::simulator::engine
