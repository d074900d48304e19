/*
 * Implements the link commands info, upload, download, read, state and verify. Each loads the
 * settings, builds a CliLink, connects (identifying the controller except for read and state),
 * starts one operation on the session or the transfer, then turns the headless loop until that
 * list or download ends or its bound runs out. Download prints the program on stdout and verify
 * its report, so their link messages go to stderr; the other commands print everything on stdout.
 * ExitOk means success, ExitRefused a refusal, failure or timeout of the link or controller, and
 * ExitUsage bad settings, files or arguments.
 */
#include "tools/quarn-cli/link_commands.h"

#include <functional>
#include <iterator>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/compile_command.h"
#include "link/device/current_description.h"
#include "link/device/register_map.h"
#include "link/session/link_texts.h"
#include "monitor/program_verify.h"
#include "program_model/il_editor.h"
#include "tools/quarn-cli/cli_ladder_events.h"

namespace quarn::cli {
namespace {

using link::TControllerState;
using link::TStateField;

}  // namespace

// ---- info

int RunInfo(const LinkOptions& options, Io& io) {
  shell::TCommonDatas datas;
  if (const int code = LoadDatas(options, datas, io); code != ExitOk) return code;
  CliLink link(options, datas, io.out);
  // With identification on, the session state holds the version text printed below.
  if (const int code = Connect(link, true, io); code != ExitOk) return code;
  io.out << link::CurrentDescription().ModelName << "\n"
         << link.Session().State().VersionText << "\n";
  return ExitOk;
}

// ---- upload

int RunUpload(const UploadOptions& options, Io& io) {
  shell::TCommonDatas datas;
  if (const int code = LoadDatas(options.Link, datas, io); code != ExitOk) return code;
  // Read as the workbench's editor loads a program (byte-order mark, CR and CR LF line ends,
  // size and folder checks), so a file the workbench uploads uploads here too.
  program_model::ProgramFile file = program_model::ReadProgramFile(options.File);
  // The file is read before the port is touched, so an unreadable program fails without
  // connecting.
  if (!file.Read) {
    io.err << "quarn-cli: " << file.Error << "\n";
    return ExitUsage;
  }
  std::vector<std::string>& lines = file.Lines;
  CliLink link(options.Link, datas, io.out);
  if (const int code = Connect(link, true, io); code != ExitOk) return code;
  const auto kind = options.Service ? link::TProgramKind::Service : link::TProgramKind::Main;
  link.Events().results.clear();  // those of the identification
  if (!link.Transfer().Upload(lines, kind, options.Protect)) {
    // Upload may already have explained itself in a message box; the generic line is printed only
    // when nothing was shown.
    if (link.Events().messages.empty()) io.out << "The link did not take the upload.\n";
    return ExitRefused;
  }
  // For example, 100 lines give ListLimit(508), that is TotalTimeout × 1018 + 5 s.
  const auto outcome = link.WaitForList(std::string(link::texts::kLabelUpload),
                                        link.ListLimit(5 * lines.size() + 8));
  if (!outcome) {
    io.out << "The upload did not end in time.\n";
    return ExitRefused;
  }
  // Since results were cleared before the upload, only the upload's own result lines are printed
  // here.
  for (const std::string& result : link.Events().results) io.out << result << "\n";
  // Success needs both: the list reached its end and did not fail.
  if (outcome->ReachedEnd && !outcome->Failed) return ExitOk;
  if (!outcome->Error.empty()) io.out << outcome->Error << "\n";
  return ExitRefused;
}

// ---- download

int RunDownload(const DownloadOptions& options, Io& io) {
  shell::TCommonDatas datas;
  if (const int code = LoadDatas(options.Link, datas, io); code != ExitOk) return code;
  // Messages go to stderr: stdout carries the program alone.
  CliLink link(options.Link, datas, io.err);
  if (const int code = Connect(link, true, io); code != ExitOk) return code;
  link::TProgramTransfer& transfer = link.Transfer();
  const auto kind = options.Service ? link::TProgramKind::Service : link::TProgramKind::Main;
  if (!transfer.StartDownload(kind, true)) return ExitRefused;
  if (!link.RunDownload()) {
    // Stopping the reading here keeps the stalled download from running on into the CliLink
    // destructor.
    transfer.StopReading();
    io.err << "The download did not end in time.\n";
    return ExitRefused;
  }
  const link::TDownloadResult result = transfer.LastDownload();
  // The lines are printed before the outcome is checked, so a failed download still writes what it
  // read.
  for (const std::string& line : result.Lines) io.out << line << "\n";
  if (result.Succeeded()) return ExitOk;
  if (!result.Message.empty()) io.err << result.Message << "\n";
  return ExitRefused;
}

// ---- read

int RunRead(const ReadOptions& options, Io& io) {
  shell::TCommonDatas datas;
  if (const int code = LoadDatas(options.Link, datas, io); code != ExitOk) return code;
  CliLink link(options.Link, datas, io.out);
  link::TDC_Records_Array records;
  for (const std::string& name : options.Names) {
    const link::TDC_Record record = link::FindParameterRecord(name);
    // A record with Valid at 0 means the name is unknown to the current register table.
    if (record.Valid == 0) {
      io.err << "quarn-cli: read: " << name << " is not a register of " << options.Link.Model
             << "\n";
      return ExitUsage;
    }
    // Modbus functions 1 to 4 are its read functions (coils, discrete inputs, holding and input
    // registers); any other function marks a register that is written.
    if (record.Function < 1 || record.Function > 4) {
      io.err << "quarn-cli: read: " << name << " is written, not read (function "
             << int{record.Function} << ")\n";
      return ExitUsage;
    }
    records.push_back(record);
  }
  std::mutex mutex;
  std::vector<std::int32_t> values;
  // The observer is set before connecting so no answer is missed; the mutex guards `values` both
  // here and where they are printed.
  link.Session().SetAnswerObserver([&](const link::TAcceptedAnswer& answer) {
    std::lock_guard lock(mutex);
    values.push_back(answer.Value);
  });
  // Connecting without identification lets the named reads be the first requests sent.
  if (const int code = Connect(link, false, io); code != ExitOk) return code;
  const std::string label(link::texts::kLabelSendReadCommand);
  if (!link.Session().Modbus().SendNamedReads(link.Session().DeviceId(), label, records)) {
    return ExitRefused;
  }
  const auto outcome = link.WaitForList(label, link.ListLimit(records.size()));
  if (!outcome || !outcome->ReachedEnd) {
    io.out << (outcome ? outcome->Error : "The reads did not end in time.") << "\n";
    return ExitRefused;
  }
  std::lock_guard lock(mutex);
  // The i-th answer is paired with the i-th record; if fewer answers came, the records left over
  // print nothing.
  for (std::size_t i = 0; i < records.size() && i < values.size(); ++i) {
    io.out << records[i].Name << "=" << values[i] << "\n";
  }
  return ExitOk;
}

// ---- state

namespace {

// For example, {1,0,0,0,0,0,0,1} gives "1 0 0 0 0 0 0 1", with no space before the first bit.
std::string Bits(const std::array<std::uint8_t, 8>& bits) {
  std::string text;
  for (std::uint8_t bit : bits) text += (text.empty() ? "" : " ") + std::to_string(bit);
  return text;
}

const char* LampName(link::TLampColour colour) {
  // The names are indexed by the enum's value, so their order must follow TLampColour.
  static constexpr const char* kNames[] = {"white", "green", "red", "yellow", "grey"};
  return kNames[static_cast<std::size_t>(colour)];
}

// The lines of one part of the state, as the window shows it.
struct StateLines {
  TStateField Field;
  std::function<void(const TControllerState&, std::ostream&)> Print;
};

// Built once, in the order the window shows the state; RunState prints only the entries whose
// field the poll changed.
const std::vector<StateLines>& StateTable() {
  static const std::vector<StateLines> table = {
      {TStateField::RunStop, [](const TControllerState& s,
                                std::ostream& o) { o << "run/stop: " << s.RunStopText << "\n"; }},
      {TStateField::Outputs,
       [](const TControllerState& s, std::ostream& o) {
         o << "outputs Y0-Y7: " << Bits(s.Outputs) << "\n";
       }},
      {TStateField::Inputs,
       [](const TControllerState& s, std::ostream& o) {
         o << "inputs X0-X7: " << Bits(s.Inputs) << "\n";
       }},
      {TStateField::Errors,
       [](const TControllerState& s, std::ostream& o) {
         // The names are indexed by position in ErrorGroups, so that array can hold at most five
         // groups.
         static constexpr const char* kGroups[] = {"errors", "battery", "program memory", "modbus",
                                                   "user program"};
         for (std::size_t i = 0; i < s.ErrorGroups.size(); ++i) {
           o << kGroups[i] << ": " << s.ErrorGroups[i].Text << "\n";
         }
       }},
      {TStateField::ErrorCodes,
       [](const TControllerState& s, std::ostream& o) {
         o << "program memory error " << s.ErrorGroups[link::kProgramMemoryError].CodeText << "\n"
           << "modbus error " << s.ErrorGroups[link::kModbusError].CodeText << "\n"
           << "user program error " << s.ErrorGroups[link::kUserProgramError].CodeText << ", "
           << s.ErrorGroups[link::kUserProgramError].LineText << "\n";
       }},
      {TStateField::Direction,
       [](const TControllerState& s, std::ostream& o) {
         o << "direction: " << s.DirectionText << "\n";
       }},
      {TStateField::Position, [](const TControllerState& s,
                                 std::ostream& o) { o << "position: " << s.PositionText << "\n"; }},
      {TStateField::Speed,
       [](const TControllerState& s, std::ostream& o) { o << "speed: " << s.SpeedText << "\n"; }},
      {TStateField::MotorStatus,
       [](const TControllerState& s, std::ostream& o) {
         // Fails the build if the captions and the lamp count ever differ, which keeps the index
         // below within both arrays.
         static_assert(std::size(link::texts::kMotorLampCaptions) == link::kMotorLampCount);
         o << "motor status:";
         for (std::size_t i = 0; i < s.MotorLamps.size(); ++i) {
           o << " " << link::texts::kMotorLampCaptions[i] << "=" << LampName(s.MotorLamps[i]);
         }
         o << "\n";
       }},
      {TStateField::Voltages,
       [](const TControllerState& s, std::ostream& o) {
         o << "supply voltage: " << LampName(s.SupplyVoltageLamp) << "\n"
           << "internal voltage: " << LampName(s.InternalVoltageLamp) << "\n";
       }},
      {TStateField::Debug,
       [](const TControllerState& s, std::ostream& o) {
         o << "debug state: " << int{s.DebugState} << "\n";
       }},
  };
  return table;
}

}  // namespace

int RunState(const LinkOptions& options, Io& io) {
  shell::TCommonDatas datas;
  if (const int code = LoadDatas(options, datas, io); code != ExitOk) return code;
  CliLink link(options, datas, io.out);
  if (const int code = Connect(link, false, io); code != ExitOk) return code;
  const link::TRegistersArray& polled = link::CurrentDescription().PollRegisters;
  const std::string label = std::string(link::texts::kLabelStatePoll) + "0";
  if (!link.Session().Modbus().SendRequests(false, link.Session().DeviceId(), label, polled)) {
    return ExitRefused;
  }
  const auto outcome = link.WaitForList(label, link.ListLimit(polled.size()));
  if (!outcome || !outcome->ReachedEnd) {
    io.out << (outcome ? outcome->Error : "The poll did not end in time.") << "\n";
    return ExitRefused;
  }
  // The state is copied once, after the poll has ended, and every printer reads that same copy.
  const TControllerState state = link.Session().State();
  for (const StateLines& lines : StateTable()) {
    if (link::Changed(link.Events().state_changes, lines.Field)) lines.Print(state, io.out);
  }
  return ExitOk;
}

// ---- verify

namespace {

// The program of an LD file (compiled as "Compile LD to IL" does) or of an IL file. ExitOk, or
// ExitUsage with the message printed.
int ProgramOfFile(const std::string& path, std::vector<std::string>& lines, Io& io) {
  // Only ".ld" and ".LD" count as a diagram; any other name, ".Ld" included, is read as IL.
  if (path.ends_with(".ld") || path.ends_with(".LD")) {
    CliLadderEvents events(io.err);
    ladder::LadderGrid grid(events);
    // A diagram the reader refuses becomes ExitUsage here, not ExitRefused as in ld-check.
    if (LoadLadderFile(path, grid, events) != ExitOk) return ExitUsage;
    compiler::CompileOutcome compiled =
        compiler::CompileDiagram(grid, shell::TCommonDatas{}.MaxFragmentBlocks);
    if (!compiled.Success) {
      io.err << "quarn-cli: " << path << ": " << compiled.Message << "\n";
      return ExitUsage;
    }
    lines = std::move(compiled.Lines);
    return ExitOk;
  }
  program_model::ProgramFile file = program_model::ReadProgramFile(path);
  if (!file.Read) {
    io.err << "quarn-cli: " << file.Error << "\n";
    return ExitUsage;
  }
  lines = std::move(file.Lines);
  return ExitOk;
}

}  // namespace

int RunVerify(const VerifyOptions& options, Io& io) {
  // The extra wait, once the reading has ended, for the result it posts.
  constexpr std::chrono::milliseconds kResultWait{5000};
  shell::TCommonDatas datas;
  if (const int code = LoadDatas(options.Link, datas, io); code != ExitOk) return code;
  std::vector<std::string> lines;
  // The program is built before connecting, so a bad file fails without opening the port.
  if (const int code = ProgramOfFile(options.File, lines, io); code != ExitOk) return code;
  CliLink link(options.Link, datas, io.err);
  if (const int code = Connect(link, true, io); code != ExitOk) return code;
  const auto kind = options.Service ? link::TProgramKind::Service : link::TProgramKind::Main;
  std::optional<monitor::TVerifyResult> result;
  if (!monitor::StartVerify(link.Transfer(), std::move(lines), kind,
                            [&result](const monitor::TVerifyResult& r) { result = r; })) {
    return ExitRefused;
  }
  // The result is posted when the reading ends.
  if (link.RunDownload()) link.RunUntil([&] { return result.has_value(); }, kResultWait);
  if (!result) {
    link.Transfer().StopReading();
    io.err << "The verify did not end in time.\n";
    return ExitRefused;
  }
  // A program that could not be read goes to stderr; any other report goes to stdout, and only
  // Same gives ExitOk.
  if (result->Status == monitor::TVerifyStatus::NotRead) {
    io.err << result->Report << "\n";
    return ExitRefused;
  }
  io.out << result->Report << "\n";
  return result->Status == monitor::TVerifyStatus::Same ? ExitOk : ExitRefused;
}

}  // namespace quarn::cli
