// A controller that honours the debug contract, small enough to follow: it is identified as a
// KLEM-B with firmware 2.0, answers a program read-back from a program it was given, and keeps
// the debug state, breakpoints and operands. Stepping moves the current index by one; the test
// sets the index and the RUN switch itself. It serves a ScriptedSlave, whose lock guards it.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "program_model/il_parser.h"
#include "program_model/program_code.h"
#include "tests/link/scripted_slave.h"

namespace quarn::debugger::testing {

using link::TReqResArray;
using link::testing::RegisterBank;
using link::testing::Reply;

struct FakeOperand {
  std::int32_t Value = 0;
  std::uint16_t Signal = 0;
};

class FakeDebugController {
 public:
  FakeDebugController() {
    bank_.InputRegisters[0x8001] = 3;  // DEV_ID 3, HW_VERSION 0: KLEM-B
    bank_.InputRegisters[0x8003] = 2;  // firmware 2.0
    bank_.Coils[0xF001] = true;        // the main program may be read
  }

  // What the controller answers to a request (id, function, fields; no LRC).
  std::vector<Reply> Serve(const TReqResArray& pdu) {
    std::lock_guard lock(mutex_);
    if (silent || pdu.size() < 6) return {};
    std::optional<TReqResArray> answer;
    if (pdu[1] == 5) {
      // A coil is on for any value but 0 (the bank would take FF00 alone).
      TakeCoil(RegisterBank::Word(pdu, 2), pdu[4] != 0 || pdu[5] != 0);
      answer = pdu;
    } else {
      Refresh();
      answer = bank_.Serve(pdu);
    }
    if (!answer) return {};
    return {Reply{link::testing::Frame(*answer)}};
  }

  // Runs `change` on the controller under its lock.
  template <typename Change>
  decltype(auto) With(Change change) {
    std::lock_guard lock(mutex_);
    return change(*this);
  }

  // The program the read-back gives (at most one packet of 15 instructions).
  void SetProgram(const std::vector<std::string>& lines) {
    std::lock_guard lock(mutex_);
    std::uint16_t at = 0xF401;
    for (const std::string& line : lines) {
      const program_model::ParseResult parsed = program_model::ParseIlLine(line);
      for (std::uint16_t word : program_model::ImageToStoredWords(parsed.Image)) {
        bank_.Holding[at++] = word;
      }
    }
    program_lines_ = static_cast<std::uint16_t>(lines.size());
  }

  // The main program protected against reading. Under With, like the fields below.
  void SetProtected(bool on) { bank_.Coils[0xF001] = !on; }

  bool Debugging() const { return Coil(0x6100); }
  bool Suspended() const { return Coil(0x6100) && Coil(0x6101); }

  bool run = false;
  bool silent = false;  // answers nothing at all
  bool operandError = false;
  std::int32_t index = 0;  // the current instruction
  std::map<std::pair<std::uint8_t, std::uint16_t>, FakeOperand> operands;
  int operandReads = 0;
  int stepsTaken = 0;

 private:
  bool Coil(std::uint16_t address) const {
    const auto it = bank_.Coils.find(address);
    return it != bank_.Coils.end() && it->second;
  }

  std::pair<std::uint8_t, std::uint16_t> Addressed() {
    return {static_cast<std::uint8_t>(bank_.Holding[0x6000]), bank_.Holding[0x6001]};
  }

  void TakeCoil(std::uint16_t address, bool on) {
    // A single step: suspend cleared while single-step mode is on runs one instruction and
    // suspends again.
    if (address == 0x6101 && !on && Coil(0x6102) && Coil(0x6100)) {
      ++index;
      ++stepsTaken;
      return;
    }
    bank_.Coils[address] = on;
    if (address == 0x6000 && on) {  // read the operand addressed
      ++operandReads;
      const FakeOperand operand = operands[Addressed()];
      const auto value = static_cast<std::uint32_t>(operand.Value);
      bank_.InputRegisters[0x6002] = static_cast<std::uint16_t>(value & 0xFFFFU);
      bank_.InputRegisters[0x6003] = static_cast<std::uint16_t>(value >> 16);
      bank_.InputRegisters[0x6004] = operand.Signal;
    } else if (address == 0x6001 && on) {  // force the operand addressed
      FakeOperand& operand = operands[Addressed()];
      operand.Value = static_cast<std::int32_t>(
          bank_.Holding[0x6002] | (static_cast<std::uint32_t>(bank_.Holding[0x6003]) << 16));
      operand.Signal = bank_.Holding[0x6004];
    }
  }

  void Refresh() {
    bank_.Inputs[0xF001] = run;
    bank_.Inputs[0x6100] = Coil(0x6100);
    bank_.Inputs[0x6101] = Suspended();
    bank_.Inputs[0x6000] = operandError;
    bank_.InputRegisters[0x6100] = static_cast<std::uint16_t>(index);
    bank_.Holding[0xF400] = program_lines_;  // the lines of the packet, whatever was asked
  }

  std::mutex mutex_;
  RegisterBank bank_;
  std::uint16_t program_lines_ = 0;
};

}  // namespace quarn::debugger::testing
