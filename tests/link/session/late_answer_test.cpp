// A late answer is never taken for the answer of another request. The simulator holds back a
// seeded share of its answers for longer than the link's answer wait, on the in-memory port
// pair and on a pseudo-terminal; over many seeds, reads of registers with distinct values, the
// identification and downloads either give exactly what the controller holds or report a
// failure, never other content with success.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/device/current_description.h"
#include "link/device/register_map.h"
#include "link/port/memory_port.h"
#include "link/port/posix_serial_port.h"
#include "link/session/connection_session.h"
#include "link/session/headless_dispatcher.h"
#include "link/session/link_texts.h"
#include "link/session/program_transfer.h"
#include "simulator/simulator.h"
#include "tests/link/fast_timings.h"
#include "tests/link/recording_events.h"

namespace quarn::link {
namespace {

using namespace std::chrono_literals;
using simulator::TController;
using simulator::TProgramSlot;
using simulator::TSimulator;
using simulator::TSimulatorOptions;
using simulator::TTable;

enum class TLine { MemoryPair, PseudoTerminal };

// A 40 ms answer wait: the delays below are 1.25 to 3.75 times as long, mostly within the
// three attempts of a frame, now and then beyond them.
LinkTimings LateTimings() {
  LinkTimings t = testing::FastTimings();
  t.ReadPause = 5ms;
  t.PermissionWait = 5ms;
  t.AnswerHandling = 30ms;
  return t;
}

// Late answers on a quarter of the answers, by seed; every third seed adds lost, damaged and
// split answers.
simulator::TFaultSettings LateFaults(std::uint64_t seed) {
  static constexpr std::chrono::milliseconds kDelays[] = {50ms, 70ms, 90ms, 110ms, 150ms};
  simulator::TFaultSettings faults;
  faults.Seed = seed;
  faults.Delay = 0.25;
  faults.DelayTime = kDelays[seed % std::size(kDelays)];
  if (seed % 3 == 0) {
    faults.Drop = 0.03;
    faults.Corrupt = 0.03;
    faults.Split = 0.3;
  }
  return faults;
}

// Holding registers of one shape and another, each set to its own value.
struct TRegisterValue {
  const char* Name;
  std::uint16_t Low;
  std::uint16_t High;  // for a two-register value
};
constexpr TRegisterValue kValues[] = {
    {"GET_MICRO", 4, 0},        {"GET_FS_SW_EN", 1, 0},     {"GET_ACCEL", 501, 0},
    {"GET_DECEL", 502, 0},      {"GET_ACC_CUR", 1000, 0},   {"GET_DEC_CUR", 1100, 0},
    {"GET_MAX_SPEED", 4464, 1}, {"GET_MIN_SPEED", 1234, 0}, {"GET_FS_SPEED", 2345, 0},
};

std::vector<std::string> Program(int count) {
  std::vector<std::string> lines = {"LD\tX0", "SET\tY1", "RST\tY7"};
  for (int i = 0; static_cast<int>(lines.size()) < count; ++i) {
    lines.push_back("MOV\tK" + std::to_string(100 + i) + "\tD" + std::to_string(i));
  }
  lines.push_back("END");
  return lines;
}

class LateAnswerTest : public ::testing::TestWithParam<TLine> {
 protected:
  void TearDown() override { Stop(); }

  void Start(std::uint64_t seed, const LinkTimings& timings = LateTimings()) {
    TSimulatorOptions options;
    options.Server.Faults = LateFaults(seed);
    std::string error;
    sim_ = TSimulator::Create(options, error);
    ASSERT_TRUE(sim_) << error;
    if (GetParam() == TLine::MemoryPair) {
      auto ends = TMemoryPort::CreatePair();
      far_ = std::move(ends.second);
      port_ = std::move(ends.first);
      ASSERT_TRUE(far_ && port_);
      ASSERT_TRUE(sim_->StartOnPort(*far_)) << sim_->Error();
      path_ = "memory";
    } else {
      port_ = std::make_unique<TPosixSerialPort>();
      ASSERT_TRUE(sim_->StartOnPty()) << sim_->Error();
      path_ = sim_->SlavePath();
    }
    session_ = std::make_unique<TConnectionSession>(*port_, ui_, events_, timings);
    session_->SelectModelByIndex(2);  // KLEM-B, the simulator's model
    transfer_ = std::make_unique<TProgramTransfer>(*session_);
  }

  void Stop() {
    transfer_.reset();
    session_.reset();
    if (port_) port_->Close();
    if (sim_) sim_->Stop();
    sim_.reset();
    port_.reset();
    far_.reset();
  }

  bool Connect(bool identify) {
    if (!session_->Connect(path_, 1, identify).Opened) return false;
    ui_.RunFor(30s, [&] {
      return !session_->Connected() ||
             (!session_->Modbus().Identifying() && !session_->Modbus().Busy());
    });
    ui_.RunPending();
    return session_->Connected();
  }

  // Whether every list of the identification reached its end. The last one's end may still be
  // on its way to the UI loop when the link is idle.
  bool IdentificationComplete() {
    const auto lists = [this](bool complete) {
      int count = 0;
      for (const TListOutcome& outcome : events_.outcomes) {
        if (outcome.Label == texts::kLabelGetVersionInfo ||
            outcome.Label == texts::kLabelGetMapsInfo ||
            outcome.Label == texts::kLabelGetInitialInformation) {
          count += !complete || outcome.ReachedEnd ? 1 : 0;
        }
      }
      return count;
    };
    ui_.RunFor(5s, [&] { return lists(false) == 3 || !session_->Connected(); });
    return lists(true) == 3;
  }

