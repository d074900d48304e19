// The program memory kept in a file: both programs, lines never stored, protection.
#include "simulator/memory_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "program_model/il_parser.h"
#include "simulator/memory_keeper.h"
#include "tests/support/temp_folder.h"

namespace quarn::simulator {
namespace {

// Keeps only the instruction image of the parsed line; anything else ParseIlLine returns is
// dropped.
program_model::InstructionImage Image(const char* line) {
  return program_model::ParseIlLine(line).Image;
}

// Source and load target are both built with default limits, so a saved memory is read back into
// the same shape it came from.
TProgramMemory Memory() { return TProgramMemory(TProgramLimits{}); }

TEST(MemoryFile, KeepsBothProgramsAsTheyWere) {
  test_support::TempFolder folder;
  const std::string path = folder / "memory.txt";
  TProgramMemory memory = Memory();
  // The main program holds a line never stored (std::nullopt) between stored lines, and the last
  // Restore argument differs between the slots (false, true); the round trip must keep both per
  // slot, checked through Lines and Readable.
  memory.Restore(TProgramSlot::Main,
                 {Image("LD X0"), std::nullopt, Image("MOV K-3 D10A2"), Image("END")}, false);
  memory.Restore(TProgramSlot::Service, {Image("DMOV K70000 D0")}, true);
  std::string error;
  ASSERT_TRUE(SaveMemoryFile(memory, path, error)) << error;

  TProgramMemory loaded = Memory();
  // Starts true so that the check below shows LoadMemoryFile clears it for a file that exists.
  bool missing = true;
  ASSERT_TRUE(LoadMemoryFile(loaded, path, missing, error)) << error;
  EXPECT_FALSE(missing);
  for (const TProgramSlot slot : {TProgramSlot::Main, TProgramSlot::Service}) {
    EXPECT_EQ(loaded.Lines(slot), memory.Lines(slot));
    EXPECT_EQ(loaded.Readable(slot), memory.Readable(slot));
  }
}

TEST(MemoryFile, RefusesWhatIsNotSuchAFileAndChangesNothing) {
  test_support::TempFolder folder;
  const std::string path = folder / "memory.txt";
  const char* wrong[] = {
      "",
      "something else\n",
      "klem-sim program memory 1\nmain 2 0\n5 2018\n",       // index beyond the program
      "klem-sim program memory 1\nmain 1 0\n0 2018 XYZ\n",   // not a word
      "klem-sim program memory 1\nmain 1 3\nservice 0 0\n",  // protection 0 or 1 only
  };
  // Each text overwrites the same file; the first two lack the header line the last three carry.
  for (const char* text : wrong) {
    std::ofstream(path) << text;
    TProgramMemory memory = Memory();
    // One NOP line is in memory before each load, so a refused load must leave the length at 1,
    // not a partly read program.
    memory.Restore(TProgramSlot::Main, {Image("NOP")}, false);
    bool missing = false;
    std::string error;
    EXPECT_FALSE(LoadMemoryFile(memory, path, missing, error)) << text;
    EXPECT_NE(error.find(path), std::string::npos) << text;
    EXPECT_EQ(memory.Length(TProgramSlot::Main), 1U) << text;
  }
  // A file that does not exist is refused too, but with missing set, which tells a caller an
  // absent file apart from a bad one.
  bool missing = false;
  std::string error;
  TProgramMemory memory = Memory();
  EXPECT_FALSE(LoadMemoryFile(memory, folder / "none.txt", missing, error));
  EXPECT_TRUE(missing);
}

// The keeper saves what changed, into a folder it makes.
TEST(MemoryFile, KeeperSavesWhenTheMemoryChanged) {
  test_support::TempFolder folder;
  const std::string path = folder / "data/memory.txt";
  std::string error;
  TSimulatorOptions options;
  options.ScanPeriod = {};
  auto simulator = TSimulator::Create(options, error);
  ASSERT_NE(simulator, nullptr) << error;
  TMemoryKeeper keeper(*simulator, path);
  // Load succeeds even though the data folder does not exist yet, and SaveIfChanged returns an
  // empty error text.
  ASSERT_TRUE(keeper.Load(error)) << error;
  EXPECT_EQ(keeper.SaveIfChanged(), "");
  EXPECT_FALSE(std::ifstream(path).good());  // nothing changed, nothing written
  // Loading a program through the controller counts as a change, so the next SaveIfChanged writes
  // the file, making the folder, and it reads back with both lines.
  simulator->WithController([&](TController& controller) {
    return controller.LoadProgram(TProgramSlot::Main, {"LD X0", "OUT Y0"}, error);
  });
  EXPECT_EQ(keeper.SaveIfChanged(), "");
  TProgramMemory loaded = Memory();
  bool missing = false;
  ASSERT_TRUE(LoadMemoryFile(loaded, path, missing, error)) << error;
  EXPECT_EQ(loaded.Length(TProgramSlot::Main), 2U);
}

}  // namespace
}  // namespace quarn::simulator
