// The session as the controller reports it: the answers of the debug registers in the order the
// reader reads them, what they change, where operand values land; and the look of each state.
#include "debugger/debug_model.h"

#include <gtest/gtest.h>

#include "debugger/debugger_texts.h"
#include "debugger/session_look.h"
#include "link/device/current_description.h"
#include "link/device/device_models.h"

namespace quarn::debugger {
namespace {

using link::TAcceptedAnswer;

// An answer of `count` bits from `address` (function 1 or 2), bit i of `bits` for address + i.
TAcceptedAnswer Bits(std::uint8_t function, std::uint16_t address, unsigned bits,
                     std::uint8_t count = 1) {
  // Builds an answer for a bit read: Value holds the bits as a number, and Bytes holds a reply of
  // unit 1, the function, a byte count of 1 and one data byte, so the helper carries at most eight
  // bits. With the default count of 1, only bit 0 of `bits` is reported, for `address` itself.
  TAcceptedAnswer answer;
  answer.Function = function;
  answer.Address = address;
  answer.Value = static_cast<std::int32_t>(bits);
  answer.ExpectedCount = count;
  answer.Bytes = {1, function, 1, static_cast<std::uint8_t>(bits)};
  return answer;
}

// A register answer carries only Value, with no Bytes; the optional label is what routes an
// operand read to its line, view, watch entry or probe.
TAcceptedAnswer Register(std::uint8_t function, std::uint16_t address, std::int32_t value,
                         std::string label = {}) {
  TAcceptedAnswer answer;
  answer.Function = function;
  answer.Address = address;
  answer.Value = value;
  answer.ExpectedCount = 1;
  answer.Label = std::move(label);
  return answer;
}

// These helpers name the four registers the reader polls in its main list (run switch, debug
// state, suspended flag, current index) and the operand read error bit, at the function and
// address the requests test expects for them.
TAcceptedAnswer RunStop(bool run) { return Bits(2, 0xF001, run ? 1 : 0); }
TAcceptedAnswer DebugState(unsigned value) { return Bits(2, 0x6100, value); }
TAcceptedAnswer Suspended(unsigned value) { return Bits(2, 0x6101, value); }
TAcceptedAnswer Index(std::int32_t value) { return Register(4, 0x6100, value); }
TAcceptedAnswer RwError(unsigned value) { return Bits(2, 0x6000, value); }

class DebugModelTest : public ::testing::Test {
 protected:
  // The selected model is shared state, which is why TearDown clears it; the breakpoint count is
  // set to 4 so that entry 4 and above fall outside the model.
  void SetUp() override {
    ASSERT_TRUE(link::SelectModel(link::ModelList()[2]));
    model_.SetBreakPointCount(4);
  }
  void TearDown() override { link::ClearCurrentDescription(); }

  // Changes from every answer are merged, so a flag in the result is set if any answer in the list
  // raised it.
  TDebugChanges Apply(std::initializer_list<TAcceptedAnswer> answers) {
    TDebugChanges changes;
    for (const TAcceptedAnswer& answer : answers) changes.Merge(model_.Apply(answer));
    return changes;
  }