  // Counts one seed's outcome, exact content or a reported failure, and ends its run.
  void EndSeed(bool exact) {
    (exact ? exact_ : failed_) += 1;
    missed_ += events_.Count("log2", std::string(texts::kNoAnswer));
    Stop();
    events_.lines.clear();
    events_.outcomes.clear();
  }

  // The seeds prove something only if some runs came through exactly and the late answers did
  // meet the link: answer waits ran out.
  void ExpectLateAnswersWereMet(const char* what) const {
    EXPECT_GT(exact_, 0);
    EXPECT_GT(missed_, 0);
    std::printf("%s: %d exact, %d failed, %d answer waits ran out\n", what, exact_, failed_,
                missed_);
  }

  THeadlessDispatcher ui_;
  testing::RecordingEvents events_;
  std::unique_ptr<TSimulator> sim_;
  std::unique_ptr<TSerialPort> far_;
  std::unique_ptr<TSerialPort> port_;
  std::string path_;
  std::unique_ptr<TConnectionSession> session_;
  std::unique_ptr<TProgramTransfer> transfer_;
  int exact_ = 0;
  int failed_ = 0;
  int missed_ = 0;
};

TEST_P(LateAnswerTest, ReadsGiveTheControllersValuesOrFail) {
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Start(seed);
    TDC_Records_Array records;
    std::vector<std::int32_t> expected;
    for (const TRegisterValue& value : kValues) {
      const TDC_Record record = FindParameterRecord(value.Name);
      ASSERT_EQ(record.Valid, 1) << value.Name;
      records.push_back(record);
      const auto count = static_cast<std::uint16_t>(record.Count);
      const std::vector<std::uint16_t> words =
          count == 2 ? std::vector<std::uint16_t>{value.Low, value.High}
                     : std::vector<std::uint16_t>{value.Low};
      std::vector<std::uint16_t> held;
      sim_->WithController([&](TController& c) {
        // Written as the link would write them, read back as the controller holds them.
        ASSERT_EQ(c.WriteRegisters(record.Address, words), simulator::TException::None);
        ASSERT_EQ(c.ReadRegisters(TTable::Holding, record.Address, count, held),
                  simulator::TException::None);
      });
      ASSERT_EQ(held, words) << value.Name;
      expected.push_back(value.Low + (count == 2 ? value.High * 65536 : 0));
    }
    std::mutex mutex;
    std::vector<std::int32_t> values;
    session_->SetAnswerObserver([&](const TAcceptedAnswer& answer) {
      std::lock_guard lock(mutex);
      values.push_back(answer.Value);
    });
    bool exact = false;
    if (Connect(false)) {
      const std::size_t seen = events_.outcomes.size();
      ASSERT_TRUE(session_->Modbus().SendNamedReads(1, "reads", records));
      ASSERT_TRUE(ui_.RunFor(30s, [&] { return events_.outcomes.size() > seen; }));
      const TListOutcome outcome = events_.outcomes.back();
      std::lock_guard lock(mutex);
      if (outcome.ReachedEnd && !outcome.Failed) {
        EXPECT_EQ(values, expected);
        exact = true;
      }
    }
    EndSeed(exact);
  }
  ExpectLateAnswersWereMet("reads");
}

TEST_P(LateAnswerTest, IdentificationsAndDownloadsGiveTheControllersContentOrFail) {
  const std::vector<std::string> program = Program(24);  // two packets
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    LinkTimings timings = LateTimings();
    timings.MaxReadRegisters = seed % 2 == 0 ? 17 : 123;  // many sector reads of one shape
    Start(seed, timings);
    sim_->WithController([&](TController& c) {
      std::string error;
      ASSERT_TRUE(c.LoadProgram(TProgramSlot::Main, program, error)) << error;
    });
    bool exact = false;
    if (Connect(true) && IdentificationComplete()) {
      EXPECT_EQ(session_->State().VersionText, "HW3.0  FW2.0   BL1.0");
      EXPECT_EQ(CurrentDescription().ModelName, "KLEM-B");
      ASSERT_TRUE(transfer_->StartDownload(TProgramKind::Main, true));
      ASSERT_TRUE(ui_.RunFor(60s, [&] { return !transfer_->Reading(); }));
      const TDownloadResult read = transfer_->LastDownload();
      if (read.Succeeded()) {
        std::vector<std::string> expected = program;
        expected.push_back("//Totally " + std::to_string(program.size()) +
                           " commands were read from the controller");
        EXPECT_EQ(read.Lines, expected);
        exact = true;
      }
    }
    EndSeed(exact);
  }
  ExpectLateAnswersWereMet("downloads");
}

INSTANTIATE_TEST_SUITE_P(Lines, LateAnswerTest,
                         ::testing::Values(TLine::MemoryPair, TLine::PseudoTerminal),
                         [](const ::testing::TestParamInfo<TLine>& line) {
                           return line.param == TLine::MemoryPair ? "MemoryPair" : "PseudoTerminal";
                         });

}  // namespace
}  // namespace quarn::link
