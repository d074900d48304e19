// The link against a slave written by others: pymodbus on a pseudo-terminal
// (pymodbus_slave.py). Answers of every shape the link reads, and the refusals pymodbus gives,
// as a table: what the list ends with, the value read, and how often the request went out.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "link/modbus/modbus_framing.h"
#include "link/modbus/modbus_texts.h"
#include "link/port/posix_serial_port.h"
#include "link/session/headless_dispatcher.h"
#include "link/session/modbus_link.h"
#include "tests/link/fast_timings.h"
#include "tests/link/link_fixture.h"
#include "tests/link/recording_events.h"

namespace quarn::link {
namespace {

using namespace std::chrono_literals;
using testing::ReadOf;
using testing::RecordingEvents;
using testing::RecordingSink;
using testing::WriteOf;

// Exit status of the slave script that Missing() takes to mean pymodbus is absent, so the test is
// skipped rather than failed.
constexpr int kSkipped = 77;

// pymodbus_slave.py as a child process: its first output line is the pseudo-terminal to open;
// it ends when its standard input closes.
class PymodbusSlave {
 public:
  // Starts the slave with its standard input and output on two pipes, then reads its first output
  // line byte by byte up to the newline. If the pipes or the spawn fail, that read ends at once
  // and the path stays empty.
  PymodbusSlave() {
    std::array<int, 2> in{};
    std::array<int, 2> out{};
    if (::pipe(in.data()) != 0 || ::pipe(out.data()) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child must not hold the write end of its own input pipe, or closing stdin_ later would
    // never give it end of input.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string python = "/usr/bin/python3";
    std::string script = QUARN_PYMODBUS_SLAVE;
    char* argv[] = {python.data(), script.data(), nullptr};
    // When the spawn fails, out[1] is closed just below, so the read loop sees end of file and
    // leaves path_ empty.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // Closing this descriptor is how the slave is told to end.
    stdin_ = in[1];
    char ch = 0;
    while (::read(out[0], &ch, 1) == 1 && ch != '\n') path_ += ch;
    ::close(out[0]);
  }
  // Standard input is closed before waiting; in the other order waitpid would block on a child
  // that never ends.
  ~PymodbusSlave() {
    if (stdin_ >= 0) ::close(stdin_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  // Empty when the slave did not start; then Missing() tells whether pymodbus is absent.
  const std::string& Path() const { return path_; }
  // Ends and reaps the child, then clears pid_ so the destructor does not wait a second time. It
  // answers true only for a normal exit with kSkipped.
  bool Missing() {
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
    int status = 0;
    const bool ended = pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == kSkipped;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::string path_;
};

// Write functions 5 and 6 carry the value 0x012C in Data; every other function is a plain read
// built by ReadOf.
TRWmbrReg Request(std::uint8_t function, std::uint16_t address, std::uint16_t count) {
  TRWmbrReg request = ReadOf(function, address, count);
  if (function == 5 || function == 6) request.Data = {0x01, 0x2C};
  return request;
}

class ThirdPartySlaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP and FAIL both return from SetUp, so modbus_ stays null; TearDown checks for that.
    if (slave_.Path().empty()) {
      if (slave_.Missing()) GTEST_SKIP() << "pymodbus is not installed";
      FAIL() << "pymodbus_slave.py did not start";
    }
    modbus_ = std::make_unique<TModBus>(port_, ui_, events_, testing::FastTimings());
    modbus_->SetAnswerSink(&sink_);
    ASSERT_TRUE(port_.Open(slave_.Path()).Opened);
  }
  void TearDown() override {
    if (modbus_) modbus_->Shutdown();
    port_.Close();
  }

  // Declared first, so it is destroyed last, after the link has shut down and the port has closed.
  PymodbusSlave slave_;
  THeadlessDispatcher ui_;
  RecordingEvents events_;
  RecordingSink sink_;
  TPosixSerialPort port_;
  std::unique_ptr<TModBus> modbus_;
};

TEST_F(ThirdPartySlaveTest, AnswerShapesAndRefusals) {
  struct Case {
    const char* title;
    TRWmbrReg request;
    bool reached_end;
    std::int32_t value;      // of an accepted read
    std::uint8_t exception;  // of a refusal
    std::string error;       // the worker's error, empty for none
    int sent;                // how often the request went out
  };
  const std::string refused = "Refused by the controller: exception ";
  // In the two-register read, the word at 0x5001 (0x5011) becomes the high half and the word at
  // 0x5000 the low half: 0x50115000. Malformed answers are not accepted, so the request goes out
  // three times before the worker reports no response.
  const Case cases[] = {
      {"one register", Request(3, 0x5004, 1), true, 0x5044, 0, "", 1},
      {"two registers, low word first", Request(3, 0x5000, 2), true, 0x50115000, 0, "", 1},
      {"three registers give no value", Request(3, 0x5000, 3), true, 0, 0, "", 1},
      {"ten coils in two bytes", Request(1, 0x6200, 10), true, 0, 0, "", 1},
      {"discrete inputs", Request(2, 0xF000, 2), true, 2, 0, "", 1},
      {"input registers", Request(4, 0x8003, 2), true, 2, 0, "", 1},
      {"write echo", Request(6, 0x5006, 1), true, 0, 0, "", 1},
      {"coil write echo", Request(5, 0x6201, 1), true, 0, 0, "", 1},
      {"01 unknown function", Request(0x41, 0x5000, 1), false, 0, 1,
       refused + "01 (illegal function), line: 0", 1},
      {"02 address outside the store", Request(3, 0x1234, 1), false, 0, 2,
       refused + "02 (illegal data address), line: 0", 1},
      {"02 to a write", Request(6, 0x1234, 1), false, 0, 2,
       refused + "02 (illegal data address), line: 0", 1},
      {"03 count out of range", Request(3, 0x5000, 126), false, 0, 3,
       refused + "03 (illegal data value), line: 0", 1},
      {"04 failing store", Request(3, 0x5040, 1), false, 0, 4,
       refused + "04 (slave device failure), line: 0", 1},
      {"one register where two were asked", Request(3, 0x5041, 2), false, 0, 0,
       "No response to command sequence 1, line: 0", 3},
      {"more data than the byte count", Request(3, 0x5042, 1), false, 0, 0,
       "No response to command sequence 1, line: 0", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    modbus_->Connected();  // a new connection: a failed one refuses every later request
    events_.lines.clear();
    events_.outcomes.clear();
    // Only the answers this case adds are counted, because the sink keeps the answers of earlier
    // cases.
    const std::size_t answers = sink_.Answers().size();
    ASSERT_TRUE(modbus_->SendRequests(true, 1, c.title, {c.request}));
    ASSERT_TRUE(ui_.RunFor(10s, [&] { return !events_.outcomes.empty(); }));
    const TListOutcome& outcome = events_.outcomes.front();
    EXPECT_EQ(outcome.ReachedEnd, c.reached_end);
    EXPECT_EQ(outcome.Exception, c.exception);
    EXPECT_EQ(outcome.Error, c.error);
    if (c.exception != 0) {
      EXPECT_EQ(events_.Of("result"), std::vector<std::string>{"Data transfer result: failed - " +
                                                               ExceptionName(c.exception)});
    }
    const auto accepted = sink_.Answers();
    // An accepted list adds exactly one answer; a refused or unanswered one adds none.
    EXPECT_EQ(accepted.size() - answers, c.reached_end ? 1U : 0U);
    // Only reads (functions 1 to 4) have a value; the write echoes are not compared.
    if (c.reached_end && c.request.Function < 5) {
      EXPECT_EQ(accepted.back().Value, c.value);
    }
    // Each time the request goes out, its ASCII frame is logged as a "log0" event, so counting
    // that text gives the number of sends.
    const TStrToPort frame = FrameAscii(BuildRequestPdu(c.request, 1));
    EXPECT_EQ(events_.Count("log0", std::string(frame.begin(), frame.end())), c.sent);
  }
}

}  // namespace
}  // namespace quarn::link
