// Contacts, coils, the signal stacks and their errors: tables of small programs.
#include <gtest/gtest.h>

#include "program_model/catalogue.h"
#include "tests/simulator/engine/program_run.h"

namespace quarn::simulator::engine {
namespace {

using testing::Case;
using testing::FaultCase;
using testing::Repeat;
using testing::RunCases;
using testing::RunFaults;

// Steps check only the operands they name. The third step of the series and parallel case, for
// instance, leaves Y0 unchecked.
TEST(EngineLogic, ContactsAndCoils) {
  // In the ANB case, 0b0110 turns X1 and X2 on, so both X0|X1 and X2|X3 are on and Y0=1; 0b0011
  // leaves X2|X3 off. X7 is bit 0x80 of a step, and Y17 and Y15 are read as octal names. In the
  // last case LD Y0 already sees what OUT Y0 wrote earlier in the same scan.
  RunCases({
      {"LD and OUT follow the input", "LD X0; OUT Y0; END", {{0b1, "Y0=1"}, {0b0, "Y0=0"}}},
      {"LDI", "LDI X0; OUT Y0; END", {{0b0, "Y0=1"}, {0b1, "Y0=0"}}},
      {"series and parallel contacts",
       "LD X0; AND X1; OUT Y0; LD X0; ANI X1; OUT Y1; LD X1; OR X0; OUT Y2; LD X1; ORI X0; OUT Y3;"
       "END",
       {{0b01, "Y0=0 Y1=1 Y2=1 Y3=0"}, {0b11, "Y0=1 Y1=0 Y2=1 Y3=1"}, {0b10, "Y3=1 Y2=1 Y1=0"}}},
      {"one signal drives several coils, and goes on in series after them",
       "LD X0; OUT Y0; OUT M5; AND X1; OUT Y1; END",
       {{0b01, "Y0=1 M5=1 Y1=0"}, {0b11, "Y1=1"}}},
      {"contacts on outputs, relays, timers and counters",
       "LD X0; OUT M0; LD M0; OUT Y0; LD Y0; OUT Y1; LDI T0; OUT Y2; LDI C0; OUT Y3; END",
       {{0b1, "M0=1 Y0=1 Y1=1 Y2=1 Y3=1"}}},
      {"X, Y in octal: X17 is input 15", "LD X7; OUT Y17; END", {{0x80, "Y17=1 Y15=0"}}},
      {"INV",
       "LD X0; INV; OUT Y0; LD X0; AND X1; INV; OUT Y1; END",
       {{0b01, "Y0=0 Y1=1"}, {0b11, "Y1=0"}}},
      {"ANB joins two blocks in series",
       "LD X0; OR X1; LD X2; OR X3; ANB; OUT Y0; END",
       {{0b0110, "Y0=1"}, {0b0011, "Y0=0"}, {0b1001, "Y0=1"}}},
      {"ORB joins two blocks in parallel",
       "LD X0; AND X1; LD X2; AND X3; ORB; OUT Y0; END",
       {{0b0011, "Y0=1"}, {0b1100, "Y0=1"}, {0b0101, "Y0=0"}}},
      {"MPS, MRD, MPP branch one signal",
       "LD X0; MPS; AND X1; OUT Y0; MRD; AND X2; OUT Y1; MPP; ANI X3; OUT Y2; END",
       {{0b0011, "Y0=1 Y1=0 Y2=1"}, {0b1100, "Y0=0 Y1=0 Y2=0"}, {0b1101, "Y1=1 Y2=0"}}},
      {"a block inside a branch",
       "LD X0; MPS; LD X1; OR X2; ANB; OUT Y0; MPP; OUT Y1; END",
       {{0b101, "Y0=1 Y1=1"}, {0b001, "Y0=0 Y1=1"}}},
      {"SET and RST latch",
       "LD X0; SET M0; LD X1; RST M0; LD M0; OUT Y0; END",
       {{0b01, "M0=1 Y0=1"}, {0b00, "M0=1"}, {0b10, "M0=0 Y0=0"}, {0b00, "M0=0"}}},
      {"applied instructions without a signal always act",
       "MOV K5 D0; SET Y1; END",
       {{0, "D0=5 Y1=1"}}},
      {"instructions after an output go on with its rung's signal",
       "LD X0; OUT Y0; MOV K7 D0; END",
       {{0b0, "D0=0"}, {0b1, "D0=7"}}},
      {"a label starts a new rung", "LD X0; CJ P1; P 1; MOV K9 D1; END", {{0b0, "D1=9"}}},
      {"outputs are written at the end of the scan, not before",
       "LD X0; OUT Y0; LD Y0; OUT Y1; END",
       {{0b1, "Y0=1 Y1=1"}}},
  });
}

// LDP gives Y0=1 only in the first of two scans with X0 on, and LDF gives Y1=1 only in the scan
// after X0 drops. M0 is set after LDP M0 has been read, so its edge shows one scan later. In the
// CNT case, step value 2 turns X1 on and X0 off, and RST clears both C1's value and its contact. A
// rising edge at the preset leaves C1 held at 3. DCNT reads D0 and D1 as the 32-bit preset 70000.
TEST(EngineLogic, EdgeContactsAndPulseFormsFireOnce) {
  RunCases({
      {"LDP, LDF",
       "LDP X0; OUT Y0; LDF X0; OUT Y1; END",
       {{0b1, "Y0=1 Y1=0"}, {0b1, "Y0=0 Y1=0"}, {0b0, "Y0=0 Y1=1"}, {0b0, "Y1=0"}}},
      {"ANDP, ANDF, ORP, ORF",
       "LD X1; ANDP X0; OUT Y0; LD X1; ANDF X0; OUT Y1; LDI X1; ORP X0; OUT Y2; LDI X1; ORF X0;"
       "OUT Y3; END",
       {{0b11, "Y0=1 Y1=0 Y2=1 Y3=0"}, {0b11, "Y0=0 Y2=0"}, {0b10, "Y1=1 Y3=1"}}},
      {"an edge contact on a relay set later in the scan fires in the next scan",
       "LDP M0; OUT Y0; LD X0; OUT M0; END",
       {{0b1, "Y0=0 M0=1"}, {0b1, "Y0=1"}, {0b1, "Y0=0"}}},
      {"INCP counts rising edges, INC every scan",
       "LD X0; INCP D0; LD X0; INC D1; END",
       {{1, "D0=1 D1=1"}, {1, "D0=1 D1=2"}, {0, "D0=1 D1=2"}, {1, "D0=2 D1=3"}}},
      {"a P form without a signal acts once",
       "MOVP K3 D0; INC D0; END",
       {{0, "D0=4"}, {0, "D0=5"}}},
      {"CNT counts rising edges up to its preset",
       "LD X0; CNT C1 K3; LD C1; OUT Y0; LD X1; RST C1; END",
       {{1, "C1=1 Y0=0"},
        {0, "C1=1"},
        {1, "C1=2"},
        {0, ""},
        {1, "C1=3 Y0=1"},
        {0, ""},
        {1, "C1=3 Y0=1"},
        {2, "C1=0 C1c=0"},
        {0, "Y0=0"}}},
      {"DCNT counts in 32 bits", "DMOV K70000 D0; LD X0; DCNT C2 D0; END", {{1, "C2:32=1"}}},
  });
}

// With D0=5, LD& D0 K4 is on because 5 & 4 = 4 is not zero, and LD^ D0 K5 is off because 5 ^ 5 =
// 0. In the 32-bit case, 100000 is 0x186A0, so the 16-bit LD> sees the low word 0x86A0. As a
// signed 16-bit value that is -31072, which is not above 0. X0 compared as a word gathers inputs
// upward from X0, so 0b101 gives 5.
TEST(EngineLogic, ComparisonAndLogicContacts) {
  RunCases({
      {"LD forms",
       "MOV K5 D0; LD= D0 K5; OUT Y0; LD> D0 K5; OUT Y1; LD< D0 K7; OUT Y2; LD<> D0 K5; OUT Y3;"
       "LD<= D0 K5; OUT Y4; LD>= D0 K6; OUT Y5; LD& D0 K4; OUT Y6; LD| D0 K0; OUT Y7;"
       "LD^ D0 K5; OUT M0; END",
       {{0, "Y0=1 Y1=0 Y2=1 Y3=0 Y4=1 Y5=0 Y6=1 Y7=1 M0=0"}}},
      {"AND and OR forms",
       "MOV K-3 D0; LD X0; AND< D0 K0; OUT Y0; LD X0; OR>= D0 K0; OUT Y1; LD X0; AND^ D0 K-3;"
       "OUT Y2; LD X0; OR| D0 K0; OUT Y3; END",
       {{0, "Y0=0 Y1=0 Y2=0 Y3=1"}, {1, "Y0=1 Y1=1 Y2=0 Y3=1"}}},
      {"32-bit forms read D pairs; 16-bit forms only the low word",
       "DMOV K100000 D10; DLD> D10 K99999; OUT Y0; LD> D10 K0; OUT Y1; DLD= D10 K100000;"
       "OUT Y2; LD X0; DOR<> D10 K100000; OUT Y3; END",
       {{0, "Y0=1 Y1=0 Y2=1 Y3=0"}}},
      {"a bit operand compared as a word: 16 bits from it",
       "LD= X0 K5; OUT Y0; END",
       {{0b101, "Y0=1"}, {0b111, "Y0=0"}}},
  });
}

// The LD fault falls at index kMainStackDepth + 1, the (kMainStackDepth + 2)th LD; likewise
// kBranchStackDepth MPS fit and the next one faults. The MRD case fills the main stack with LDs
// after the MPS, so MRD overflows it.
TEST(EngineLogic, StackErrors) {
  RunFaults({
      {"a coil without a signal", "OUT Y0; END", kNoSignal, 0},
      {"a series contact without a signal", "AND X0; OUT Y0; END", kNoSignal, 0},
      {"INV without a signal", "INV; END", kNoSignal, 0},
      {"MPS without a signal", "MPS; END", kNoSignal, 0},
      {"ANB with an empty main stack", "LD X0; ANB; OUT Y0; END", kAnbEmpty, 1},
      {"ORB with one block", "LD X0; ORB; OUT Y0; END", kOrbTooFew, 1},
      {"MRD without MPS", "LD X0; MRD; OUT Y0; END", kBranchStackEmpty, 1},
      {"MPP after the last MPP", "LD X0; MPS; OUT Y0; MPP; OUT Y1; MPP; END", kBranchStackEmpty, 5},
      {"END with a block left on the main stack", "LD X0; LD X1; OUT Y0; END", kEndMainStack, 3},
      {"END with a branch left open", "LD X0; MPS; OUT Y0; END", kEndBranchStack, 3},
      {"FEND with a branch left open", "LD X0; MPS; OUT Y0; FEND; END", kEndBranchStack, 3},
      {"the last instruction ends the scan with the same checks", "LD X0; LD X1; OUT Y0",
       kEndMainStack, 3},
      {"LD beyond the main stack", Repeat("LD X0", kMainStackDepth + 2), kLdStackOverflow,
       kMainStackDepth + 1},
      {"LD= beyond the main stack", Repeat("LD= K1 K1", kMainStackDepth + 2), kCompareStackOverflow,
       kMainStackDepth + 1},
      {"MPS beyond the branch stack", "LD X0;" + Repeat("MPS", kBranchStackDepth + 1), kMpsOverflow,
       kBranchStackDepth + 1},
      {"MRD onto a full main stack", "LD X0; MPS;" + Repeat("LD X0", kMainStackDepth) + "MRD",
       kMrdMainOverflow, kMainStackDepth + 2},
  });
}

// No instruction of the catalogue is left without its semantics, and the families are told
// apart by their code, not by their spelling (DAND is the 32-bit WAND, not the contact AND).
TEST(EngineCatalogue, EveryInstructionHasItsOperation) {
  int mapped = 0;
  for (const program_model::TInstructions& entry : program_model::InstructionCatalogue()) {
    // Entries with API number 0 are skipped, and the others must number kCatalogueSize - 1.
    if (entry.ApiNumber == 0) continue;
    EXPECT_NE(OperationOf(entry.ApiNumber), TOp::Fault) << entry.Mnemonic;
    ++mapped;
  }
  EXPECT_EQ(mapped, program_model::kCatalogueSize - 1);
  // Each mnemonic is turned into its API number and then into an operation. This checks a leading
  // D both where it marks a 32-bit form (DAND to Wand, DDECP to Dec) and where it belongs to the
  // name (DECO, DI, DRD).
  const std::pair<const char*, TOp> families[] = {
      {"DAND", TOp::Wand},       {"DOR", TOp::Wor},
      {"DXOR", TOp::Wxor},       {"DAND&", TOp::AndCompare},
      {"ANDP", TOp::Andp},       {"DCNT", TOp::Cnt},
      {"DEADDP", TOp::Deadd},    {"DECO", TOp::Deco},
      {"DEC", TOp::Dec},         {"DDECP", TOp::Dec},
      {"DRD", TOp::Drd},         {"DWRP", TOp::Dwr},
      {"DI", TOp::Di},           {"SHIZP", TOp::Shiz},
      {"DLD<>", TOp::LdCompare},
  };
  for (const auto& [mnemonic, op] : families) {
    EXPECT_EQ(OperationOf(program_model::ApiNumberOfMnemonic(mnemonic)), op) << mnemonic;
  }
}

}  // namespace
}  // namespace quarn::simulator::engine
