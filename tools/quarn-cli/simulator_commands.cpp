// quarn-cli simulate: reads the program, hands it to the simulator's batch run
// (simulator/batch_run.h) and prints what the run gives.
#include "tools/quarn-cli/simulator_commands.h"

#include <charconv>
#include <cstdio>
#include <ostream>

#include "compiler/compile_command.h"
#include "ladder/ladder_grid.h"
#include "link/session/program_transfer.h"
#include "program_model/il_editor.h"
#include "shell/common_datas.h"
#include "simulator/batch_run.h"
#include "tools/quarn-cli/cli_ladder_events.h"

namespace quarn::cli {
namespace {

// Same bound as the --scans range in the registration, so any scan a run reaches can carry a timed
// setting.
constexpr std::uint64_t kMaxScans = 1'000'000'000;

// "SCAN:OP=VALUE": the scan, counted from 1, and the setting.
bool TimedSetting(const std::string& text, simulator::TBatchSetting& setting) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  std::uint64_t scan = 0;
  // Only the text before the colon is read as the scan: "12:M0=1" gives 12, while ":M0=1" or
  // "x:M0=1" fail.
  const auto [end, error] = std::from_chars(text.data(), text.data() + colon, scan);
  if (error != std::errc{} || end != text.data() + colon || scan < 1 || scan > kMaxScans) {
    return false;
  }
  if (!simulator::ParseBatchSetting(std::string_view(text).substr(colon + 1), setting)) {
    return false;
  }
  // Assigned after ParseBatchSetting, so the scan from the prefix is what the setting keeps.
  setting.Scan = scan;
  return true;
}

// The program's IL lines: an IL file checked as an upload checks it, or an LD file compiled.
// ExitOk with the lines, or the exit status after the message.
int ReadProgram(const std::string& path, std::vector<std::string>& lines, Io& io) {
  if (path.ends_with(".ld")) {
    CliLadderEvents events(io.err);
    ladder::LadderGrid grid(events);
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
  // The read is given the program-file size limit from program_model.
  if (!ReadFileBytes(path, program_model::kMaxProgramFileBytes, content, error)) {
    io.err << "quarn-cli: " << error << '\n';
    return ExitUsage;
  }
  lines = SplitLines(content);
  // Built only to check the lines as an upload would; the lines returned are the file's own.
  const link::TUploadList upload = link::BuildUploadList(lines, link::TProgramKind::Main, false);
  if (!upload.Ok) {
    io.err << upload.Message << '\n';
    return ExitRefused;
  }
  return ExitOk;
}

// The options as the batch run takes them; false when one of the texts is not what its check
// let through (the command line checks them first).
bool BatchOptions(const SimulateOptions& options, simulator::TBatchOptions& batch) {
  batch.Model = options.Model;
  batch.Scans = options.Scans;
  // The registration limits ScanMs to 3'600'000, so the product is at most 3'600'000'000 µs and
  // fits in uint32_t.
  batch.ScanMicros = static_cast<std::uint32_t>(options.ScanMs * 1000);
  batch.Trace = options.Trace;
  // The texts are parsed again because the command line kept only the strings after checking them;
  // all --set settings come before all --at settings in Settings, each group in command-line
  // order.
  for (const std::string& text : options.Set) {
    simulator::TBatchSetting setting;
    if (!simulator::ParseBatchSetting(text, setting)) return false;
    batch.Settings.push_back(setting);
  }
  for (const std::string& text : options.At) {
    simulator::TBatchSetting setting;
    if (!TimedSetting(text, setting)) return false;
    batch.Settings.push_back(setting);
  }
  for (const std::string& text : options.Watch) {
    simulator::TBatchOperand operand;
    if (!simulator::ParseBatchOperand(text, operand)) return false;
    batch.Watch.push_back(operand);
  }
  return true;
}

}  // namespace

// An empty text means the value passes, the form the validators in the registration expect; the
// parsed setting itself is discarded.
std::string CheckSetting(const std::string& text) {
  simulator::TBatchSetting setting;
  return simulator::ParseBatchSetting(text, setting)
             ? std::string()
             : "'" + text + "' is not OP=VALUE with a value the operand holds";
}

// The same parse BatchOptions runs for --at, so text accepted here converts again there.
std::string CheckTimedSetting(const std::string& text) {
  simulator::TBatchSetting setting;
  return TimedSetting(text, setting)
             ? std::string()
             : "'" + text + "' is not SCAN:OP=VALUE (SCAN from 1) with a value the operand holds";
}

std::string CheckOperand(const std::string& text) {
  simulator::TBatchOperand operand;
  return simulator::ParseBatchOperand(text, operand) ? std::string()
                                                     : "'" + text + "' is not an operand";
}

int RunSimulate(const SimulateOptions& options, Io& io) {
  simulator::TBatchOptions batch;
  // The options are converted before the file is read, so a bad setting stops the run without
  // touching the file.
  if (!BatchOptions(options, batch)) {
    io.err << "quarn-cli: wrong --set, --at or --watch\n";
    return ExitUsage;
  }
  std::vector<std::string> lines;
  if (const int status = ReadProgram(options.File, lines, io); status != ExitOk) return status;
  const simulator::TBatchResult result = simulator::RunBatch(lines, batch);
  // A refusal from the run prints nothing on stdout and skips the timing line.
  if (!result.Refusal.empty()) {
    io.err << "quarn-cli: " << result.Refusal << '\n';
    return ExitRefused;
  }
  for (const std::string& line : result.Trace) io.out << line << '\n';
  for (const std::string& line : result.Final) io.out << line << '\n';
  // Timing goes to stderr so stdout holds only the trace and the watched values.
  if (options.Timing) {
    char perInstruction[32];
    // Nanoseconds per instruction with one decimal; zero instructions prints "0.0" rather than
    // dividing by zero.
    std::snprintf(perInstruction, sizeof perInstruction, "%.1f",
                  result.Instructions == 0 ? 0.0
                                           : static_cast<double>(result.Nanoseconds) /
                                                 static_cast<double>(result.Instructions));
    io.err << "scans " << result.Scans << ", instructions " << result.Instructions << ", "
           << perInstruction << " ns per instruction\n";
  }
  // Checked last, so everything gathered before the user-program error is still printed.
  if (result.Error) {
    io.err << *result.Error << '\n';
    return ExitRefused;
  }
  return ExitOk;
}

}  // namespace quarn::cli
