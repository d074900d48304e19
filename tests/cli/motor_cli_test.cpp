// quarn-cli motor against the controller simulator on a pseudo-terminal: motions followed to
// their end, the refusal in STOP, parameters set and read, go until, and the usage errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "motor/motor_texts.h"
#include "simulator/simulator.h"
#include "tests/cli/cli_run.h"
#include "tools/quarn-cli/cli.h"

namespace quarn::cli {
namespace {

using simulator::TController;
using simulator::TSimulator;
using testing::CliRun;

// Runs quarn-cli motor commands against a simulated KLEM-B, and checks printed positions, refusals
// and the holding registers the commands write. SetUp starts the simulator in STOP on a
// pseudo-terminal. Tests that move the motor call SetRunning(true) first, and Quick sets fast
// ramps through the CLI itself. Held peeks a holding register directly in the simulator, so a test
// can see what a command wrote or that it wrote nothing.
class MotorCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    sim_ = TSimulator::Create({}, error);  // a KLEM-B in STOP
    ASSERT_TRUE(sim_) << error;
    ASSERT_TRUE(sim_->StartOnPty()) << sim_->Error();
  }
  CliRun Motor(Args rest) {
    Args args = {"motor", "--port", sim_->SlavePath()};
    args.insert(args.end(), rest.begin(), rest.end());
    return testing::RunWith(args);
  }
  void SetRunning(bool running) {
    sim_->WithController([running](TController& c) { c.SetRunning(running); });
  }
  // Quick ramps, so that a move of a few hundred steps ends within a second.
  void Quick() {
    for (const Args& set : {Args{"set", "MAX_SPEED", "5000"}, Args{"set", "ACCEL", "5000"},
                            Args{"set", "DECEL", "5000"}}) {
      const CliRun run = Motor(set);
      ASSERT_EQ(run.code, ExitOk) << run.err;
    }
  }
  std::uint16_t Held(std::uint16_t address) {
    return sim_->WithController(
        [address](TController& c) { return c.Peek(simulator::TTable::Holding, address); });
  }

  std::unique_ptr<TSimulator> sim_;
};

TEST_F(MotorCliTest, AMoveIsFollowedToItsEnd) {
  SetRunning(true);
  Quick();
  // With --wait the command follows the motion until it ends or the wait runs out, then prints the
  // position.
  CliRun run = Motor({"move", "200", "--wait", "10000"});
  EXPECT_EQ(run.code, ExitOk) << run.err;
  EXPECT_EQ(run.out, "position=200\n");
  // The goto target is absolute: starting from 200, the motor ends at -100.
  run = Motor({"goto", "-100", "--shortest", "--wait", "10000"});
  EXPECT_EQ(run.code, ExitOk) << run.err;
  EXPECT_EQ(run.out, "position=-100\n");
  run = Motor({"home", "--wait", "10000"});
  EXPECT_EQ(run.out, "position=0\n");
  // A run does not end by itself: the wait runs out, and the position is printed anyway.
  run = Motor({"run", "rev", "--wait", "200"});
  EXPECT_EQ(run.code, ExitOk);
  EXPECT_TRUE(run.out.starts_with("position=-")) << run.out;
  EXPECT_NE(run.err.find("the motion had not ended after 200 ms"), std::string::npos);
  run = Motor({"stop", "slow", "--hiz", "--wait", "10000"});
  EXPECT_EQ(run.code, ExitOk) << run.err;
  EXPECT_TRUE(run.out.starts_with("position=-")) << run.out;
}

TEST_F(MotorCliTest, InStopTheControllerRefusesWithTheMessage) {
  const CliRun run = Motor({"move", "200"});
  EXPECT_EQ(run.code, ExitRefused);
  EXPECT_EQ(run.err, std::string(motor::texts::kRunModeOnly) + "\n");
  EXPECT_EQ(Held(0x500E), 0);  // nothing written
}

