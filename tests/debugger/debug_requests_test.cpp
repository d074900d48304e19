// The request lists the debugger sends, as the controller receives them: function, address,
// data and their order; and the labels that carry an operand read's destination.
#include "debugger/debug_requests.h"

#include <gtest/gtest.h>

#include "debugger/debugger_texts.h"
#include "link/device/current_description.h"
#include "link/device/device_models.h"

namespace quarn::debugger {
namespace {

using link::TRegistersArray;

// "function address data" of each request, data in hexadecimal bytes.
std::vector<std::string> Shape(const TRegistersArray& list) {
  // Example of one line: function 16 at 0x6002 with data bytes 11 70 00 01 gives "16 6002 11 70 00
  // 01"; a read with no data stays "2 6000".
  std::vector<std::string> shape;
  for (const link::TRWmbrReg& request : list) {
    char text[32];
    // The 32-byte buffer is refilled for each data byte, so only the head of the line must fit in
    // it.
    std::snprintf(text, sizeof text, "%u %04X", request.Function, request.Address);
    std::string line = text;
    for (std::uint8_t byte : request.Data) {
      std::snprintf(text, sizeof text, " %02X", byte);
      line += text;
    }
    shape.push_back(line);
  }
  return shape;
}

class DebugRequestsTest : public ::testing::Test {
 protected:
  // The request builders depend on the selected model; ReaderLists shows that without one they
  // return nothing.
  void SetUp() override { ASSERT_TRUE(link::SelectModel(link::ModelList()[2])); }
  void TearDown() override { link::ClearCurrentDescription(); }
};

TEST_F(DebugRequestsTest, SessionCommands) {
  struct Case {
    TSessionCommand command;
    std::string_view description;
    std::vector<std::string> shape;
  };
  // Each command is built only from function 5 writes to 0x6100, 0x6101 and 0x6102, and the order
  // within each list is part of what is checked, such as Resume clearing 0x6102 before 0x6101
  // while Step sets 0x6102 before clearing 0x6101.
  const Case cases[] = {
      {TSessionCommand::Start, texts::kDescStartDebugging, {"5 6100 00 01", "5 6101 00 01"}},
      {TSessionCommand::Stop, texts::kDescStopDebugging, {"5 6100 00 00"}},
      {TSessionCommand::Suspend, texts::kDescSuspend, {"5 6101 00 01", "5 6102 00 01"}},
      {TSessionCommand::Resume, texts::kDescResume, {"5 6102 00 00", "5 6101 00 00"}},
      {TSessionCommand::Step, texts::kDescNext, {"5 6102 00 01", "5 6101 00 00"}},
  };
  for (const Case& c : cases) {
    const std::optional<TRegistersArray> list = SessionCommandList(c.command);
    ASSERT_TRUE(list);
    EXPECT_EQ(Shape(*list), c.shape) << c.description;
    EXPECT_EQ(SessionCommandDescription(c.command), c.description);
  }
}

TEST_F(DebugRequestsTest, BreakpointAtItsRowPlusNMinusOne) {
  const std::optional<TRegistersArray> list = BreakpointList(2, 6, true);
  ASSERT_TRUE(list);
  EXPECT_EQ(Shape(*list),
            (std::vector<std::string>{"6 6201 00 06", "5 6201 00 01", "3 6201", "1 6201"}));
  EXPECT_EQ((*list)[0].Label, "Set breakpoint line1");
  EXPECT_EQ((*list)[1].Label, "Set breakpoint activity1");
  EXPECT_EQ((*list)[2].Label, "Get breakpoint line1");
  EXPECT_EQ((*list)[3].Label, "Get breakpoint activity1");
  // Entry 1 sits at 0x6200, and an inactive entry writes 00 00.
  EXPECT_EQ(Shape(*BreakpointList(1, 0, false))[1], "5 6200 00 00");
  // A line the register cannot hold sends nothing.
  EXPECT_FALSE(BreakpointList(1, 70000, true));
  EXPECT_FALSE(BreakpointList(0, 1, true));
}

TEST_F(DebugRequestsTest, OperandReadsByKind) {
  TReadTarget target;
  target.Kind = TReadTarget::TKind::Watch;
  target.WatchId = 3;
  // X17: a signal only; the size is what the caller says.
  const auto x = OperandReadList({'X', 15, 0, 0, true, false, false, 0}, false, target);
  ASSERT_TRUE(x);
  EXPECT_EQ(Shape(*x), (std::vector<std::string>{"5 6002 00 00", "6 6000 00 58", "6 6001 00 0F",
                                                 "5 6000 00 01", "2 6000", "4 6004"}));
  EXPECT_EQ(x->back().Label, TargetLabel(target));
  // T5: value first, then the signal.
  const auto t = OperandReadList({'T', 5, 0, 0, true, false, false, 0}, true, target);
  ASSERT_TRUE(t);
  EXPECT_EQ(Shape(*t), (std::vector<std::string>{"5 6002 00 01", "6 6000 00 54", "6 6001 00 05",
                                                 "5 6000 00 01", "2 6000", "4 6002", "4 6004"}));
  // The value read at 0x6002 asks for two registers because the size flag was true.
  EXPECT_EQ((*t)[5].Count, 2);  // the whole 32-bit value
  // D361: a value only.
  const auto d = OperandReadList({'D', 361, 0, 0, true, false, false, 0}, false, target);
  ASSERT_TRUE(d);
  // D needs no signal read, so the list has six requests and ends with the value read.
  EXPECT_EQ(d->size(), 6U);
  EXPECT_EQ(Shape(*d).back(), "4 6002");
}

TEST_F(DebugRequestsTest, ForcingAndCancels) {
  // 70000 is 0x11170: low register 1170, then high register 0001 in one function 16 write. The
  // signal of 0 then goes to 0x6004, and the list ends with the error bit read.
  const auto force = ForceList({'D', 100, 70000, 0, false, true, false, 0});
  ASSERT_TRUE(force);
  // The value goes as two registers with function 16, low register first.
  EXPECT_EQ(Shape(*force), (std::vector<std::string>{"5 6002 00 01", "6 6000 00 44", "6 6001 00 64",
                                                     "16 6002 11 70 00 01", "6 6004 00 00",
                                                     "5 6001 00 01", "2 6000"}));
  // For Y3 the value registers are written as zeros and the signal 3 goes to 0x6004.
  const auto signal = ForceList({'Y', 3, 0, 3, false, false, false, 0});
  ASSERT_TRUE(signal);
  EXPECT_EQ(Shape(*signal)[3], "16 6002 00 00 00 00");
  EXPECT_EQ(Shape(*signal)[4], "6 6004 00 03");
  EXPECT_EQ(Shape(*CancelList(true)), (std::vector<std::string>{"5 6004 00 01"}));
  EXPECT_EQ(Shape(*CancelList(false)), (std::vector<std::string>{"5 6003 00 01"}));
}

TEST_F(DebugRequestsTest, ReaderLists) {
  const auto main = MainRequests();
  ASSERT_TRUE(main);
  // The main list reads the same four registers, in the same order, as the model test's RunStop,
  // DebugState, Suspended and Index answers.
  EXPECT_EQ(Shape(*main), (std::vector<std::string>{"2 F001", "2 6100", "2 6101", "4 6100"}));
  EXPECT_EQ(AdditionalRequests(), link::CurrentDescription().PollRegisters);
  // After the model is cleared, both builders return nothing instead of addresses.
  link::ClearCurrentDescription();
  EXPECT_FALSE(MainRequests());
  EXPECT_FALSE(SessionCommandList(TSessionCommand::Start));
}

TEST(ReadTargetTest, LabelsRoundTrip) {
  using TKind = TReadTarget::TKind;
  TReadTarget instruction{TKind::Instruction, 12, 1, 0, 0, 0, false};
  TReadTarget view{TKind::View, 0, 0, 0, 'D', 391, true};
  // 4000000000 is above the largest int32, so this round trip checks that the full unsigned 32-bit
  // watch id survives the label.
  TReadTarget watch{TKind::Watch, 0, 0, 4000000000U, 0, 0, false};
  TReadTarget probe{TKind::Probe, 0, 0, 0, 0, 0, false};
  for (const TReadTarget& target : {instruction, view, watch, probe}) {
    EXPECT_EQ(TargetOfLabel(TargetLabel(target)), target) << TargetLabel(target);
  }
  // Empty, foreign (a breakpoint label), truncated, non-numeric or over-long labels all parse to
  // kind None, so their answers land nowhere.
  for (const char* label :
       {"", "Set breakpoint line1", "debug-operand:", "debug-operand:I:1", "debug-operand:I:x:1",
        "debug-operand:W:", "debug-operand:V:68:1:2", "debug-operand:P:1", "debug-operand:Q"}) {
    EXPECT_EQ(TargetOfLabel(label).Kind, TKind::None) << label;
  }
}

}  // namespace
}  // namespace quarn::debugger
