// A program run in the engine the way the controller runs it: IL lines stored as the upload
// stores them, scans of a fixed simulated time, operands named as in IL.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "program_model/catalogue.h"
#include "program_model/il_parser.h"
#include "program_model/operands.h"
#include "simulator/engine/engine.h"

namespace quarn::simulator::engine::testing {

inline constexpr TMicros kScanMicros = 10'000;  // 10 ms

// "D10" -> ('D', 10); X, Y, A and B are numbered in octal as in IL.
inline std::pair<std::uint8_t, std::uint32_t> OperandName(std::string_view name) {
  const char letter = name.empty() ? ' ' : name[0];
  const std::string digits(name.substr(1));
  std::int64_t number = 0;
  if (letter == 'X' || letter == 'Y' || letter == 'A' || letter == 'B') {
    number = program_model::OctalToInt(digits).Value;
  } else {
    number = std::stoll(digits);
  }
  return {static_cast<std::uint8_t>(letter), static_cast<std::uint32_t>(number)};
}

// The stored form of IL lines, as the upload stores them; a line the parser refuses fails the
// test that wrote it.
inline std::vector<TStoredLine> Store(const std::vector<std::string>& lines) {
  std::vector<TStoredLine> stored;
  for (const std::string& line : lines) {
    const program_model::ParseResult parsed = program_model::ParseIlLine(line);
    EXPECT_EQ(parsed.Code, program_model::IlValid) << line;
    stored.push_back(parsed.Image);
  }
  return stored;
}

// Lines separated by '\n' or ';' ("LD X0; OUT Y0").
inline std::vector<std::string> Lines(std::string_view program) {
  std::vector<std::string> lines;
  std::string line;
  for (const char ch : program) {
    if (ch == '\n' || ch == ';') {
      const auto first = line.find_first_not_of(' ');
      if (first != std::string::npos) lines.push_back(line.substr(first));
      line.clear();
    } else {
      line.push_back(ch);
    }
  }
  const auto first = line.find_first_not_of(' ');
  if (first != std::string::npos) lines.push_back(line.substr(first));
  return lines;
}

// A stored line written word by word, for operands the IL parser would refuse.
struct RawOperand {
  char Letter = 0;
  std::int32_t Value = 0;
  char IndexLetter = 0;
  std::uint16_t IndexNumber = 0;
};
inline TStoredLine Raw(std::string_view mnemonic, std::initializer_list<RawOperand> operands) {
  program_model::InstructionImage image{};
  program_model::SetImageWord(image, 0, program_model::ApiNumberOfMnemonic(mnemonic));
  int slot = 1;
  for (const RawOperand& operand : operands) {
    const int base = program_model::SlotBase(slot++);
    const auto value = static_cast<std::uint32_t>(operand.Value);
    program_model::SetImageWord(image, base, static_cast<std::uint16_t>(operand.Letter));
    program_model::SetImageWord(image, base + 1, static_cast<std::uint16_t>(value & 0xFFFF));
    program_model::SetImageWord(image, base + 2, static_cast<std::uint16_t>(value >> 16));
    program_model::SetImageWord(image, base + 3, static_cast<std::uint16_t>(operand.IndexLetter));
    program_model::SetImageWord(image, base + 4, operand.IndexNumber);
  }
  return image;
}

class ProgramRun {
 public:
  explicit ProgramRun(std::string_view program, int retainFrom = kDCount)
      : ProgramRun(Store(Lines(program)), retainFrom) {}
  explicit ProgramRun(std::vector<TStoredLine> stored, int retainFrom = kDCount)
      : stored_(std::move(stored)) {
    started_ = engine.Start(stored_, now, retainFrom);
  }

  bool Started() const { return started_; }

  // `count` scans, each `micros` after the one before; stops at the first that does not end.
  TRunEnd Scan(int count = 1, TMicros micros = kScanMicros) {
    TRunEnd end = TRunEnd::ScanEnd;
    for (int i = 0; i < count && end == TRunEnd::ScanEnd; ++i) {
      now += micros;
      end = engine.RunScan(now);
    }
    return end;
  }

  void Input(int number, bool on) { engine.SetInput(number, on); }

