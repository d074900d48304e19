/*
 * Parses klem-sim's arguments into a TCommandLine. ParseCommandLine walks the arguments once and
 * splits a "--name=value" argument at its first '='. It asks TakesValue whether the name needs a
 * value, then hands the option to ApplyValue or ApplyFlag. Numbers pass through Number,
 * probabilities through Rate and "major.minor" through Firmware. The first fault stops parsing,
 * leaving Ok false and an Error built from the texts; since every option overwrites its field, a
 * later repeat of an option replaces an earlier one.
 */
#include "simulator/command_line.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "simulator/simulator_texts.h"

namespace quarn::simulator {
namespace {

// Upper bounds: the pace at ten million baud, ROM busy and fault delays at one hour (3,600,000
// ms), and the scan period at ten seconds.
constexpr std::uint32_t kMaxPaceBaud = 10'000'000;
constexpr std::int64_t kMaxMilliseconds = 3'600'000;
constexpr std::int64_t kMaxScanMilliseconds = 10'000;

// from_chars must use up the whole text, so "12x" fails at 'x'. A leading '+', a space, or '-' for
// an unsigned type is refused too. "300" for a uint8_t fails with an out-of-range error before the
// range check.
template <typename Integer>
std::optional<Integer> Number(std::string_view text, Integer lowest, Integer highest) {
  Integer value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// strtod needs a terminated string, which the string_view need not be, hence the copy. strtod
// takes leading spaces, "inf" and "nan"; isfinite drops the last two.
std::optional<double> Rate(std::string_view text) {
  // from_chars for double is missing from some standard libraries this builds with.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The explicit empty check is needed: for "" strtod leaves end at the start, which equals start
  // plus size, so the end test alone would accept it.
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value) || value < 0 ||
      value > 1) {
    return std::nullopt;
  }
  return value;
}

// Splits at the first '.', so "2.15" gives major 2 and minor 15, while "1.2.3" fails because "2.3"
// has trailing text. The config changes only when both halves parse.
bool Firmware(std::string_view text, TControllerConfig& config) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  const auto major = Number<std::uint16_t>(text.substr(0, dot), 0, 0xFFFF);
  const auto minor = Number<std::uint16_t>(text.substr(dot + 1), 0, 0xFFFF);
  if (!major || !minor) return false;
  config.FirmwareMajor = *major;
  config.FirmwareMinor = *minor;
  return true;
}

// Applies an option with a value; false when the value is wrong.
bool ApplyValue(std::string_view option, std::string_view value, TCommandLine& line) {
  TControllerConfig& controller = line.Options.Controller;
  TServerSettings& server = line.Options.Server;
  // Both helpers leave their target untouched when the value fails.
  const auto milliseconds = [&](std::chrono::milliseconds& out) {
    const auto ms = Number<std::int64_t>(value, 0, kMaxMilliseconds);
    if (ms) out = std::chrono::milliseconds(*ms);
    return ms.has_value();
  };
  const auto rate = [&](double& out) {
    const auto r = Rate(value);
    if (r) out = *r;
    return r.has_value();
  };
  if (option == "--device") {
    line.Device = value;
    // An empty path is stored but still reported as bad, which ends the parse.
    return !value.empty();
  }
  if (option == "--model") {
    controller.Model = value;
    return true;
  }
  if (option == "--id") {
    // Ids run from 1 to 247, the Modbus unicast address range.
    const auto id = Number<std::uint8_t>(value, 1, 247);
    if (id) controller.DeviceId = *id;
    return id.has_value();
  }
  if (option == "--firmware") return Firmware(value, controller);
  if (option == "--hw-version") {
    const auto version = Number<std::uint16_t>(value, 0, 0xFFFF);
    if (version) controller.HwVersion = *version;
    return version.has_value();
  }
  if (option == "--scan-ms") {
    // Zero is refused: the scan period must be at least 1 ms.
    const auto ms = Number<std::int64_t>(value, 1, kMaxScanMilliseconds);
    if (ms) line.Options.ScanPeriod = std::chrono::milliseconds(*ms);
    return ms.has_value();
  }
  if (option == "--state") {
    line.StateFile = std::string(value);
    return !value.empty();
  }
  if (option == "--program") {
    line.ProgramFile = value;
    return !value.empty();
  }
  if (option == "--pace") {
    const auto baud = Number<std::uint32_t>(value, 1, kMaxPaceBaud);
    if (baud) server.PaceBaud = *baud;
    return baud.has_value();
  }
  if (option == "--rom-busy-ms") return milliseconds(controller.RomBusyTime);
  if (option == "--delay-ms") return milliseconds(server.Faults.DelayTime);
  if (option == "--drop") return rate(server.Faults.Drop);
  if (option == "--corrupt") return rate(server.Faults.Corrupt);
  if (option == "--split") return rate(server.Faults.Split);
  if (option == "--delay") return rate(server.Faults.Delay);
  if (option == "--seed") {
    const auto seed = Number<std::uint64_t>(value, 0, std::numeric_limits<std::uint64_t>::max());
    if (seed) server.Faults.Seed = *seed;
    return seed.has_value();
  }
  // Reached only by a name listed in kWithValue without a branch above, so the two lists must stay
  // in step.
  return false;
}

