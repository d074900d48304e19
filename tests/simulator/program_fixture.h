// A controller with a user program, on a clock the test moves, talked to by the workbench's
// requests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/controller.h"
#include "tests/simulator/workbench_session.h"

namespace quarn::simulator::testing {

class ProgramFixture : public ::testing::Test {
 protected:
  // Loads the program ("LD X0; OUT Y0": lines separated by ';') and switches to RUN.
  void Run(std::string_view program, const TControllerConfig& config = {}) {
    std::string error;
    controller = TController::Create(config, error);
    ASSERT_NE(controller, nullptr) << error;
    controller->SetClock([this] { return now; });
    session.emplace(*controller);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= program.size();) {
      const std::size_t end = std::min(program.find(';', start), program.size());
      lines.emplace_back(program.substr(start, end - start));
      start = end + 1;
    }
    ASSERT_TRUE(controller->LoadProgram(TProgramSlot::Main, lines, error)) << error;
    controller->SetRunning(true);
  }
  // `count` scans, one every `ms` milliseconds.
  void Scans(int count, int ms = 1) {
    for (int i = 0; i < count; ++i) {
      now += std::chrono::milliseconds(ms);
      controller->Tick();
    }
  }
  WorkbenchSession::Outcome Named(std::string_view name, std::int64_t value = 0) {
    return session->Named(name, value);
  }
  void Write(std::string_view name, std::int64_t value) {
    ASSERT_TRUE(session->Named(name, value).Accepted) << name << " := " << value;
  }
  std::int32_t Read(std::string_view name) {
    const WorkbenchSession::Outcome outcome = session->Named(name);
    EXPECT_TRUE(outcome.Accepted) << name;
    return outcome.Value;
  }
  std::int16_t D(int n) { return controller->Operands().D[static_cast<std::size_t>(n)]; }

  std::unique_ptr<TController> controller;
  std::optional<WorkbenchSession> session;
  TControllerClock::time_point now = TControllerClock::now();
};

}  // namespace quarn::simulator::testing
