// quarn-cli simulate: runs a program in the simulator's engine with no port, on simulated time.
// The options are read here by hand into TBatchOptions; the run itself is simulator/batch_run.h.
#include <charconv>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/compile_command.h"
#include "ladder/ladder_grid.h"
#include "link/device/device_models.h"
#include "link/session/program_transfer.h"
#include "shell/common_datas.h"
#include "simulator/batch_run.h"
#include "tools/quarn-cli/cli.h"
#include "tools/quarn-cli/cli_ladder_events.h"

namespace quarn::cli {
namespace {

// Shown by Usage whenever ParseArgs refuses the command line, and registered with the command in
// kCommands below.
constexpr std::string_view kSimulateSynopsis =
    "simulate [--model NAME] [--scans N] [--scan-ms MS] [--set OP=VALUE]...\n"
    "         [--at SCAN:OP=VALUE]... [--watch OP[,OP...]] [--trace] [--timing] FILE";
constexpr std::string_view kSimulateDescription =
    "runs an IL or .ld program for N scans of MS simulated ms\n"
    "and prints the watched operands (see docs/cli-simulate.md)";

// Upper bound for --scans and for the SCAN part of --at, so a timed setting can name any scan a
// run can reach.
constexpr std::uint64_t kMaxScans = 1'000'000'000;
// One simulated hour; multiplied by 1000 it gives 3'600'000'000 µs, which still fits the uint32_t
// ScanMicros (at most 4'294'967'295).
constexpr std::uint64_t kMaxScanMs = 3'600'000;

// Accepts only when the whole text is one number in [lowest, highest]: "12x" stops at 'x' and
// fails, "0" fails a lowest of 1, and from_chars takes no '+' sign and, for unsigned types, no
// '-'.
template <typename Number>
bool Parse(std::string_view text, Number lowest, Number highest, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc{} && end == text.data() + text.size() &&
         value >= lowest && value <= highest;
}

// What the command line yields: the options handed to RunBatch as they are, plus the two things
// only this command uses, the timing switch and the program path.
struct Parsed {
  simulator::TBatchOptions Options;
  bool Timing = false;
  std::string File;
};

// False for any usage error.
bool ParseArgs(const Args& args, Parsed& parsed) {
  simulator::TBatchOptions& options = parsed.Options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An option that needs a value but comes last fails its own branch and falls to the "--" check
    // below, so it is refused.
    const bool hasValue = i + 1 < args.size();
    if (arg == "--trace") {
      options.Trace = true;
    } else if (arg == "--timing") {
      parsed.Timing = true;
    } else if (arg == "--model" && hasValue) {
      options.Model = args[++i];
      // A name FindModelByName does not know makes the whole command line a usage error.
      if (link::FindModelByName(options.Model) == nullptr) return false;
    } else if (arg == "--scans" && hasValue) {
      if (!Parse<std::uint64_t>(args[++i], 1, kMaxScans, options.Scans)) return false;
    } else if (arg == "--scan-ms" && hasValue) {
      std::uint64_t ms = 0;
      if (!Parse<std::uint64_t>(args[++i], 1, kMaxScanMs, ms)) return false;
      // Milliseconds to microseconds: --scan-ms 10 gives 10000.
      options.ScanMicros = static_cast<std::uint32_t>(ms * 1000);
    } else if (arg == "--set" && hasValue) {
      simulator::TBatchSetting setting;
      if (!simulator::ParseBatchSetting(args[++i], setting)) return false;
      options.Settings.push_back(setting);
    } else if (arg == "--at" && hasValue) {
      const std::string& text = args[++i];
      // Only the first colon splits: "5:M3=1" gives scan 5 and the setting "M3=1"; text with no
      // colon is refused.
      const std::size_t colon = text.find(':');
      simulator::TBatchSetting setting;
      if (colon == std::string::npos ||
          !Parse<std::uint64_t>(std::string_view(text).substr(0, colon), 1, kMaxScans,
                                setting.Scan) ||
          !simulator::ParseBatchSetting(std::string_view(text).substr(colon + 1), setting)) {
        return false;
      }
      options.Settings.push_back(setting);
    } else if (arg == "--watch" && hasValue) {
      const std::string& list = args[++i];
      // The split runs until start passes the end: when no comma is left, comma is clamped to size
      // and start becomes size + 1. "X0,Y1" gives "X0" then "Y1"; a trailing comma hands an empty
      // piece to ParseBatchOperand.
      for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        simulator::TBatchOperand operand;
        if (!simulator::ParseBatchOperand(std::string_view(list).substr(start, comma - start),
                                          operand)) {
          return false;
        }
        options.Watch.push_back(operand);
        start = comma + 1;
      }
    } else if (arg.starts_with("--") || !parsed.File.empty()) {
      return false;
    } else {
      parsed.File = arg;
    }
  }
  // Options alone, with no program file, are a usage error too.
  return !parsed.File.empty();
}

