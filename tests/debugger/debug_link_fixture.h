// The debugger on a link to the small controller of fake_debug_controller.h over the in-memory
// port pair, connected and identified, with a recording of what the debugger tells the window.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debugger/debug_session.h"
#include "link/session/connection_session.h"
#include "link/session/program_transfer.h"
#include "tests/debugger/fake_debug_controller.h"
#include "tests/debugger/recording_debug_events.h"
#include "tests/link/fast_timings.h"
#include "tests/link/link_fixture.h"

namespace quarn::debugger::testing {

using namespace std::chrono_literals;
using link::TProgramKind;

inline const std::vector<std::string> kProgram = {"LD\tX0", "MOV\tK3000\tD10", "OUT\tY1",
                                                  "LD\tM2", "MOV\tD10\tD11",   "END"};

// Function and address of every request the controller received.
inline std::vector<std::pair<int, int>> Received(link::testing::ScriptedSlave& slave) {
  std::vector<std::pair<int, int>> received;
  for (const std::string& frame : slave.Requests()) {
    const auto pdu = link::testing::DecodeFrame(frame);
    if (pdu && pdu->size() >= 4) received.emplace_back((*pdu)[1], (*pdu)[2] << 8 | (*pdu)[3]);
  }
  return received;
}

class DebugLinkFixture : public link::testing::SlaveFixture {
 protected:
  void SetUp() override {
    SlaveFixture::SetUp();
    slave_->SetScript(
        [this](const link::TReqResArray& request) { return controller_.Serve(request); });
    controller_.SetProgram(kProgram);
    session_ = std::make_unique<link::TConnectionSession>(*host_, ui_, events_,
                                                          link::testing::FastTimings());
    transfer_ = std::make_unique<link::TProgramTransfer>(*session_);
    debug_ =
        std::make_unique<TDebug>(*session_, *transfer_, debug_events_, TDebugTimings{200ms, 10ms});
    ASSERT_TRUE(session_->Connect("host", 1).Opened);
    ASSERT_TRUE(
        Run([&] { return !session_->Modbus().Identifying() && !session_->Modbus().Busy(); }));
  }

  void TearDown() override {
    debug_.reset();
    transfer_.reset();
    session_.reset();
    slave_.reset();  // its threads serve controller_, which goes first
  }

  bool Run(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    return ui_.RunFor(limit, done);
  }

  void RunFor(std::chrono::milliseconds span) { ui_.RunFor(span, nullptr); }

  template <typename Change>
  decltype(auto) Controller(Change change) {
    return controller_.With(change);
  }

  // "Debug", and the loop run until the debug view opened or the read ended without it.
  void OpenDebugView() {
    ASSERT_TRUE(debug_->DebugClicked(TProgramKind::Main, true));
    ASSERT_TRUE(Run([&] { return debug_events_.layout || !debug_->DebugViewRequested(); }));
  }

  // The controller in RUN, the debug view open, the session started and suspended at 0.
  void StartSuspended() {
    OpenDebugView();
    ASSERT_TRUE(debug_events_.layout);
    Controller([](FakeDebugController& c) { c.run = true; });
    debug_->StartStopClicked();
    ASSERT_TRUE(Run([&] { return debug_events_.caret == 0; }));
    ASSERT_EQ(debug_events_.look.StateText, texts::kStateSuspended);
  }

  std::string Values(int line) const {
    return debug_events_.values.at(static_cast<std::size_t>(line));
  }

  FakeDebugController controller_;
  RecordingDebugEvents debug_events_;
  std::unique_ptr<link::TConnectionSession> session_;
  std::unique_ptr<link::TProgramTransfer> transfer_;
  std::unique_ptr<TDebug> debug_;
};

}  // namespace quarn::debugger::testing
