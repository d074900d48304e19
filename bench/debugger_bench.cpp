// The debug reader's cycle against the controller simulator on a pseudo-terminal, paced at
// 115200 baud (every character held for its line time, 10 bits), with 18 watched operands while
// the program runs under debug.
//
// A cycle reads the debug state, every watched operand (one request list each) and the state the
// status poll would read, then pauses. Its time is compared with the line time of the characters
// that crossed the line during it: (cycle - pause) / line time says how much the software adds
// to what the line itself costs. The goal is at most 1.10.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "debugger/debug_script.h"
#include "debugger/debug_session.h"
#include "link/port/posix_serial_port.h"
#include "link/session/connection_session.h"
#include "link/session/headless_dispatcher.h"
#include "link/session/link_texts.h"
#include "link/session/program_transfer.h"
#include "simulator/simulator.h"

namespace {

using namespace quarn;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double kBaud = 115200.0;
constexpr double kBitsPerCharacter = 10.0;
constexpr int kDefaultCycles = 20;
constexpr std::string_view kPollPrefix = "Get state - ";

const std::vector<std::string> kProgram = {"LD\tX0", "OUT\tY0", "MOV\tK5\tD0", "ADD\tD0\tK1\tD1",
                                           "END"};
// 12 D, 3 T and 3 M operands: value reads, value and signal reads, signal reads.
const std::vector<std::pair<std::string, std::string>> kWatched = {
    {"D", "0"}, {"D", "1"}, {"D", "2"}, {"D", "3"}, {"D", "4"},  {"D", "5"},
    {"D", "6"}, {"D", "7"}, {"D", "8"}, {"D", "9"}, {"D", "10"}, {"D", "11"},
    {"T", "0"}, {"T", "1"}, {"T", "2"}, {"M", "0"}, {"M", "1"},  {"M", "2"}};

// Counts the characters that cross the line: every sent frame and every received character.
class CountingEvents final : public link::TLinkEvents {
 public:
  void TransferLogLine(link::TTransferLogCode code, const std::string& text) override {
    std::string_view line = text;
    if (code == link::TTransferLogCode::Send) {
      if (line.starts_with(kPollPrefix)) line.remove_prefix(kPollPrefix.size());
      characters += line.size();
      ++requests;
    } else if (code == link::TTransferLogCode::Raw) {
      characters += line.size();
    }
  }
  void MessageBox(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }

  std::size_t characters = 0;
  std::size_t requests = 0;
};

class QuietDebugEvents final : public debugger::TDebugEvents {
 public:
  void MessageBox(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

struct Measure {
  bool Ok = false;
  double Cycle = 0;  // seconds per cycle
  double Line = 0;   // line time of one cycle's characters, seconds
  std::size_t Characters = 0;
  std::size_t Requests = 0;
};

class Bench {
 public:
  ~Bench() {
    debug_.reset();
    transfer_.reset();
    session_.reset();
    port_.Close();
  }

  bool Start() {
    simulator::TSimulatorOptions options;
    options.Server.PaceBaud = 115200;
    std::string error;
    sim_ = simulator::TSimulator::Create(options, error);
    if (!sim_ || !sim_->StartOnPty()) return false;
    session_ = std::make_unique<link::TConnectionSession>(port_, ui_, events_, link::LinkTimings{});
    transfer_ = std::make_unique<link::TProgramTransfer>(*session_);
    debug_ = std::make_unique<debugger::TDebug>(*session_, *transfer_, debug_events_);
    if (!session_->Connect(sim_->SlavePath(), 1).Opened) return false;
    ui_.RunFor(30s,
               [&] { return !session_->Modbus().Identifying() && !session_->Modbus().Busy(); });
    std::vector<std::string> program = kProgram;
    if (!transfer_->Upload(program, link::TProgramKind::Main, false)) return false;
    ui_.RunFor(60s, [&] { return !session_->Modbus().Busy(); });
    sim_->WithController([](simulator::TController& c) { c.SetRunning(true); });

    std::optional<std::vector<debugger::TDebugInstruction>> decoded =
        debugger::ProgramOfLines(kProgram, error);
    if (!decoded) return false;
    debug_->OpenDebugView(*decoded, decoded->size());
    for (const auto& [kind, index] : kWatched) debug_->AddOperand(kind, index, false);
    // Debugging, then running: every cycle reads the whole watch list.
    debug_->StartDebuggingMode();
    if (!ui_.RunFor(10s, [&] { return debug_->Session().Suspended; })) return false;
    debug_->DebugResumeProgram();
    return ui_.RunFor(10s, [&] {
      const debugger::TSessionState s = debug_->Session();
      return s.Debugging && !s.Suspended;
    });
  }

  Measure Cycles(int cycles) {
    Measure measure;
    debugger::TDebugReadThread* reader = debug_->Reader();
    if (reader == nullptr) return measure;
    // From one cycle's end to another's: whole cycles, each with its pause.
    const std::uint64_t first = reader->Cycles() + 2;
    if (!ui_.RunFor(30s, [&] { return reader->Cycles() >= first; })) return measure;
    const auto start = Clock::now();
    events_.characters = 0;
    events_.requests = 0;
    const std::uint64_t last = first + static_cast<std::uint64_t>(cycles);
    measure.Ok = ui_.RunFor(10min, [&] { return reader->Cycles() >= last; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ui_.RunPending();
    measure.Cycle = seconds / cycles;
    measure.Characters = events_.characters;
    measure.Requests = events_.requests;
    measure.Line = static_cast<double>(events_.characters) * kBitsPerCharacter / kBaud / cycles;
    return measure;
  }

 private:
  link::THeadlessDispatcher ui_;
  CountingEvents events_;
  QuietDebugEvents debug_events_;
  std::unique_ptr<simulator::TSimulator> sim_;
  link::TPosixSerialPort port_;
  std::unique_ptr<link::TConnectionSession> session_;
  std::unique_ptr<link::TProgramTransfer> transfer_;
  std::unique_ptr<debugger::TDebug> debug_;
};

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 1 ? std::atoi(argv[1]) : kDefaultCycles;
  if (cycles < 1) {
    std::fprintf(stderr, "usage: debugger_bench [CYCLES]\n");
    return 2;
  }
  Bench bench;
  if (!bench.Start()) {
    std::fprintf(stderr, "debugger_bench: the debug session did not start\n");
    return 1;
  }
  const Measure m = bench.Cycles(cycles);
  const double pause = std::chrono::duration<double>(debugger::TDebugTimings{}.CyclePause).count();
  const double ratio = m.Line > 0 ? (m.Cycle - pause) / m.Line : 0.0;
  std::printf(
      "debug reader, 18 watched operands, paced 115200: %s  %d cycles\n"
      "  cycle %.1f ms = pause %.1f ms + %.1f ms; line time %.1f ms (%zu characters, %zu "
      "requests a cycle)\n"
      "  (cycle - pause) / line time = %.3f (goal at most 1.10)\n",
      m.Ok ? "ok" : "FAILED", cycles, m.Cycle * 1000, pause * 1000, (m.Cycle - pause) * 1000,
      m.Line * 1000, m.Characters / static_cast<std::size_t>(cycles),
      m.Requests / static_cast<std::size_t>(cycles), ratio);
  return m.Ok ? 0 : 1;
}