// Decides between ApplyValue and ApplyFlag, so each name here needs a matching branch in
// ApplyValue.
bool TakesValue(std::string_view option) {
  static constexpr std::string_view kWithValue[] = {
      "--device",  "--model", "--id",    "--firmware",    "--hw-version", "--program",
      "--scan-ms", "--state", "--pace",  "--rom-busy-ms", "--delay-ms",   "--drop",
      "--corrupt", "--split", "--delay", "--seed"};
  for (const std::string_view known : kWithValue) {
    if (known == option) return true;
  }
  return false;
}

// Applies a flag; false when it is not one.
bool ApplyFlag(std::string_view option, TCommandLine& line) {
  // --run and --stop set the same field, so the last one given wins.
  if (option == "--help")
    line.Help = true;
  else if (option == "--pty")
    line.Pty = true;
  else if (option == "--verbose")
    line.Verbose = true;
  else if (option == "--run")
    line.Options.Controller.Running = true;
  else if (option == "--stop")
    line.Options.Controller.Running = false;
  else
    return false;
  return true;
}

}  // namespace

TCommandLineResult ParseCommandLine(std::span<const std::string_view> args) {
  TCommandLineResult result;
  TCommandLine& line = result.Line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view option = args[i];
    std::optional<std::string_view> value;
    // Only "--" arguments are split at '=', so "-x=1" is kept whole and reported as unknown.
    if (const std::size_t eq = option.find('=');
        option.starts_with("--") && eq != std::string_view::npos) {
      value = option.substr(eq + 1);
      option = option.substr(0, eq);
    }
    if (!TakesValue(option)) {
      // A flag given a value, as "--pty=1", is reported as unknown with the whole argument.
      if (value || !ApplyFlag(option, line)) {
        result.Error = std::string(texts::kUnknownOption) + std::string(args[i]);
        return result;
      }
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        result.Error = std::string(texts::kMissingValue) + std::string(option);
        return result;
      }
      // The next argument is taken as the value even when it begins with "--", so "--device --pty"
      // makes the device "--pty".
      value = args[++i];
    }
    if (!ApplyValue(option, *value, line)) {
      result.Error =
          std::string(texts::kBadValue) + std::string(option) + ": " + std::string(*value);
      return result;
    }
  }
  // Pty equals "a device was given" exactly when both or neither are set: --pty with --device
  // gives true == true, and no line option gives false == false. --help skips the check.
  if (!line.Help && line.Pty == !line.Device.empty()) {
    result.Error = texts::kNeedOneLine;
    return result;
  }
  result.Ok = true;
  return result;
}

std::string_view UsageText() { return texts::kUsage; }

}  // namespace quarn::simulator