  TDebugModel model_;
};

TEST_F(DebugModelTest, SessionFollowsTheReportsByItsRules) {
  // Suspended while not debugging means nothing; nor does a value other than 0 or 1.
  Apply({RunStop(true), DebugState(0), Suspended(1), Index(3)});
  EXPECT_FALSE(model_.Session().Suspended);
  EXPECT_EQ(model_.Session().CurrentIndex, 0);
  // A value of 2 for the debug state is neither 0 nor 1, so Debugging stays false.
  Apply({Register(2, 0x6100, 2)});
  EXPECT_FALSE(model_.Session().Debugging);

  // Taking the flag clears it, so the next check sees only what the following answers raise.
  model_.TakeRefreshNeeded();
  TDebugChanges changes = Apply({DebugState(1), Suspended(1), Index(0)});
  TSessionState s = model_.Session();
  EXPECT_TRUE(s.Debugging && s.Suspended);
  EXPECT_TRUE(changes.SessionLook);
  // Suspended at 0 where the index already stood: it is shown all the same.
  EXPECT_TRUE(changes.CurrentInstruction);
  EXPECT_TRUE(model_.TakeRefreshNeeded());

  // The same index again changes nothing; a new one moves, and asks for a refresh.
  changes = Apply({DebugState(1), Suspended(1), Index(0)});
  EXPECT_FALSE(changes.CurrentInstruction);
  EXPECT_FALSE(model_.TakeRefreshNeeded());
  // Index(2) alone is taken because the session is still debugging and suspended; the old index 0
  // is kept as PreviousIndex.
  changes = Apply({Index(2)});
  EXPECT_TRUE(changes.CurrentInstruction);
  EXPECT_EQ(model_.Session().CurrentIndex, 2);
  EXPECT_EQ(model_.Session().PreviousIndex, 0);
  EXPECT_TRUE(model_.TakeRefreshNeeded());

  // Running: the index the controller reports is not taken.
  Apply({Suspended(0), Index(9)});
  s = model_.Session();
  EXPECT_FALSE(s.Suspended);
  EXPECT_TRUE(s.Resumed);
  EXPECT_EQ(s.CurrentIndex, 2);
  // Suspended again at the index it left (a breakpoint in a loop): shown again.
  changes = Apply({Suspended(1), Index(2)});
  EXPECT_TRUE(changes.CurrentInstruction);

  // Leaving debugging ends the suspended state with it.
  Apply({DebugState(0)});
  s = model_.Session();
  EXPECT_FALSE(s.Debugging || s.Suspended || s.Resumed);
}

TEST_F(DebugModelTest, OperandErrorAndRunState) {
  model_.TakeRefreshNeeded();
  // Setting the error bit both flags the change and asks for a refresh; clearing it asks for none.
  TDebugChanges changes = Apply({RwError(1)});
  EXPECT_TRUE(changes.OperandError);
  EXPECT_TRUE(model_.Session().OperandError);
  EXPECT_TRUE(model_.TakeRefreshNeeded());
  Apply({RwError(0)});
  EXPECT_FALSE(model_.Session().OperandError);
  EXPECT_FALSE(model_.TakeRefreshNeeded());
  // A value of 5 is not a bit value, so it raises no error.
  Apply({Register(2, 0x6000, 5)});
  EXPECT_FALSE(model_.Session().OperandError);

  // SessionLook changes only when the run mode actually changes: the second RunStop(true) reports
  // nothing.
  EXPECT_TRUE(Apply({RunStop(true)}).SessionLook);
  EXPECT_TRUE(model_.RunMode());
  EXPECT_FALSE(Apply({RunStop(true)}).SessionLook);
  Apply({RunStop(false)});
  EXPECT_FALSE(model_.RunMode());
}

TEST_F(DebugModelTest, BreakpointAnswersUpdateTheirEntries) {
  // Address 0x6201 is entry 1, so a line answer (function 3) sets bit 1 of the mask; an activity
  // answer (function 1) at the same address flags the same entry.
  EXPECT_EQ(Apply({Register(3, 0x6201, 6)}).BreakPoints, 0b10U);
  EXPECT_EQ(Apply({Bits(1, 0x6201, 1)}).BreakPoints, 0b10U);
  EXPECT_EQ(model_.GetBreakPoint(1), (TBreakPoint{6, true}));
  // One activity answer for all four: bit k for entry k.
  EXPECT_EQ(Apply({Bits(1, 0x6200, 0b0101, 4)}).BreakPoints, 0b1111U);
  EXPECT_TRUE(model_.GetBreakPoint(0).Active);
  EXPECT_FALSE(model_.GetBreakPoint(1).Active);
  EXPECT_EQ(model_.GetBreakPoint(1).Line, 6);
  EXPECT_TRUE(model_.GetBreakPoint(2).Active);
  // Entries beyond the model's count are neither read nor written.
  EXPECT_EQ(Apply({Register(3, 0x6204, 1)}).BreakPoints, 0U);
  EXPECT_EQ(model_.GetBreakPoint(4), (TBreakPoint{-1, false}));
  EXPECT_FALSE(model_.PutBreakPoint(4, {1, true}));
  EXPECT_EQ(model_.GetBreakPoint(-1), (TBreakPoint{-1, false}));
}

TEST_F(DebugModelTest, OperandValuesLandWhereTheirLabelSays) {
  TDebugInstruction mov;
  mov.Instruction.Is32Bit = false;
  mov.Operands = {{'K', 3000, 0, 1, false, false, false, 0},
                  {'D', 10, 0, 1, false, false, false, 0}};
  TDebugInstruction add = mov;
  add.Operands = {{'D', 10, 0, 1, false, false, false, 0}, {'T', 2, 0, 1, false, false, false, 0}};
  model_.SetProgram({mov, add});
  model_.WithWatchList([](TWatchList& list) {
    list.Add('D', 1, false);
    list.Add('T', 2, false);
  });
  // The watch entry is kept by its Id, not its position, so it can be found again after the list
  // is reordered.
  const std::uint32_t timer = model_.WatchEntries()[1].Id;

  using TKind = TReadTarget::TKind;
  const TReadTarget slot{TKind::Instruction, 1, 1, 0, 0, 0, false};
  // For a target, the answer at 0x6002 lands in Value and the one at 0x6004 lands in Signal;
  // neither makes the value valid until MarkValid is called.
  Apply({Register(4, 0x6002, -5, TargetLabel(slot)), Register(4, 0x6004, 2, TargetLabel(slot))});
  EXPECT_EQ(model_.LineOperands(1)[1].Value, -5);
  EXPECT_EQ(model_.LineOperands(1)[1].Signal, 2);
  EXPECT_FALSE(model_.LineOperands(1)[1].ValueValid);
  model_.MarkValid(slot);
  EXPECT_TRUE(model_.LineOperands(1)[1].ValueValid);

  // D10 in view: every line that reads it takes the value.
  const TReadTarget view{TKind::View, 0, 0, 0, 'D', 10, false};
  // A View target names an operand by letter and index rather than by position, so both lines that
  // use D10 receive 77.
  Apply({Register(4, 0x6002, 77, TargetLabel(view))});
  EXPECT_EQ(model_.LineOperands(0)[1].Value, 77);
  EXPECT_EQ(model_.LineOperands(1)[0].Value, 77);

  // A watch entry keeps its value when it moved; a deleted one takes nothing.
  model_.WithWatchList([](TWatchList& list) { list.Apply(TWatchCommand::MoveUp, 1); });
  const TReadTarget watched{TKind::Watch, 0, 0, timer, 0, 0, false};
  Apply({Register(4, 0x6002, 300, TargetLabel(watched))});
  EXPECT_EQ(model_.WatchEntries()[0].Operand.Value, 300);
  model_.WithWatchList([](TWatchList& list) { list.Apply(TWatchCommand::Delete, 0); });
  Apply({Register(4, 0x6002, 1, TargetLabel(watched))});
  EXPECT_EQ(model_.WatchEntries()[0].Operand.Value, 0);

  // A line beyond the program, or an answer without a label, lands nowhere.
  Apply({Register(4, 0x6002, 9, TargetLabel({TKind::Instruction, 5, 0, 0, 0, 0, false})),
         Register(4, 0x6002, 9)});
  EXPECT_EQ(model_.LineOperands(0)[1].Value, 77);
  Apply({Register(4, 0x6002, 42, TargetLabel({TKind::Probe, 0, 0, 0, 0, 0, false}))});
  EXPECT_EQ(model_.Probe().Value, 42);
}

TEST(SessionLookTest, EachStateLooksAsDescribed) {
  struct Case {
    const char* name;
    TSessionState state;
    bool run;
    std::string_view stateText;
    TLookColour stateColour;
    TLookColour frame;
    std::string_view startStop;
    std::string_view suspendResume;
    bool next;
    bool currentShown;
    std::string currentText;
  };
  // Every state has CurrentIndex 7, so the "Current instruction = 7" text appears only where the
  // look takes the index; the other cases expect the plain "CI".
  const auto state = [](bool debugging, bool suspended, bool resumed) {
    TSessionState s;
    s.Debugging = debugging;
    s.Suspended = suspended;
    s.Resumed = resumed;
    s.CurrentIndex = 7;
    return s;
  };
  // Fields in order: name, state, run switch, state text, state colour, frame colour, start/stop
  // caption, suspend/resume caption, Next enabled, current label shown, current label text. The
  // last case shows that STOP overrides the suspended look but still enables Next and keeps the
  // index text while hiding its label.
  const Case cases[] = {
      {"off, RUN", state(false, false, false), true, texts::kStateRun, TLookColour::Green,
       TLookColour::Default, texts::kStartDebug, texts::kSuspend, false, false, "CI"},
      {"off, STOP", state(false, false, false), false, texts::kStateStop, TLookColour::Red,
       TLookColour::Red, texts::kStartDebug, texts::kSuspend, false, false, "CI"},
      {"suspended", state(true, true, false), true, texts::kStateSuspended, TLookColour::Green,
       TLookColour::SkyBlue, texts::kStopDebug, texts::kResume, true, true,
       "Current instruction = 7"},
      {"running on entry", state(true, false, false), true, texts::kStateDebugRunEntered,
       TLookColour::Green, TLookColour::SkyBlue, texts::kStopDebug, texts::kSuspend, false, false,
       "CI"},
      {"running after a resume", state(true, false, true), true, texts::kStateDebugRunResumed,
       TLookColour::Green, TLookColour::SkyBlue, texts::kStopDebug, texts::kSuspend, false, false,
       "CI"},
      {"debugging in STOP", state(true, true, false), false, texts::kStateStop, TLookColour::Red,
       TLookColour::Red, texts::kStopDebug, texts::kResume, true, false, "Current instruction = 7"},
  };
  for (const Case& c : cases) {
    const TSessionLook look = SessionLook(c.state, c.run);
    EXPECT_EQ(look.StateText, c.stateText) << c.name;
    EXPECT_EQ(look.StateColour, c.stateColour) << c.name;
    EXPECT_EQ(look.FrameColour, c.frame) << c.name;
    EXPECT_EQ(look.StartStopCaption, c.startStop) << c.name;
    EXPECT_EQ(look.SuspendResumeCaption, c.suspendResume) << c.name;
    // Suspend/resume, the debugging label and the list background depend on Debugging alone, so
    // they are checked outside the table for every case.
    EXPECT_EQ(look.SuspendResumeEnabled, c.state.Debugging) << c.name;
    EXPECT_EQ(look.NextEnabled, c.next) << c.name;
    EXPECT_EQ(look.CurrentLabelShown, c.currentShown) << c.name;
    EXPECT_EQ(look.CurrentLabelText, c.currentText) << c.name;
    EXPECT_EQ(look.DebuggingLabelShown, c.state.Debugging) << c.name;
    EXPECT_EQ(look.ListBackground, c.state.Debugging ? TLookColour::SkyBlue : TLookColour::White)
        << c.name;
  }
}

TEST(SessionLookTest, BreakpointBoxes) {
  // An active breakpoint gets a checked box, its line as text, a disabled line box and blue text;
  // an inactive one gets an enabled line box and black text.
  EXPECT_EQ(BreakPointView({6, true}), (TBreakPointView{true, "6", false, TLookColour::Blue}));
  EXPECT_EQ(BreakPointView({3, false}), (TBreakPointView{false, "3", true, TLookColour::Black}));

  // A line text that is not a number sends nothing, and both the box and the line are reset.
  TBreakPointClick click = BreakPointBoxClicked(3, false, "abc", false);
  EXPECT_FALSE(click.Send);
  EXPECT_TRUE(click.ClearBox && click.ResetLine);
  click = BreakPointBoxClicked(2, true, "12", false);
  EXPECT_TRUE(click.Send);
  EXPECT_EQ(click.Line, 12);
  EXPECT_TRUE(click.Active);
  EXPECT_FALSE(click.LineEnabled);
  EXPECT_EQ(click.LineColour, TLookColour::Blue);
  click = BreakPointBoxClicked(2, false, "12", false);
  EXPECT_TRUE(click.Send && !click.Active && click.LineEnabled);
  // Set by the program itself: the look changes, nothing is sent.
  click = BreakPointBoxClicked(2, true, "12", true);
  EXPECT_FALSE(click.Send);
  EXPECT_FALSE(click.LineEnabled);
}

}  // namespace
}  // namespace quarn::debugger
