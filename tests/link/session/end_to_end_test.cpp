// The link against the controller simulator on a pseudo-terminal, through the termios port:
// identification, upload and download round trips, refusals, priorities, a silent line, faults
// on the line and closing in the middle of a download.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "link/device/current_description.h"
#include "link/device/device_models.h"
#include "link/port/posix_serial_port.h"
#include "link/port/pseudo_terminal.h"
#include "link/session/connection_session.h"
#include "link/session/headless_dispatcher.h"
#include "link/session/link_texts.h"
#include "link/session/program_transfer.h"
#include "program_model/il_parser.h"
#include "simulator/simulator.h"
#include "tests/link/fast_timings.h"
#include "tests/link/recording_events.h"

namespace quarn::link {
namespace {

using namespace std::chrono_literals;
using simulator::TProgramSlot;
using simulator::TSimulator;
using simulator::TSimulatorOptions;
using testing::RecordingEvents;

// A program of `count` instructions and END, written as the download gives them back.
std::vector<std::string> Program(int count) {
  std::vector<std::string> lines = {"LD\tX0", "AND\tM1", "OUT\tY0"};
  for (int i = 0; static_cast<int>(lines.size()) < count; ++i) {
    lines.push_back("MOV\tK" + std::to_string(1000 + i) + "\tD" + std::to_string(i % 300));
  }
  lines.push_back("END");
  return lines;
}

// The tests' short waits, with the controller polled at the workbench's own pace.
LinkTimings QuickTimings() {
  LinkTimings t = testing::FastTimings();
  const LinkTimings defaults;
  t.StateInterval = defaults.StateInterval;
  t.StateResetInterval = defaults.StateResetInterval;
  return t;
}

class EndToEndTest : public ::testing::Test {
 protected:
  void TearDown() override { Close(); }

  void StartSimulator(const TSimulatorOptions& options) {
    std::string error;
    sim_ = TSimulator::Create(options, error);
    ASSERT_TRUE(sim_) << error;
    ASSERT_TRUE(sim_->StartOnPty()) << sim_->Error();
  }

  void Open(const LinkTimings& timings = QuickTimings()) {
    session_ = std::make_unique<TConnectionSession>(port_, ui_, events_, timings);
    transfer_ = std::make_unique<TProgramTransfer>(*session_);
  }

  // Connects to `path` and runs the loop until the identification has ended.
  void Connect(const std::string& path, bool identify = true) {
    if (!session_) Open();
    ASSERT_TRUE(session_->Connect(path, 1, identify).Opened);
    ui_.RunFor(20s, [&] {
      return !session_->Connected() ||
             (!session_->Modbus().Identifying() && !session_->Modbus().Busy());
    });
    ui_.RunPending();
  }

  void Close() {
    transfer_.reset();
    session_.reset();
    port_.Close();
  }

  // Runs the upload and answers the outcome of its list; nullopt when it was not sent.
  std::optional<TListOutcome> Upload(std::vector<std::string> lines, TProgramKind kind,
                                     bool protect) {
    const std::size_t seen = events_.outcomes.size();
    if (!transfer_->Upload(lines, kind, protect)) return std::nullopt;
    ui_.RunFor(60s, [&] {
      for (std::size_t i = seen; i < events_.outcomes.size(); ++i) {
        if (events_.outcomes[i].Label == texts::kLabelUpload) return true;
      }
      return false;
    });
    for (std::size_t i = seen; i < events_.outcomes.size(); ++i) {
      if (events_.outcomes[i].Label == texts::kLabelUpload) return events_.outcomes[i];
    }
    return std::nullopt;
  }

  TDownloadResult Download(TProgramKind kind) {
    const int hidden = events_.Count("reading", "hidden");
    EXPECT_TRUE(transfer_->StartDownload(kind, true));
    // The reading panel is hidden by the download's last message to the window, after the
    // result is final: waiting for Reading() alone could return before the lines are shown.
    EXPECT_TRUE(ui_.RunFor(
        60s, [&] { return !transfer_->Reading() && events_.Count("reading", "hidden") > hidden; }));
    return transfer_->LastDownload();
  }

