// The workbench's link to the controller simulator on a pseudo-terminal, with a headless UI loop
// and a recording of what the link reports: for the tests that verify programs and monitor them
// on a controller that runs them.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/port/posix_serial_port.h"
#include "link/session/connection_session.h"
#include "link/session/headless_dispatcher.h"
#include "link/session/link_texts.h"
#include "link/session/program_transfer.h"
#include "simulator/simulator.h"
#include "tests/link/fast_timings.h"
#include "tests/link/recording_events.h"

namespace quarn::monitor::testing {

using namespace std::chrono_literals;

class SimulatedLink : public ::testing::Test {
 protected:
  void TearDown() override {
    transfer_.reset();
    session_.reset();
    port_.Close();
  }

  // A simulator on a pseudo-terminal, connected and identified.
  void Start(const simulator::TSimulatorOptions& options = {}) {
    std::string error;
    sim_ = simulator::TSimulator::Create(options, error);
    ASSERT_TRUE(sim_) << error;
    ASSERT_TRUE(sim_->StartOnPty()) << sim_->Error();
    link::LinkTimings timings = link::testing::FastTimings();
    timings.StateInterval = link::LinkTimings{}.StateInterval;
    session_ = std::make_unique<link::TConnectionSession>(port_, ui_, events_, timings);
    transfer_ = std::make_unique<link::TProgramTransfer>(*session_);
    ASSERT_TRUE(session_->Connect(sim_->SlavePath(), 1).Opened);
    ASSERT_TRUE(ui_.RunFor(
        20s, [&] { return !session_->Modbus().Identifying() && !session_->Modbus().Busy(); }));
    ASSERT_TRUE(session_->Connected());
  }

  // The simulator's program memory, written directly.
  void Load(const std::vector<std::string>& lines) {
    sim_->WithController([&lines](simulator::TController& c) {
      std::string error;
      ASSERT_TRUE(c.LoadProgram(simulator::TProgramSlot::Main, lines, error)) << error;
    });
  }

  // Uploads through the link as the window does, and tells the transfer how the list ended;
  // answers whether it reached its end.
  bool Upload(std::vector<std::string> lines, bool protect = false) {
    const std::size_t seen = events_.outcomes.size();
    if (!transfer_->Upload(lines, link::TProgramKind::Main, protect)) return false;
    const auto ended = [&]() -> const link::TListOutcome* {
      for (std::size_t i = seen; i < events_.outcomes.size(); ++i) {
        if (events_.outcomes[i].Label == link::texts::kLabelUpload) return &events_.outcomes[i];
      }
      return nullptr;
    };
    ui_.RunFor(60s, [&] { return ended() != nullptr; });
    if (ended() == nullptr) return false;
    transfer_->UploadEnded(*ended());
    return ended()->ReachedEnd && !ended()->Failed;
  }

  void SetRunning(bool running) {
    sim_->WithController([running](simulator::TController& c) { c.SetRunning(running); });
  }

  link::THeadlessDispatcher ui_;
  link::testing::RecordingEvents events_;
  std::unique_ptr<simulator::TSimulator> sim_;
  link::TPosixSerialPort port_;
  std::unique_ptr<link::TConnectionSession> session_;
  std::unique_ptr<link::TProgramTransfer> transfer_;
};

}  // namespace quarn::monitor::testing