TEST_F(MotorCliTest, ParametersAreSetAndReadBack) {
  SetRunning(true);
  for (const Args& set :
       {Args{"set", "MAX_SPEED", "5000"}, Args{"set", "RUN_CUR", "2000"}, Args{"set", "MICRO", "7"},
        Args{"set", "FS_SW_EN", "0"}, Args{"set", "ERROR_SET_HIZ", "12"}}) {
    const CliRun run = Motor(set);
    EXPECT_EQ(run.code, ExitOk) << set[1] << run.err;
  }
  const CliRun params = Motor({"params"});
  EXPECT_EQ(params.code, ExitOk) << params.err;
  // Parameters are listed in a fixed order. Those not set keep the simulator's defaults, such as
  // ACCEL=100, which the range check below relies on.
  EXPECT_EQ(params.out,
            "MAX_SPEED=5000\nMIN_SPEED=100\nFS_SPEED=100\nACCEL=100\nDECEL=100\nACC_CUR=2000\n"
            "DEC_CUR=2000\nRUN_CUR=2000\nHOLD_CUR=1200\nMICRO=7\nFS_SW_EN=0\nCMINSPEED=1\n"
            "SW_INPUT=0\nERROR_SET_HIZ=12\nCMD_RUN=0\n");
  // Outside the register's range: the panel's message, nothing written.
  const CliRun high = Motor({"set", "ACCEL", "70000"});
  EXPECT_EQ(high.code, ExitRefused);
  EXPECT_EQ(high.err, std::string(motor::texts::kOutOfRange) + "\n");
  // Register 0x5004 still holds ACCEL's 100, so the out-of-range value never reached the
  // controller.
  EXPECT_EQ(Held(0x5004), 100);
}

TEST_F(MotorCliTest, GoUntilWritesTheCommandItsFlagsChoose) {
  SetRunning(true);
  struct Case {
    Args args;
    std::uint16_t code;
  };
  // The flags choose the code written to 0x5010: rise alone gives 6, adding --check gives 5,
  // adding --hard gives 8, and fall with both flags gives 9. The input number goes to 0x5011.
  const Case cases[] = {
      {{"until", "2", "rise"}, 6},
      {{"until", "2", "rise", "--check"}, 5},
      {{"until", "2", "rise", "--hard"}, 8},
      {{"until", "2", "fall", "--hard", "--check"}, 9},
  };
  for (const Case& c : cases) {
    const CliRun run = Motor(c.args);
    EXPECT_EQ(run.code, ExitOk) << run.err;
    EXPECT_EQ(Held(0x5010), c.code);
    EXPECT_EQ(Held(0x5011), 2);
    // Each case ends with a hard stop before the next until is sent.
    Motor({"stop", "hard"});
  }
  // Going until input 2 rises; it rises: the motor stops at once.
  ASSERT_EQ(Motor({"until", "2", "rise", "--hard"}).code, ExitOk);
  // Raising input 2 in the simulator triggers the until, so the position printed by the later stop
  // matches the controller's own position.
  sim_->WithController([](TController& c) { c.SetInput(2, true); });
  const CliRun stopped = Motor({"stop", "slow", "--wait", "10000"});
  const std::int32_t at = sim_->WithController([](TController& c) { return c.Position(); });
  EXPECT_EQ(stopped.out, "position=" + std::to_string(at) + "\n");
}

TEST_F(MotorCliTest, UsageErrorsAreFoundBeforeConnecting) {
  // Each case is rejected while the arguments are parsed, and its message names what is wrong.
  // 2147483648 is one past the largest signed 32-bit value.
  const std::pair<Args, const char*> cases[] = {
      {{"jump"}, "jump"},
      {{"move"}, "move takes STEPS"},
      {{"move", "2147483648"}, "is not a whole number"},
      {{"run", "up"}, "run takes fwd or rev"},
      {{"until", "8", "rise"}, "INPUT from 0 to 7"},
      {{"stop", "hard", "--shortest"}, "--shortest goes with goto only"},
      {{"set", "SET_MAX_SPEED", "5"}, "is not a parameter of the panel"},
      {{"set", "MICRO", "6"}, "6 is not a value of MICRO"},
      {{"set", "ACCEL", "x"}, "x is not a whole number"},
      {{"params", "--wait", "100"}, "--wait goes with a motion only"},
  };
  for (const auto& [args, message] : cases) {
    const CliRun run = Motor(args);
    EXPECT_EQ(run.code, ExitUsage) << args[0];
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
  // No frame reached the simulator in any case, so every one was refused before connecting.
  EXPECT_EQ(sim_->Stats().Frames, 0U);
}

}  // namespace
}  // namespace quarn::cli