  std::vector<std::string> Stored(TProgramSlot slot) {
    return sim_->WithController(
        [slot](simulator::TController& c) { return c.ProgramListing(slot); });
  }

  THeadlessDispatcher ui_;
  RecordingEvents events_;
  std::unique_ptr<TSimulator> sim_;
  TPosixSerialPort port_;
  std::unique_ptr<TConnectionSession> session_;
  std::unique_ptr<TProgramTransfer> transfer_;
};

TEST_F(EndToEndTest, EveryModelKeySelectsItsModel) {
  for (const TModelKeyRow& row : ModelKeyTable()) {
    SCOPED_TRACE(row.Description->ModelName + " key " + std::to_string(row.Key));
    TSimulatorOptions options;
    options.Controller.Model = row.Description->ModelName;
    options.Controller.HwVersion = static_cast<std::uint16_t>(row.Key >> 16);
    StartSimulator(options);
    Open();
    ASSERT_TRUE(session_->SelectModelByIndex(row.Description == &ModelList()[0] ? 1 : 0));
    Connect(sim_->SlavePath());
    EXPECT_TRUE(session_->Connected());
    EXPECT_EQ(CurrentDescription().ModelName, row.Description->ModelName);
    EXPECT_EQ(session_->State().Hardware, row.Key);
    Close();
  }
}

TEST_F(EndToEndTest, FirmwareBeforeOneTenIsRefused) {
  for (const auto& [minor, accepted] : {std::pair{9, false}, std::pair{10, true}}) {
    SCOPED_TRACE(minor);
    events_.lines.clear();
    TSimulatorOptions options;
    options.Controller.FirmwareMajor = 1;
    options.Controller.FirmwareMinor = static_cast<std::uint16_t>(minor);
    StartSimulator(options);
    Connect(sim_->SlavePath());
    EXPECT_EQ(session_->Connected(), accepted);
    EXPECT_EQ(events_.Has("message", std::string(texts::kOutdatedFirmware)), !accepted);
    Close();
  }
}

TEST_F(EndToEndTest, UploadAndDownloadRoundTrip) {
  struct Case {
    TProgramKind kind;
    bool protect;
  };
  const std::vector<std::string> program = Program(20);  // two packets; END in the second
  for (const Case c : {Case{TProgramKind::Main, false}, Case{TProgramKind::Service, false},
                       Case{TProgramKind::Main, true}, Case{TProgramKind::Service, true}}) {
    SCOPED_TRACE(std::string(c.kind == TProgramKind::Main ? "main" : "service") +
                 (c.protect ? " protected" : ""));
    StartSimulator({});
    Connect(sim_->SlavePath());
    const auto uploaded = Upload(program, c.kind, c.protect);
    ASSERT_TRUE(uploaded);
    EXPECT_TRUE(uploaded->ReachedEnd && !uploaded->Failed) << uploaded->Error;
    const auto slot = c.kind == TProgramKind::Main ? TProgramSlot::Main : TProgramSlot::Service;
    EXPECT_EQ(Stored(slot), program);

    const TDownloadResult read = Download(c.kind);
    if (c.protect) {
      EXPECT_EQ(read.Kind, TReadResult::Protected);
      EXPECT_FALSE(read.Succeeded());
      EXPECT_EQ(read.Lines.back(), texts::kResultProtected);
    } else {
      EXPECT_TRUE(read.Succeeded()) << read.Message;
      std::vector<std::string> expected = program;
      expected.push_back("//Totally 21 commands were read from the controller");
      EXPECT_EQ(read.Lines, expected);
      EXPECT_EQ(events_.program, expected);
      EXPECT_EQ(events_.commands_read, 21);
    }
    Close();
  }
}

// The window may change the device address while a download runs: the download goes on with the
// controller it started with.
TEST_F(EndToEndTest, ADownloadKeepsTheDeviceItStartedWith) {
  const std::vector<std::string> program = Program(20);
  StartSimulator({});
  sim_->WithController([&program](simulator::TController& c) {
    std::string error;
    ASSERT_TRUE(c.LoadProgram(TProgramSlot::Main, program, error)) << error;
  });
  Connect(sim_->SlavePath());
  ASSERT_TRUE(transfer_->StartDownload(TProgramKind::Main, true));
  session_->SetDeviceId(2);  // no controller answers there
  ASSERT_TRUE(ui_.RunFor(60s, [&] { return !transfer_->Reading(); }));
  const TDownloadResult read = transfer_->LastDownload();
  EXPECT_TRUE(read.Succeeded()) << read.Message;
  EXPECT_EQ(read.Decoded, 21);
}

// A controller nothing was written to is known from the first packet, not after a scan of the
// whole program memory; the list says so in a comment line.
TEST_F(EndToEndTest, AnEmptyControllerIsKnownFromTheFirstPacket) {
  StartSimulator({});
  Connect(sim_->SlavePath());
  const TDownloadResult read = Download(TProgramKind::Main);
  EXPECT_EQ(read.Kind, TReadResult::Empty);
  EXPECT_EQ(read.Lines, std::vector<std::string>{"//The controller holds no program."});
  EXPECT_EQ(read.Message, texts::kHoldsNoProgram);
  EXPECT_EQ(events_.commands_read, 0);
  // One packet list, whose end the link may report after the download's own end.
  const std::string packet = "ended: " + std::string(texts::kLabelReadPart2) + " ok";
  ui_.RunFor(200ms, nullptr);
  EXPECT_EQ(std::count(events_.lines.begin(), events_.lines.end(), packet), 1);
}

// Stopped in the middle (the user's Cancel), a download keeps the lines it read and says that
// they are not the whole program; the poll may go on afterwards.
TEST_F(EndToEndTest, AStoppedDownloadKeepsWhatItRead) {
  StartSimulator({});
  const std::vector<std::string> program = Program(20000);  // long enough to be caught running
  sim_->WithController([&program](simulator::TController& c) {
    std::string error;
    ASSERT_TRUE(c.LoadProgram(TProgramSlot::Main, program, error)) << error;
  });
  Connect(sim_->SlavePath());
  ASSERT_TRUE(transfer_->StartDownload(TProgramKind::Main, true));
  ASSERT_TRUE(ui_.RunFor(60s, [&] { return events_.commands_read >= 30; }));
  transfer_->StopReading();
  ASSERT_TRUE(ui_.RunFor(60s, [&] { return events_.Has("reading", "hidden"); }));
  const TDownloadResult read = transfer_->LastDownload();
  EXPECT_EQ(read.Kind, TReadResult::None);
  EXPECT_FALSE(read.Succeeded());
  ASSERT_GE(read.Lines.size(), 31U);
  ASSERT_LT(read.Lines.size(), program.size());
  EXPECT_TRUE(std::equal(read.Lines.begin(), read.Lines.end() - 1, program.begin()));
  EXPECT_EQ(read.Lines.back(), "//The program was not read completely.");
  EXPECT_FALSE(session_->Modbus().CommandBusy());
}

TEST_F(EndToEndTest, UploadWhileRunningStopsAtTheFirstRequest) {
  TSimulatorOptions options;
  options.Controller.Running = true;
  StartSimulator(options);
  sim_->WithController([](simulator::TController& c) {
    std::string error;
    ASSERT_TRUE(c.LoadProgram(TProgramSlot::Main, {"LD\tX1", "END"}, error)) << error;
  });
  Connect(sim_->SlavePath());
  const auto uploaded = Upload(Program(5), TProgramKind::Main, false);
  ASSERT_TRUE(uploaded);
  EXPECT_FALSE(uploaded->ReachedEnd);
  EXPECT_EQ(uploaded->Error, "Data transfer not finished, line: 0");
  EXPECT_EQ(Stored(TProgramSlot::Main), (std::vector<std::string>{"LD\tX1", "END"}));
  // Reading refuses as well.
  const TDownloadResult read = Download(TProgramKind::Main);
  EXPECT_EQ(read.Message, texts::kReadInRun);
  EXPECT_FALSE(read.Succeeded());
}

// What the controller holds, as the connection has seen it: the last upload that reached its
// end, the last complete reading; nothing after a failed upload or a new connection.
TEST_F(EndToEndTest, TheHeldProgramFollowsUploadsReadingsAndConnections) {
  const std::vector<std::string> program = Program(5);
  StartSimulator({});
  Connect(sim_->SlavePath());
  EXPECT_FALSE(transfer_->HeldProgram(TProgramKind::Main));

  std::vector<std::string> edited = {"// the program", "  LD X0 // start"};
  edited.insert(edited.end(), program.begin() + 1, program.end());
  auto uploaded = Upload(edited, TProgramKind::Main, false);
  ASSERT_TRUE(uploaded);
  transfer_->UploadEnded(*uploaded);
  std::vector<std::string> sent = program;
  sent[0] = "LD X0 ";  // the code part, as it was sent
  EXPECT_EQ(transfer_->HeldProgram(TProgramKind::Main), sent);
  EXPECT_FALSE(transfer_->HeldProgram(TProgramKind::Service));

  const TDownloadResult read = Download(TProgramKind::Main);
  ASSERT_TRUE(read.Succeeded());
  EXPECT_EQ(transfer_->HeldProgram(TProgramKind::Main), program);

  sim_->WithController([](simulator::TController& c) { c.SetRunning(true); });
  uploaded = Upload(program, TProgramKind::Main, false);  // refused in RUN
  ASSERT_TRUE(uploaded);
  transfer_->UploadEnded(*uploaded);
  EXPECT_FALSE(transfer_->HeldProgram(TProgramKind::Main));

  sim_->WithController([](simulator::TController& c) { c.SetRunning(false); });
  EXPECT_TRUE(Download(TProgramKind::Main).Succeeded());
  EXPECT_TRUE(transfer_->HeldProgram(TProgramKind::Main));
  session_->Disconnect();
  EXPECT_FALSE(transfer_->HeldProgram(TProgramKind::Main));
}

TEST_F(EndToEndTest, AControllerThatNeverAnswers) {
  TPseudoTerminal silent;  // nobody serves its master
  ASSERT_TRUE(silent.Open());
  const auto start = std::chrono::steady_clock::now();
  Connect(silent.SlavePath());
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(session_->Connected());
  EXPECT_EQ(
      events_.Of("message"),
      std::vector<std::string>{
          "Wrong connection or data transfer error: Communication failed. Port disconnected"});
  EXPECT_EQ(events_.Count("log2", "No answer!"), 3);
  // Three reads that would bring the line into step went out, each of another shape so that a
  // late answer of one cannot pass for the next; no frame of the identification itself.
  const TBytesArray written = silent.Read(4096, 100ms);
  EXPECT_EQ(std::string(written.begin(), written.end()),
            ":01048001000674\r\n:0102F00100010B\r\n:010350000002AA\r\n");
  EXPECT_LT(took, 3s);
}

// A download ends where the program ends, END or not: at a packet that holds fewer lines than
// it asked for, or at erased memory; it never walks on through the empty rest of the memory.
TEST_F(EndToEndTest, ADownloadStopsWhereTheProgramEnds) {
  const std::vector<std::string> no_end = {"LD\tX0", "OUT\tY0", "MOV\tK7\tD1"};
  struct Case {
    const char* title;
    int stored;     // lines stored from line 0 on
    int stored_at;  // a further line stored there, -1 for none; the lines between are erased
    int decoded;    // lines the download gives back
  };
  const Case cases[] = {
      {"three lines and no END", 3, -1, 3},
      {"a full packet and no END", 15, -1, 15},
      {"erased memory inside the program", 3, 20, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    StartSimulator({});
    sim_->WithController([&](simulator::TController& controller) {
      std::vector<program_model::InstructionImage> images;
      for (int i = 0; i < c.stored; ++i) {
        images.push_back(program_model::ParseIlLine(no_end[static_cast<std::size_t>(i) % 3]).Image);
      }
      if (c.stored_at >= 0) {
        images.resize(static_cast<std::size_t>(c.stored_at) + 1);
        images.back() = program_model::ParseIlLine("END").Image;
      }
      controller.Memory().Load(TProgramSlot::Main, images);
      if (c.stored_at >= 0) {
        // Lines never stored read back as erased words.
        controller.Memory().SetWriteMode(true, false);
        controller.Memory().Erase(false, std::chrono::steady_clock::now());
        for (int i = 0; i < c.stored; ++i) {
          controller.Memory().SetLineNumber(static_cast<std::uint16_t>(i));
          controller.Memory().Store(images[static_cast<std::size_t>(i)], false,
                                    std::chrono::steady_clock::now());
        }
        controller.Memory().SetLineNumber(static_cast<std::uint16_t>(c.stored_at));
        controller.Memory().Store(images.back(), false, std::chrono::steady_clock::now());
        controller.Memory().SetWriteMode(false, false);
      }
    });
    Connect(sim_->SlavePath());
    const TDownloadResult read = Download(TProgramKind::Main);
    EXPECT_EQ(read.Kind, TReadResult::NoEnd);
    EXPECT_EQ(read.Message, texts::kReadNoEnd);
    EXPECT_EQ(read.Decoded, c.decoded);
    EXPECT_EQ(read.Lines.back(), texts::kResultNoEnd);
    // One packet for each started group of 15 lines, and one more for a full last packet: as
    // many reads of the packet's line count (0xF400) went out.
    const std::vector<std::string> sent = events_.Of("log0");
    EXPECT_EQ(
        std::count_if(sent.begin(), sent.end(),
                      [](const std::string& frame) { return frame.starts_with(":0103F4000001"); }),
        c.decoded / 15 + 1);
    Close();
    events_.lines.clear();
  }
}

// A step of a download that runs out of its time is given up, and the link is the state poll's
// again: a controller whose program memory stays busy.
TEST_F(EndToEndTest, ADownloadStepThatRunsOutOfTimeIsCancelled) {
  TSimulatorOptions options;
  options.Controller.RomBusyTime = std::chrono::hours(1);
  StartSimulator(options);
  sim_->WithController([](simulator::TController& c) {
    c.Memory().SetWriteMode(true, false);
    c.Memory().Erase(false, std::chrono::steady_clock::now());
    c.Memory().SetWriteMode(false, false);
  });
  Connect(sim_->SlavePath());
  const auto start = std::chrono::steady_clock::now();
  const TDownloadResult read = Download(TProgramKind::Main);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(read.Message, texts::kReadTimeout);
  EXPECT_FALSE(read.Succeeded());
  // Five requests of the first step, each allowed the worker wait.
  EXPECT_LT(took, session_->Modbus().Times().PacketWorkerWait * 5 + 2s);
  ASSERT_TRUE(ui_.RunFor(2s, [&] { return !session_->Modbus().Busy(); }));
  ui_.RunPending();  // what the link posted as the list ended
  EXPECT_FALSE(session_->Modbus().CommandBusy());
  EXPECT_TRUE(session_->Timers().StateTimerEnabled);
}

// At 9600 baud every request takes tens of milliseconds, so lists meet each other running.
class PacedEndToEndTest : public EndToEndTest {
 protected:
  void SetUp() override {
    TSimulatorOptions options;
    options.Server.PaceBaud = 9600;
    StartSimulator(options);
    Open(LinkTimings{});
    Connect(sim_->SlavePath(), false);
    ASSERT_TRUE(session_->Connected());
  }
};

TEST_F(PacedEndToEndTest, ACommandPushesAPollAside) {
  const TRegistersArray& polled = CurrentDescription().PollRegisters;
  ASSERT_TRUE(session_->Modbus().SendRequests(false, 1, "poll", polled));
  ui_.RunFor(60ms, nullptr);
  TDC_Record spin{5, 0x5104, 1, 1, 1, "SET_SLOW_STOP"};
  ASSERT_TRUE(session_->Modbus().SendDirectCommand(1, spin, false, TRequiredState::Stop, false));
  ASSERT_TRUE(ui_.RunFor(10s, [&] { return events_.outcomes.size() == 2; }));
  EXPECT_EQ(events_.outcomes[0].Label, "poll");
  EXPECT_FALSE(events_.outcomes[0].ReachedEnd);
  EXPECT_EQ(events_.outcomes[1].Label, "SendDirectCommand - 2");
  EXPECT_TRUE(events_.outcomes[1].ReachedEnd);
  EXPECT_TRUE(events_.Has("result", "Data transfer result:  successful"));
}

TEST_F(PacedEndToEndTest, APollIsRefusedWhileAListRuns) {
  ASSERT_TRUE(
      session_->Modbus().SendNamedReads(1, "SendReadCommand", CurrentDescription().ParameterReads));
  ui_.RunFor(30ms, nullptr);
  EXPECT_FALSE(
      session_->Modbus().SendRequests(false, 1, "poll", CurrentDescription().PollRegisters));
  ASSERT_TRUE(ui_.RunFor(10s, [&] { return events_.outcomes.size() == 1; }));
  EXPECT_TRUE(events_.outcomes[0].ReachedEnd);
  EXPECT_TRUE(events_.Has("log2", std::string(texts::kCannotReadStatus)));
}

TEST_F(PacedEndToEndTest, ClosingDuringADownloadEndsPromptly) {
  sim_->WithController([](simulator::TController& c) {
    std::string error;
    ASSERT_TRUE(c.LoadProgram(TProgramSlot::Main, Program(200), error)) << error;
  });
  session_->Disconnect();
  Connect(sim_->SlavePath());  // reading needs the firmware version
  ASSERT_TRUE(transfer_->StartDownload(TProgramKind::Main, true));
  ui_.RunFor(300ms, nullptr);
  ASSERT_TRUE(transfer_->Reading());
  const auto start = std::chrono::steady_clock::now();
  Close();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// With answers lost or damaged on the line, an upload and download either give back
// exactly the program or report a failure: never a success with other content. Several seeds,
// with a program small enough that both outcomes occur.
class FaultyLineTest : public EndToEndTest {
 protected:
  // Runs seeds until both outcomes were seen (at least six seeds, at most sixty); answers the
  // counts of exact round trips and of reported failures.
  std::pair<int, int> RunSeeds(const simulator::TFaultSettings& faults) {
    // A lost answer costs little: 14 ms answer waits. On a loaded machine some answers miss them
    // too, which only adds faults of the line's kind.
    LinkTimings timings = QuickTimings();
    timings.ReadPause = 2ms;
    timings.PermissionWait = 2ms;
    timings.AnswerHandling = 10ms;
    const std::vector<std::string> program = Program(30);
    int exact = 0;
    int failed = 0;
    for (std::uint64_t seed = 1; seed <= 6 || (seed <= 60 && (exact == 0 || failed == 0)); ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      TSimulatorOptions options;
      options.Server.Faults = faults;
      options.Server.Faults.Seed = seed;
      StartSimulator(options);
      Open(timings);
      (RoundTrip(program) ? exact : failed) += 1;
      Close();
    }
    return {exact, failed};
  }

  // True when the program came back exactly; false when a failure was reported. Any success
  // with other content fails the test.
  bool RoundTrip(const std::vector<std::string>& program) {
    Connect(sim_->SlavePath());
    if (!session_->Connected()) return false;
    const auto uploaded = Upload(program, TProgramKind::Main, false);
    if (!uploaded || !uploaded->ReachedEnd || uploaded->Failed) return false;
    EXPECT_EQ(Stored(TProgramSlot::Main), program);
    if (!session_->Connected()) return false;
    const TDownloadResult read = Download(TProgramKind::Main);
    if (!read.Succeeded()) return false;
    std::vector<std::string> expected = program;
    expected.push_back("//Totally " + std::to_string(program.size()) +
                       " commands were read from the controller");
    EXPECT_EQ(read.Lines, expected);
    return true;
  }
};

TEST_F(FaultyLineTest, LostAndDamagedAnswers) {
  simulator::TFaultSettings faults;
  faults.Drop = 0.05;
  faults.Corrupt = 0.05;
  const auto [exact, failed] = RunSeeds(faults);
  EXPECT_GT(exact, 0);
  EXPECT_GT(failed, 0);
}

}  // namespace
}  // namespace quarn::link
