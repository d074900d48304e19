// The controller runs its user program: outputs, the motor's registers, errors.
#include <gtest/gtest.h>

#include "tests/simulator/program_fixture.h"

namespace quarn::simulator {
namespace {

using ControllerProgram = testing::ProgramFixture;

TEST_F(ControllerProgram, OutputsFollowTheProgramAndStopTurnsThemOff) {
  Run("LD X0; OUT Y0; LDI X0; OUT Y1; LD X1; OUT Y7; END");
  Scans(1);
  EXPECT_EQ(Read("GET_OUTPUTS_Y0_Y7"), 0b10);
  controller->SetInput(0, true);
  controller->SetInput(1, true);
  Scans(1);
  EXPECT_EQ(Read("GET_OUTPUTS_Y0_Y7"), 0x81);
  controller->SetRunning(false);
  EXPECT_EQ(Read("GET_OUTPUTS_Y0_Y7"), 0);
  controller->SetInput(0, false);
  Scans(3);
  EXPECT_EQ(Read("GET_OUTPUTS_Y0_Y7"), 0);
  EXPECT_EQ(controller->Runner().Engine().ScanCount(), 2U);
}

// The parameters are the data registers: written by the program, read by the workbench, and
// the other way round; the motor's state appears in them.
TEST_F(ControllerProgram, ParametersAreDataRegisters) {
  Run("MOV K3000 D361; DMOV K5000 D357; DMOV D363 D0; MOV D371 D2; DMOV D383 D4; END");
  Scans(1);
  EXPECT_EQ(Read("GET_ACCEL"), 3000);
  EXPECT_EQ(Read("GET_MAX_SPEED"), 5000);
  Write("SET_DECEL", 250);
  EXPECT_EQ(D(362), 250);
  Write("SET_ABS_POS", -77);
  Write("SET_FDIR", 1);
  Write("CMD_RUN", 0);
  Write("APPLY_CMD", 1);
  Scans(1);
  EXPECT_EQ(controller->Operands().D32(0), -77);
  EXPECT_EQ(D(2), kStatusAccel | kStatusBusyRun);
  EXPECT_EQ(controller->Operands().D32(4), 103);  // 1 ms after leaving the minimum speed
  // The defaults of the table are the registers' values when nothing wrote them.
  EXPECT_EQ(D(370), 1200);  // the holding current
}

TEST_F(ControllerProgram, TheProgramDrivesTheMotor) {
  Run("LD X0; MOV K1 D376; DMOV K200 D372; MOV K1 D374; SPINP;"
      "LDP X2; DMOV K500 D363;"
      "LDP X3; MOV K11 D376; SPIN;"
      "LDP X4; MOV K0 D361; SPIN;"
      "LD X5; SSTOP; END");
  controller->SetInput(0, true);
  Scans(3000);  // the defaults: a 3 s trapezoid, begun in the first scan
  EXPECT_EQ(Read("GET_MOTOR_STATUS"), kStatusDecel | kStatusBusyMove);
  Scans(1);
  EXPECT_EQ(Read("GET_ABS_POS"), 200);
  EXPECT_EQ(Read("GET_MOTOR_STATUS"), kStatusStopped);
  controller->SetInput(2, true);
  Scans(1);
  EXPECT_EQ(Read("GET_ABS_POS"), 500);
  // A command the motor does not have, then a parameter out of its range: the error code.
  controller->SetInput(3, true);
  Scans(1);
  EXPECT_EQ(Read("GET_ERROR_CODE"), kMotorErrorCommand);
  controller->SetInput(4, true);
  Scans(1);
  EXPECT_EQ(Read("GET_ERROR_CODE"), kMotorErrorCommand | kMotorErrorData);
  Write("CLR_ERRORS", 1);
  EXPECT_EQ(Read("GET_ERROR_CODE"), 0);
}

TEST_F(ControllerProgram, AFaultStopsTheProgramUntilClearedAndRunAgain) {
  Run("LD X0; OUT Y0; LD X1; DIV K1 K0 D0; END");
  controller->SetInput(0, true);
  Scans(1);
  ASSERT_EQ(Read("GET_OUTPUTS_Y0_Y7"), 1);
  controller->SetInput(1, true);
  Scans(1);
  EXPECT_EQ(Read("GET_ERRORS"), 0b10001);  // any error, user program
  const auto codes = session->Raw(4, 0xE002, 3);
  EXPECT_EQ(codes.Bytes, (link::TReqResArray{1, 4, 6, 0, 0, 0, 0, 0x20, 0x36}));
  EXPECT_EQ(Read("GET_USER_PROG_ERROR_LINE"), 3);
  EXPECT_EQ(Read("GET_OUTPUTS_Y0_Y7"), 0);
  EXPECT_EQ(Read("GET_RUN_STOP"), 1);  // the switch stays at RUN
  // RUN again without clearing: nothing runs.
  controller->SetInput(1, false);
  controller->SetRunning(true);
  Scans(2);
  EXPECT_EQ(Read("GET_OUTPUTS_Y0_Y7"), 0);
  Write("CLR_ERRORS", 1);
  Scans(2);
  EXPECT_EQ(Read("GET_OUTPUTS_Y0_Y7"), 0);
  controller->SetRunning(true);
  Scans(1);
  EXPECT_EQ(Read("GET_OUTPUTS_Y0_Y7"), 1);
  EXPECT_EQ(Read("GET_ERRORS"), 0);
}

TEST_F(ControllerProgram, ThePrescanRefusesAProgramWhenRunBegins) {
  Run("NOP");
  controller->SetRunning(false);
  program_model::InstructionImage unknown{};
  program_model::SetImageWord(unknown, 0, 0x1234);
  controller->Memory().Load(TProgramSlot::Main, {program_model::InstructionImage{}, unknown});
  controller->SetRunning(true);
  EXPECT_EQ(Read("GET_ERRORS"), 0b10001);
  EXPECT_EQ(session->Raw(4, 0xE004, 1).Bytes, (link::TReqResArray{1, 4, 2, 0x30, 0x15}));
  EXPECT_EQ(Read("GET_USER_PROG_ERROR_LINE"), 0);  // the empty image is no instruction either
}

// Each request the controller answers is a communication interruption for the program.
TEST_F(ControllerProgram, RequestsRaiseTheCommunicationInterruption) {
  Run("EI; FEND; I 0; INC D0; IRET");
  Scans(1);
  Read("GET_RUN_STOP");
  Read("GET_RUN_STOP");
  Scans(1);
  Read("GET_RUN_STOP");
  Scans(2);
  EXPECT_EQ(D(0), 2);
}

}  // namespace
}  // namespace quarn::simulator
