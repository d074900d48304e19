// The link to the controller simulator on a pseudo-terminal, for the timing programs that
// compare what a transfer takes with what the line itself costs: paced at 115200 baud every
// character is held for its line time (10 bits), and the characters that crossed the line are
// counted from the transfer log.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "link/port/posix_serial_port.h"
#include "link/session/connection_session.h"
#include "link/session/headless_dispatcher.h"
#include "link/session/program_transfer.h"
#include "simulator/simulator.h"

namespace quarn::bench {

inline constexpr double kBaud = 115200.0;
inline constexpr double kBitsPerCharacter = 10.0;

// The line time of that many characters at 115200 baud, in seconds.
inline double LineSeconds(std::size_t characters) {
  return static_cast<double>(characters) * kBitsPerCharacter / kBaud;
}

// Counts what crosses the line: every sent frame and every received character.
class CountingEvents final : public link::TLinkEvents {
 public:
  void TransferLogLine(link::TTransferLogCode code, const std::string& text) override {
    if (code == link::TTransferLogCode::Send) {
      // A poll's frame is logged after the name of what it reads.
      const std::size_t frame = text.find(':');
      characters += frame == std::string::npos ? text.size() : text.size() - frame;
      ++requests;
    } else if (code == link::TTransferLogCode::Raw) {
      characters += text.size();
    }
  }
  void RequestListEnded(const link::TListOutcome& outcome) override { ended.push_back(outcome); }
  void MessageBox(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }

  void Reset() {
    characters = 0;
    requests = 0;
  }

  std::size_t characters = 0;
  std::size_t requests = 0;
  std::vector<link::TListOutcome> ended;
};

// A program of that many instructions, the last one END: contacts, coils, moves, set and reset.
inline std::vector<std::string> GeneratedProgram(int instructions) {
  std::vector<std::string> lines;
  for (int i = 0; static_cast<int>(lines.size()) < instructions - 1; ++i) {
    switch (i % 6) {
      case 0:
        lines.push_back("LD\tX" + std::to_string(i % 8));
        break;
      case 1:
        lines.push_back("AND\tM" + std::to_string(i % 128));
        break;
      case 2:
        lines.push_back("OUT\tY" + std::to_string(i % 8));
        break;
      case 3:
        lines.push_back("MOV\tK" + std::to_string(i) + "\tD" + std::to_string(i % 300));
        break;
      case 4:
        lines.push_back("SET\tM" + std::to_string(i % 128));
        break;
      default:
        lines.push_back("RST\tM" + std::to_string(i % 128));
        break;
    }
  }
  lines.push_back("END");
  return lines;
}

// The simulator (paced at `paceBaud`, 0 for as fast as it can) and the workbench's link to it.
class PacedLink {
 public:
  bool Start(std::uint32_t paceBaud, const simulator::TSimulatorOptions& base = {}) {
    simulator::TSimulatorOptions options = base;
    options.Server.PaceBaud = paceBaud;
    std::string error;
    sim = simulator::TSimulator::Create(options, error);
    if (!sim || !sim->StartOnPty()) return false;
    session = std::make_unique<link::TConnectionSession>(port_, ui, events, link::LinkTimings{});
    transfer = std::make_unique<link::TProgramTransfer>(*session);
    if (!session->Connect(sim->SlavePath(), 1).Opened) return false;
    ui.RunFor(std::chrono::seconds(30),
              [&] { return !session->Modbus().Identifying() && !session->Modbus().Busy(); });
    ui.RunPending();  // what the identification posted last
    return session->Connected();
  }

  ~PacedLink() {
    transfer.reset();
    session.reset();
    port_.Close();
  }

  link::THeadlessDispatcher ui;
  CountingEvents events;
  std::unique_ptr<simulator::TSimulator> sim;
  std::unique_ptr<link::TConnectionSession> session;
  std::unique_ptr<link::TProgramTransfer> transfer;

 private:
  link::TPosixSerialPort port_;
};

}  // namespace quarn::bench
