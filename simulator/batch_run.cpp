/*
 * Parses the command line's operand and setting texts and runs a program in a freshly made
 * controller whose clock starts at zero and moves on by ScanMicros before each scan, with the
 * engine's date fixed at kClockOrigin. Settings are sorted by scan and applied just before their
 * scan. After each scan the watched operands are read through the engine; with Trace on, a line is
 * kept when their joined text differs from the previous scan's. A user-program error ends the run,
 * fills Error instead of Final, and stops the scan count at the last scan that ended.
 */
#include "simulator/batch_run.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "link/device/error_table.h"
#include "program_model/operands.h"
#include "simulator/controller.h"

namespace quarn::simulator {
namespace {

using TView = TBatchOperand::TView;

// 2000-01-01 00:00:00: a run's clock starts here, so that its results never depend on the day.
constexpr std::int64_t kClockOrigin = 946684800;

// The whole text must be consumed, so "12a" or " 12" is refused; a value beyond int64 makes
// from_chars fail and also gives nullopt.
std::optional<std::int64_t> Whole(std::string_view text, int base = 10) {
  std::int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value, base);
  if (text.empty() || error != std::errc{} || end != last) return std::nullopt;
  return value;
}

// Unknown letters give 0, so the range check in ParseBatchOperand refuses every number for them.
std::int32_t Count(char letter) {
  switch (letter) {
    case 'X':
    case 'Y':
    case 'M':
      return engine::kXCount;
    case 'T':
      return engine::kTCount;
    case 'C':
      return engine::kCCount;
    case 'D':
      return engine::kDCount;
    case 'A':
    case 'B':
      return engine::kIndexRegisters;
    default:
      return 0;
  }
}

// Wide and float views read the pair that starts at Number as one 32-bit value.
engine::TOperandReading Reading(TController& controller, const TBatchOperand& operand) {
  const bool wide = operand.View == TView::Wide || operand.View == TView::Float;
  return controller.Runner().Engine().ReadOperand(static_cast<std::uint8_t>(operand.Letter),
                                                  operand.Number, wide);
}

std::string ValueText(TController& controller, const TBatchOperand& operand) {
  const engine::TOperandReading reading = Reading(controller, operand);
  switch (operand.View) {
    case TView::Bit:
    case TView::Contact:
      // A rising edge counts as on, so a bit switched on in this scan shows 1.
      return reading.Signal == engine::kSignalHigh || reading.Signal == engine::kSignalRising ? "1"
                                                                                              : "0";
    case TView::Float:
      // The reading's low 32 bits are taken as the float's bit pattern, the same pattern that
      // ParseBatchSetting stores.
      return program_model::FormatSingle(static_cast<std::uint32_t>(reading.Value));
    default:
      return std::to_string(reading.Value);
  }
}

std::string Values(TController& controller, const std::vector<TBatchOperand>& watch) {
  std::string line;
  for (const TBatchOperand& operand : watch) {
    line += (line.empty() ? "" : " ") + operand.Name + "=" + ValueText(controller, operand);
  }
  return line;
}

// X addresses below kInputCount go through the controller's input path; any other operand,
// including higher X numbers, is written into the engine directly.
void Apply(TController& controller, const TBatchSetting& setting) {
  const TBatchOperand& operand = setting.Operand;
  if (operand.Letter == 'X' && operand.Number < static_cast<std::uint32_t>(kInputCount)) {
    controller.SetInput(static_cast<int>(operand.Number), setting.Value != 0);
    return;
  }
  const bool wide = operand.View == TView::Wide || operand.View == TView::Float;
  controller.Runner().Engine().SetOperand(static_cast<std::uint8_t>(operand.Letter), operand.Number,
                                          wide, setting.Value);
}

std::string ErrorLine(const TController& controller) {
  char code[8];
  // The code is printed as four hex digits, so code 163 shows as "0x00A3".
  std::snprintf(code, sizeof code, "0x%04X", controller.UserErrorCode());
  return "error " + std::string(code) + " at line " + std::to_string(controller.UserErrorLine()) +
         ": " + link::ErrorText(link::kUserProgramErrors, controller.UserErrorCode());
}

}  // namespace

// For "D10:32" the letter is D, the rest "10" and the suffix "32", giving Wide with span 2, which
// needs 12 <= kDCount. The suffix "32" needs the Value view, so X, Y and M never take it. X, Y, A
// and B are octal, so "X17" is address 15 and "X18" is refused, because from_chars stops at the 8.
bool ParseBatchOperand(std::string_view text, TBatchOperand& operand) {
  if (text.size() < 2) return false;
  operand.Name = std::string(text);
  const char letter = text[0];
  std::string_view rest = text.substr(1);
  TView view = TView::Value;
  if (letter == 'X' || letter == 'Y' || letter == 'M') view = TView::Bit;
  if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
    const std::string_view suffix = rest.substr(colon + 1);
    rest = rest.substr(0, colon);
    if (suffix == "32" && (letter == 'D' || letter == 'C') && view == TView::Value) {
      view = TView::Wide;
    } else if (suffix == "F" && letter == 'D') {
      view = TView::Float;
    } else if (suffix == "bit" && (letter == 'T' || letter == 'C')) {
      view = TView::Contact;
    } else {
      return false;
    }
  }
  const bool octal = letter == 'X' || letter == 'Y' || letter == 'A' || letter == 'B';
  const std::optional<std::int64_t> number = Whole(rest, octal ? 8 : 10);
  // A D pair needs room for its second word, so the last D can be read as 16 bits but not as ":32"
  // or ":F"; C:32 occupies a single address.
  const std::int32_t span = view == TView::Float || (view == TView::Wide && letter == 'D') ? 2 : 1;
  if (!number || *number < 0 || *number + span > Count(letter)) return false;
  operand.Letter = letter;
  operand.Number = static_cast<std::uint32_t>(*number);
  operand.View = view;
  return true;
}