// The program's IL lines: an IL file checked as an upload checks it, or an LD file compiled.
// ExitOk with the lines, or the exit status after the message.
int ReadProgram(const std::string& path, std::vector<std::string>& lines, Io& io) {
  // The suffix alone chooses: ".ld" is loaded as ladder and compiled to IL, any other path is read
  // as IL text.
  if (path.ends_with(".ld")) {
    CliLadderEvents events(io.err);
    ladder::LadderGrid grid(events);
    // A load failure returns LoadLadderFile's own status unchanged.
    if (const int status = LoadLadderFile(path, grid, events); status != ExitOk) return status;
    const compiler::CompileOutcome outcome =
        compiler::CompileLadder(grid, shell::TCommonDatas{}.MaxFragmentBlocks, nullptr);
    if (!outcome.Success) {
      io.err << outcome.Message << '\n';
      return ExitRefused;
    }
    lines = outcome.Lines;
    return ExitOk;
  }
  std::string content;
  std::string error;
  if (!ReadFileBytes(path, content, error)) {
    io.err << "quarn-cli: " << error << '\n';
    // A file that cannot be read counts as a usage error, while a file read but refused below is
    // ExitRefused.
    return ExitUsage;
  }
  lines = SplitLines(content);
  // The upload list is built only for its check; the lines passed on are the file's own split
  // lines.
  const link::TUploadList upload = link::BuildUploadList(lines, link::TProgramKind::Main, false);
  if (!upload.Ok) {
    io.err << upload.Message << '\n';
    return ExitRefused;
  }
  return ExitOk;
}

int Simulate(const Args& args, Io& io) {
  Parsed parsed;
  if (!ParseArgs(args, parsed)) return Usage(io, kSimulateSynopsis);
  std::vector<std::string> lines;
  if (const int status = ReadProgram(parsed.File, lines, io); status != ExitOk) return status;
  const simulator::TBatchResult result = simulator::RunBatch(lines, parsed.Options);
  // A refused program prints nothing on stdout and skips the timing line.
  if (!result.Refusal.empty()) {
    io.err << "quarn-cli: " << result.Refusal << '\n';
    return ExitRefused;
  }
  for (const std::string& line : result.Trace) io.out << line << '\n';
  for (const std::string& line : result.Final) io.out << line << '\n';
  if (parsed.Timing) {
    char perInstruction[32];
    // Average cost per instruction with one decimal: 1500 ns over 600 instructions prints "2.5"; a
    // run of no instructions prints "0.0" instead of dividing by zero.
    std::snprintf(perInstruction, sizeof perInstruction, "%.1f",
                  result.Instructions == 0 ? 0.0
                                           : static_cast<double>(result.Nanoseconds) /
                                                 static_cast<double>(result.Instructions));
    io.err << "scans " << result.Scans << ", instructions " << result.Instructions << ", "
           << perInstruction << " ns per instruction\n";
  }
  // A user-program error is checked only after output, so the watched values and the timing line
  // are still printed before the error and its exit status.
  if (result.Error) {
    io.err << *result.Error << '\n';
    return ExitRefused;
  }
  return ExitOk;
}

constexpr Command kCommands[] = {
    {"simulate", kSimulateSynopsis, kSimulateDescription, &Simulate},
};

}  // namespace

std::span<const Command> SimulatorCommands() { return kCommands; }

}  // namespace quarn::cli
