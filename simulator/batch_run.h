// A program run without a port, on simulated time: the core of `quarn-cli simulate`.
//
// The program runs in a controller of the chosen model (its motor and parameters included)
// for a number of scans of a fixed simulated length. Operands may be set before the first scan
// or before a given scan, and watched: their values after the last scan, and optionally a line
// for every scan in which one of them changed.
//
// Operand names: X, Y, M (bits; X and Y numbered in octal), T, C (values; "T3:bit" is the
// contact, "C2:32" a 32-bit counter), D (16-bit signed; "D10:32" the pair D10, D11 as one
// 32-bit number, "D10:F" the pair as a single-precision number), A, B (index registers).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::simulator {

struct TBatchOperand {
  enum class TView : std::uint8_t { Bit, Value, Wide, Float, Contact };
  std::string Name;  // as the user wrote it
  char Letter = 0;   // X Y M T C D A B
  std::uint32_t Number = 0;
  TView View = TView::Value;
};

// False for a name that is none of the forms above, or an address beyond its kind.
bool ParseBatchOperand(std::string_view text, TBatchOperand& operand);

// "OP=VALUE"; the value a whole number (0 or 1 for a bit), or for a D:F a decimal number.
// False when either part is wrong or the value does not fit the operand.
struct TBatchSetting {
  std::uint64_t Scan = 0;  // applied before this scan (counted from 1); 0: before the first
  TBatchOperand Operand;
  std::int32_t Value = 0;  // the bits to store (a float's pattern for F)
};
bool ParseBatchSetting(std::string_view text, TBatchSetting& setting);

struct TBatchOptions {
  std::string Model = "KLEM-B";
  std::uint64_t Scans = 1;
  std::uint32_t ScanMicros = 10'000;
  std::vector<TBatchSetting> Settings;  // in the order given
  std::vector<TBatchOperand> Watch;
  bool Trace = false;
};

struct TBatchResult {
  std::string Refusal;               // the program could not be stored or the model is unknown
  std::vector<std::string> Trace;    // "SCAN OP=VALUE ..." per scan in which a watched one changed
  std::vector<std::string> Final;    // "OP=VALUE" per watched operand after the last scan
  std::optional<std::string> Error;  // "error 0xCODE at line N: TEXT" of a user-program error
  std::uint64_t Scans = 0;           // scans that ran to their end
  std::uint64_t Instructions = 0;    // instructions executed
  std::uint64_t Nanoseconds = 0;     // time the scans took
};

// Runs the program's IL lines (already checked as an upload checks them).
TBatchResult RunBatch(const std::vector<std::string>& program, const TBatchOptions& options);

}  // namespace quarn::simulator