bool ParseBatchSetting(std::string_view text, TBatchSetting& setting) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  TBatchOperand& operand = setting.Operand;
  // Contacts are read-only here; "T3:bit=1" is refused.
  if (!ParseBatchOperand(text.substr(0, equals), operand) || operand.View == TView::Contact) {
    return false;
  }
  const std::string_view value = text.substr(equals + 1);
  if (operand.View == TView::Float) {
    const std::string copy(value);
    char* end = nullptr;
    const float number = std::strtof(copy.c_str(), &end);
    // strtof must use up the whole text and give a finite number; the float's bit pattern is what
    // gets stored.
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(number)) return false;
    setting.Value = std::bit_cast<std::int32_t>(number);
    return true;
  }
  const std::optional<std::int64_t> number = Whole(value);
  if (!number) return false;
  // Bits take 0 or 1, plain D takes -32768..32767, 32-bit views take the int32 range, and all
  // others take 0..65535.
  std::int64_t low = 0;
  std::int64_t high = 65535;
  if (operand.View == TView::Bit) high = 1;
  if (operand.Letter == 'D' && operand.View == TView::Value) {
    low = -32768;
    high = 32767;
  }
  if (operand.View == TView::Wide) {
    low = std::numeric_limits<std::int32_t>::min();
    high = std::numeric_limits<std::int32_t>::max();
  }
  if (*number < low || *number > high) return false;
  // Going through uint32 keeps the bits: D=-1 stores -1 and T=65535 stores 65535.
  setting.Value = static_cast<std::int32_t>(static_cast<std::uint32_t>(*number));
  return true;
}

TBatchResult RunBatch(const std::vector<std::string>& program, const TBatchOptions& options) {
  TBatchResult result;
  TControllerConfig config;
  config.Model = options.Model;
  std::unique_ptr<TController> controller = TController::Create(config, result.Refusal);
  if (!controller) return result;
  TControllerClock::time_point now{};
  controller->SetClock([&now] { return now; });
  controller->Runner().Engine().SetClockOrigin(kClockOrigin);
  if (!controller->LoadProgram(TProgramSlot::Main, program, result.Refusal)) return result;
  // A controller that was made and loaded leaves no refusal text.
  result.Refusal.clear();

  // Settings before the first scan (--set, then --at 1), then by scan.
  std::vector<TBatchSetting> settings = options.Settings;
  // Scan 0 and scan 1 share the key 1. The sort is stable, so settings for the same scan keep
  // their order in Settings and a later one can overwrite an earlier one.
  std::stable_sort(settings.begin(), settings.end(), [](const auto& a, const auto& b) {
    return std::max<std::uint64_t>(a.Scan, 1) < std::max<std::uint64_t>(b.Scan, 1);
  });
  controller->SetRunning(true);
  auto next = settings.begin();
  std::string last;
  const auto micros = std::chrono::microseconds(options.ScanMicros);
  for (std::uint64_t scan = 1; scan <= options.Scans && !controller->ErrorFlag(kErrorUserProgram);
       ++scan) {
    // Settings for a scan beyond Scans are never applied.
    for (; next != settings.end() && std::max<std::uint64_t>(next->Scan, 1) == scan; ++next) {
      Apply(*controller, *next);
    }
    // The baseline is taken after the first settings and before the first Tick, so scan 1 gets a
    // trace line only if the scan itself changed a watched value.
    if (scan == 1 && options.Trace) last = Values(*controller, options.Watch);
    // Time moves on before the scan, so scan n sees n*ScanMicros: with the default 10000 µs, scan
    // 3 runs at 30 ms.
    now += micros;
    const auto started = std::chrono::steady_clock::now();
    controller->Tick();
    result.Nanoseconds +=
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::steady_clock::now() - started)
                                       .count());
    // A scan that raised the error is counted in neither Scans nor Trace.
    if (controller->ErrorFlag(kErrorUserProgram)) break;
    ++result.Scans;
    if (options.Trace) {
      std::string values = Values(*controller, options.Watch);
      if (values != last) result.Trace.push_back(std::to_string(scan) + " " + values);
      last = std::move(values);
    }
  }
  // Instructions are reported even when the run ended in an error.
  result.Instructions = controller->Runner().Engine().Executed();
  if (controller->ErrorFlag(kErrorUserProgram)) {
    result.Error = ErrorLine(*controller);
    return result;
  }
  for (const TBatchOperand& operand : options.Watch) {
    result.Final.push_back(operand.Name + "=" + ValueText(*controller, operand));
  }
  return result;
}

}  // namespace quarn::simulator
