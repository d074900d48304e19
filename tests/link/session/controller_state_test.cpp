// The answer dispatcher's routing into the controller state and the texts it shows.
#include "link/session/controller_state.h"

#include <gtest/gtest.h>

#include "link/session/link_texts.h"

namespace quarn::link {
namespace {

// An accepted read answer from its data bytes, with LastValue as the answer check computes it.
TAcceptedAnswer Answer(std::uint8_t function, std::uint16_t address, std::uint8_t count,
                       std::vector<std::uint8_t> data) {
  // Bytes start with the head {address 1, function, byte count}. One data byte is taken as is, and
  // two are one big-endian word. Four bytes are the low word, then the high word times 65536. For
  // example {0x86, 0xA0, 0, 1} gives 34464 + 65536 = 100000, and {0xFF, 0xFE, 0xFF, 0xFF} gives
  // 0xFFFFFFFE, which is -2.
  TAcceptedAnswer answer;
  answer.Function = function;
  answer.Address = address;
  answer.ExpectedCount = count;
  answer.Bytes = data;
  answer.Bytes.insert(answer.Bytes.begin(), {1, function, static_cast<std::uint8_t>(data.size())});
  std::uint32_t v = data.empty() ? 0 : data[0];
  if (data.size() >= 2) v = data[0] * 256U + data[1];
  if (data.size() == 4) v += (data[2] * 256U + data[3]) * 65536U;
  answer.Value = static_cast<std::int32_t>(v);
  return answer;
}

TEST(ControllerStateTest, TextsOfSingleValues) {
  struct Case {
    TAcceptedAnswer answer;
    std::string TControllerState::*text;
    std::string expected;
    // The change bit that this answer must raise in the result of Apply.
    TStateField field;
  };
  // Direction at 0x500A is read either as a register (1 means forward) or as a coil (0 means
  // backward). Microstep n shows 1/2^n, so 4 gives 1/16 and 8 gives 1/256. One answer at 0x5000
  // fills both speed texts: 0x1170 + 65536 = 70000.
  const Case cases[] = {
      {Answer(2, 0xF001, 1, {0}), &TControllerState::RunStopText, "STOP mode",
       TStateField::RunStop},
      {Answer(2, 0xF001, 1, {1}), &TControllerState::RunStopText, "RUN mode", TStateField::RunStop},
      {Answer(3, 0x500A, 1, {0, 1}), &TControllerState::DirectionText, "Direction: forward",
       TStateField::Direction},
      {Answer(1, 0x500A, 1, {0}), &TControllerState::DirectionText, "Direction: backward",
       TStateField::Direction},
      {Answer(3, 0x5006, 2, {0xFF, 0xFE, 0xFF, 0xFF}), &TControllerState::PositionText,
       "Position: -2", TStateField::Position},
      {Answer(4, 0x5047, 2, {0x86, 0xA0, 0x00, 0x01}), &TControllerState::SpeedText,
       "Speed: 100000", TStateField::Speed},
      {Answer(3, 0x5009, 1, {0, 4}), &TControllerState::MicrostepText, "Microstepping: 1/16",
       TStateField::MotorParameters},
      {Answer(3, 0x5009, 1, {0, 8}), &TControllerState::MicrostepText, "Microstepping: 1/256",
       TStateField::MotorParameters},
      {Answer(3, 0x5000, 2, {0x11, 0x70, 0x00, 0x01}), &TControllerState::MaxSpeedText,
       "MAX_SPEED = 70000", TStateField::MotorParameters},
      {Answer(3, 0x5000, 2, {0x11, 0x70, 0x00, 0x01}), &TControllerState::PanelMaxSpeedText,
       "70000 pulses/sec", TStateField::MotorParameters},
      {Answer(3, 0x5005, 1, {0x01, 0x2C}), &TControllerState::PanelDecelerationText,
       "Deceleration = 300", TStateField::MotorParameters},
      {Answer(3, 0x5011, 1, {0, 3}), &TControllerState::GoUntilInputText,
       "Input number for GOUNTIL command: 3", TStateField::MotorParameters},
      {Answer(3, 0x5015, 1, {0x04, 0xB0}), &TControllerState::HoldCurrentText,
       "Holding current = 1200", TStateField::MotorParameters},
  };
  // A fresh model per case, so one case's texts cannot pass for another's.
  for (const Case& c : cases) {
    TControllerStateModel model;
    const TStateChanges changes = model.Apply(c.answer);
    EXPECT_EQ(model.Snapshot().*c.text, c.expected) << c.expected;
    EXPECT_TRUE(Changed(changes, c.field)) << c.expected;
  }
}

TEST(ControllerStateTest, MicrostepSixAndUnknownValuesLeaveTheText) {
  TControllerStateModel model;
  // 5 shows 1/32. Then 6, 9 and 200 leave that text, while MicrostepMode still takes each raw
  // value.
  model.Apply(Answer(3, 0x5009, 1, {0, 5}));
  for (int value : {6, 9, 200}) {
    model.Apply(Answer(3, 0x5009, 1, {0, static_cast<std::uint8_t>(value)}));
    EXPECT_EQ(model.Snapshot().MicrostepText, "Microstepping: 1/32");
    EXPECT_EQ(model.Snapshot().MicrostepMode, value);
  }
}

TEST(ControllerStateTest, WorkCurrentTextSaysWhenAllThreeCurrentsAgree) {
  TControllerStateModel model;
  // 0x03E8 = 1000 in all three current registers, 0x5012 to 0x5014, gives the combined text.
  // Raising 0x5013 to 1001 drops to the work current alone.
  model.Apply(Answer(3, 0x5012, 1, {0x03, 0xE8}));
  model.Apply(Answer(3, 0x5013, 1, {0x03, 0xE8}));
  model.Apply(Answer(3, 0x5014, 1, {0x03, 0xE8}));
  EXPECT_EQ(model.Snapshot().WorkCurrentText, "Work current = ACC/DEC current = 1000");
  model.Apply(Answer(3, 0x5013, 1, {0x03, 0xE9}));
  EXPECT_EQ(model.Snapshot().WorkCurrentText, "Work current = 1000");
}

TEST(ControllerStateTest, InputsOutputsAndErrorFlagsSpreadBitByBit) {
  TControllerStateModel model;
  // Bits run from the lowest: 0b10000101 sets outputs 0, 2 and 7. A set output shows yellow and a
  // clear one white.
  model.Apply(Answer(2, 0x1000, 8, {0b10000101}));
  // Inputs begin at 0x2000, so a one-input read at 0x2003 sets Inputs[3] alone.
  model.Apply(Answer(2, 0x2003, 1, {1}));  // a single input from the middle of the range
  // Bit 0 is the general error and bit 1 the battery. With bits 2 and 4 clear, program memory
  // shows no error and the user-program lamp stays green.
  model.Apply(Answer(2, 0xE000, 5, {0b00011}));
  const TControllerState s = model.Snapshot();
  EXPECT_EQ(s.Outputs, (std::array<std::uint8_t, 8>{1, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(s.OutputLamps[0], TLampColour::Yellow);
  EXPECT_EQ(s.OutputLamps[1], TLampColour::White);
  EXPECT_EQ(s.Inputs, (std::array<std::uint8_t, 8>{0, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(s.ErrorGroups[kGeneralError].Text, "Error occurred");
  EXPECT_TRUE(s.ErrorGroups[kGeneralError].DetailVisible);
  EXPECT_EQ(s.ErrorGroups[kBatteryError].Text, "CR2032 discharged");
  EXPECT_EQ(s.ErrorGroups[kBatteryError].Lamp, TLampColour::Red);
  EXPECT_EQ(s.ErrorGroups[kProgramMemoryError].Text, "ROM - no error");
  EXPECT_FALSE(s.ErrorGroups[kProgramMemoryError].DetailVisible);
  EXPECT_EQ(s.ErrorGroups[kUserProgramError].Lamp, TLampColour::Green);
}

TEST(ControllerStateTest, ErrorCodesFollowTheRegisterCount) {
  TControllerStateModel model;
  // Three registers from 0xE002 hold the program-memory, Modbus and user-program codes in that
  // order. The user-program code shows in hex with at least two digits (0x2012, 0x07), and the
  // program-memory code in decimal.
  model.Apply(Answer(4, 0xE002, 3, {0, 3, 0, 9, 0x20, 0x12}));
  TControllerState s = model.Snapshot();
  EXPECT_EQ(s.ProgramMemoryErrorCode, 3);
  EXPECT_EQ(s.ModbusErrorCode, 9);
  EXPECT_EQ(s.UserProgramErrorCode, 0x2012);
  EXPECT_EQ(s.ErrorGroups[kUserProgramError].CodeText, "code: 0x2012");

  model.Apply(Answer(4, 0xE002, 1, {0, 5}));
  s = model.Snapshot();
  EXPECT_EQ(s.ProgramMemoryErrorCode, 5);
  EXPECT_EQ(s.ModbusErrorCode, 9);  // untouched: only one code was asked for
  EXPECT_EQ(s.ErrorGroups[kProgramMemoryError].CodeText, "code: 5");

  model.Apply(Answer(4, 0xE002, 3, {0, 0, 0, 0, 0, 7}));
  // The line number comes from 0xE084, and 0xE004 alone sets the user-program error flag.
  model.Apply(Answer(4, 0xE084, 1, {0, 12}));
  model.Apply(Answer(2, 0xE004, 1, {1}));
  s = model.Snapshot();
  EXPECT_EQ(s.ErrorGroups[kUserProgramError].Text, "Error in user program");
  EXPECT_EQ(s.ErrorGroups[kUserProgramError].CodeText, "code: 0x07");
  EXPECT_EQ(s.ErrorGroups[kUserProgramError].LineText, "line: 12");
}

TEST(ControllerStateTest, MotorStatusLamps) {
  TControllerStateModel model;
  // Bit 0 is the energized bit, and its lamp is grey while the bit is set and yellow when it is
  // clear. Bit 2 is accelerating and bit 5 is a busy move.
  model.Apply(Answer(4, 0x5037, 1, {0, 0b0100101}));  // energized bit, accel, busy move
  const TControllerState s = model.Snapshot();
  EXPECT_EQ(s.MotorLamps[kEnergizedLamp], TLampColour::Grey);
  EXPECT_EQ(s.MotorLamps[kHoldLamp], TLampColour::Grey);
  EXPECT_EQ(s.MotorLamps[kAccelLamp], TLampColour::Yellow);
  EXPECT_EQ(s.MotorLamps[kBusyMoveLamp], TLampColour::Yellow);
  EXPECT_EQ(s.MotorLamps[kBusyRunLamp], TLampColour::Grey);
  model.Apply(Answer(4, 0x5037, 1, {0, 0}));
  EXPECT_EQ(model.Snapshot().MotorLamps[kEnergizedLamp], TLampColour::Yellow);
}

TEST(ControllerStateTest, VersionLabelFromTheThreeVersionWords) {
  TControllerStateModel model;
  // The device type with hardware version, the firmware pair, and then 0x8005 (2 here, shown as
  // BL2.0) make up the label. Only the last answer's change result is checked.
  model.Apply(Answer(4, 0x8001, 2, {0, 3, 0, 1}));   // device type 3, hardware version 1
  model.Apply(Answer(4, 0x8003, 2, {0, 1, 0, 10}));  // firmware 1.10
  const TStateChanges changes = model.Apply(Answer(4, 0x8005, 2, {0, 2, 0, 0}));
  EXPECT_TRUE(Changed(changes, TStateField::Versions));
  EXPECT_EQ(model.Snapshot().VersionText, "HW3.1  FW1.10   BL2.0");
  model.ResetForDisconnect();
  EXPECT_EQ(model.Snapshot().VersionText, "");
  EXPECT_EQ(model.Snapshot().Firmware, 0U);
}

// After a disconnect nothing of the last controller shows, and an answer that was still on its
// way when the port closed does not bring an old value back; the next connect takes answers again.
TEST(ControllerStateTest, DisconnectForgetsTheControllerUntilTheNextConnect) {
  TControllerStateModel model;
  // ResetForConnect opens the model to answers, and ResetForDisconnect reports every field as
  // changed.
  model.ResetForConnect();
  model.Apply(Answer(2, 0xF001, 1, {0}));           // STOP
  model.Apply(Answer(2, 0x2000, 8, {0x05}));        // X0, X2
  model.Apply(Answer(2, 0xE000, 5, {0x11}));        // general and user-program error
  model.Apply(Answer(3, 0x5006, 2, {0, 7, 0, 0}));  // position
  model.Apply(Answer(4, 0x5037, 1, {0, 0b100}));    // accelerating
  EXPECT_TRUE(model.ResetForDisconnect().all());

  const TControllerState initial = InitialControllerState();
  const auto same_as_initial = [&initial](const TControllerState& s) {
    EXPECT_EQ(s.RunStopText, initial.RunStopText);
    EXPECT_EQ(s.RunStopLamp, TLampColour::White);
    EXPECT_EQ(s.InputLamps, initial.InputLamps);
    EXPECT_EQ(s.ErrorGroups[kGeneralError].Lamp, TLampColour::White);
    EXPECT_FALSE(s.ErrorGroups[kGeneralError].DetailVisible);
    EXPECT_EQ(s.PositionText, "Position: ");
    EXPECT_EQ(s.MotorLamps, initial.MotorLamps);
  };
  same_as_initial(model.Snapshot());
  // After a disconnect, Apply ignores answers and reports nothing changed until the next
  // ResetForConnect.
  EXPECT_TRUE(model.Apply(Answer(2, 0xF001, 1, {1})).none());  // late, from the old connection
  same_as_initial(model.Snapshot());

  model.ResetForConnect();
  EXPECT_FALSE(model.Apply(Answer(2, 0xF001, 1, {1})).none());
  EXPECT_EQ(model.Snapshot().RunStopText, "RUN mode");
}

TEST(ControllerStateTest, UnroutedAnswersChangeNothing) {
  TControllerStateModel model;
  const TControllerState before = model.Snapshot();
  // None of these are routed: 0xF000 ROM state, 0x4000, and 0xE084 read with count 2, since the
  // line is taken only when read alone.
  EXPECT_TRUE(model.Apply(Answer(2, 0xF000, 1, {1})).none());  // ROM state: read by the worker
  EXPECT_TRUE(model.Apply(Answer(3, 0x4000, 1, {0, 1})).none());
  EXPECT_TRUE(model.Apply(Answer(4, 0xE084, 2, {0, 1, 0, 2})).none());  // line only alone
  EXPECT_EQ(model.Snapshot().RunStopText, before.RunStopText);
}

}  // namespace
}  // namespace quarn::link