  // The value of a word operand, the level of a bit operand; "T0c" is T0's contact, "D0:32"
  // the pair D0, D1.
  std::int32_t Get(std::string_view name) const {
    bool wide = false;
    bool contact = false;
    if (name.ends_with(":32")) {
      wide = true;
      name.remove_suffix(3);
    }
    if (name.ends_with('c')) {
      contact = true;
      name.remove_suffix(1);
    }
    const auto [letter, number] = OperandName(name);
    const TOperandReading reading = engine.ReadOperand(letter, number, wide);
    EXPECT_FALSE(reading.Error) << name;
    const bool bitKind = letter == 'X' || letter == 'Y' || letter == 'M';
    if (bitKind || contact) {
      return reading.Signal == kSignalHigh || reading.Signal == kSignalRising ? 1 : 0;
    }
    return reading.Value;
  }

  // Sets a data operand as a debugger would (timers and counters would stay forced).
  void Set(std::string_view name, std::int32_t value, bool wide = false) {
    const auto [letter, number] = OperandName(name);
    EXPECT_TRUE(
        engine.EditOperand(letter, number, wide, value, value != 0 ? kSignalHigh : kSignalLow))
        << name;
  }

  std::optional<TEngineFault> Fault() const { return engine.Fault(); }

  TEngine engine;
  TMicros now = 0;

 private:
  std::vector<TStoredLine> stored_;
  bool started_ = false;
};

// "Y0=1 D0=-5 D2:32=70000 T0c=1" checked against a run; answers the mismatches.
inline std::string Mismatches(const ProgramRun& run, std::string_view expectations) {
  std::istringstream items{std::string(expectations)};
  std::string mismatches;
  for (std::string item; items >> item;) {
    const auto equals = item.find('=');
    const std::string name = item.substr(0, equals);
    const std::int64_t wanted = std::stoll(item.substr(equals + 1));
    const std::int32_t got = run.Get(name);
    if (got != wanted)
      mismatches +=
          " " + name + "=" + std::to_string(got) + " (not " + item.substr(equals + 1) + ")";
  }
  return mismatches;
}

// One scan per step: the inputs X0..X7 of the step, then what the operands hold after it.
struct Step {
  std::uint8_t inputs;
  const char* expected;
};

struct Case {
  const char* name;
  const char* program;
  std::vector<Step> steps;
};

inline void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    ProgramRun run(c.program);
    ASSERT_TRUE(run.Started()) << c.name;
    int scan = 0;
    for (const Step& step : c.steps) {
      ++scan;
      for (int i = 0; i < 8; ++i) run.Input(i, ((step.inputs >> i) & 1) != 0);
      ASSERT_EQ(run.Scan(), TRunEnd::ScanEnd)
          << c.name << ", scan " << scan << std::hex << ": fault 0x"
          << run.Fault().value_or(TEngineFault{}).Code << " at "
          << run.Fault().value_or(TEngineFault{}).Index;
      EXPECT_EQ(Mismatches(run, step.expected), "") << c.name << ", scan " << scan;
    }
  }
}

// A fault stops the program at the instruction that raised it.
struct FaultCase {
  const char* name;
  std::string program;
  TErrorCode code;
  std::uint32_t index;
  std::vector<TStoredLine> raw = {};  // stored words instead of the program text
};

inline void RunFaults(const std::vector<FaultCase>& cases) {
  for (const FaultCase& c : cases) {
    ProgramRun run = c.raw.empty() ? ProgramRun(c.program) : ProgramRun(c.raw);
    ASSERT_TRUE(run.Started()) << c.name;
    run.Input(0, true);
    EXPECT_EQ(run.Scan(3), TRunEnd::Fault) << c.name;
    ASSERT_TRUE(run.Fault().has_value()) << c.name;
    EXPECT_EQ(run.Fault()->Code, c.code) << c.name << std::hex << " got 0x" << run.Fault()->Code;
    EXPECT_EQ(run.Fault()->Index, c.index) << c.name;
    // A stopped program stays stopped.
    EXPECT_EQ(run.Scan(), TRunEnd::Idle) << c.name;
  }
}

inline std::string Repeat(std::string_view line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += std::string(line) + ";";
  return text;
}

}  // namespace quarn::simulator::engine::testing
