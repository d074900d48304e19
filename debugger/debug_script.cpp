/*
 * Parses a debug script into commands and runs them against the debugger, printing each result.
 * ParseDebugScript splits each line into words and matches the first word against the command
 * table. ReadArguments then checks the arguments and stores them in the TScriptCommand; the first
 * bad line clears every parsed command and leaves only a "line N:" error. TDebugScript::Run
 * dispatches each command through Execute. Each command sends its list through the debugger, waits
 * in the injected run loop for the list to end (ListDone) and, where the state matters, for a
 * session report newer than the last one seen (FreshReport). ProgramOfLines encodes and then
 * decodes each program line, so the instructions match what a controller read-back would give.
 */
#include "debugger/debug_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ostream>
#include <sstream>

#include "debugger/debugger_texts.h"
#include "link/device/register_map.h"
#include "link/session/link_texts.h"
#include "program_model/il_parser.h"
#include "program_model/operands.h"

namespace quarn::debugger {
namespace {

using TKind = TScriptCommand::TKind;
using std::chrono::milliseconds;

// Bounds of the waits that only a failing controller or link runs out.
constexpr milliseconds kReadBackBound{300000};
constexpr milliseconds kListBound{30000};
// The wait of a bare `wait`; it also becomes that command's stored Number.
constexpr milliseconds kDefaultWait{5000};

// Maps a script's first word to its kind. The match is exact, so "Start" is an unknown command.
struct TCommandWord {
  std::string_view Word;
  TKind Kind;
};
constexpr TCommandWord kCommandWords[] = {
    {"start", TKind::Start},   {"step", TKind::Step},       {"break", TKind::Break},
    {"resume", TKind::Resume}, {"suspend", TKind::Suspend}, {"wait", TKind::Wait},
    {"print", TKind::Print},   {"force", TKind::Force},     {"cancel", TKind::Cancel},
    {"stop", TKind::Stop},
};

// Splits on whitespace by stream extraction: runs of spaces or tabs give no empty words, and a
// blank line gives an empty vector.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Accepts only a whole decimal text with an optional leading minus. from_chars takes no '+' and no
// leading space, the end check refuses "12x", and an out-of-range text gives an error, so each of
// these yields nullopt.
std::optional<std::int64_t> Integer(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// X, Y and M carry a signal rather than a value: they are forced and printed as 0 or 1.
bool IsBitKind(std::uint8_t letter) { return letter == 'X' || letter == 'Y' || letter == 'M'; }

// Reads the arguments of one command; an empty answer when they are right.
std::string ReadArguments(TScriptCommand& command, const std::vector<std::string>& words) {
  // Every wrong count or value gets this one message, naming the command word.
  const std::string wrong = std::string(texts::kScriptWrongArguments) + words[0];
  const std::size_t count = words.size() - 1;
  // An integer at word `at` no smaller than `least`, else nullopt.
  const auto number = [&](std::size_t at, std::int64_t least) -> std::optional<std::int64_t> {
    const auto value = Integer(words[at]);
    if (!value || *value < least) return std::nullopt;
    return value;
  };
  // On a failed parse, `error` names the offending word.
  const auto operand = [&](std::size_t at, std::string& error) -> std::optional<TScriptOperand> {
    auto parsed = ParseScriptOperand(words[at]);
    if (!parsed) error = std::string(texts::kScriptWrongOperand) + words[at];
    return parsed;
  };
  std::string error;
  switch (command.Kind) {
    case TKind::Start:
    case TKind::Resume:
    case TKind::Suspend:
    case TKind::Stop:
      return count == 0 ? std::string() : wrong;
    case TKind::Step:
    case TKind::Wait: {
      // Step defaults to 1 and needs at least 1; wait defaults to kDefaultWait and may be 0. Both
      // are capped at 1000000, so the int cast into Count cannot overflow. For example, "wait 0"
      // stores 0, while "step 0" is wrong.
      if (count > 1) return wrong;
      const std::int64_t fallback = command.Kind == TKind::Step ? 1 : kDefaultWait.count();
      const auto value =
          count == 0 ? std::optional(fallback) : number(1, command.Kind == TKind::Step ? 1 : 0);
      if (!value || *value > 1000000) return wrong;
      command.Count = static_cast<int>(*value);
      command.Number = *value;
      return {};
    }
    case TKind::Break: {
      if (count != 2) return wrong;
      const auto n = number(1, 1);
      // Breakpoints run from 1 to 64 here; whether the controller has that many is checked only
      // when Break runs.
      if (!n || *n > 64) return wrong;
      command.Count = static_cast<int>(*n);
      command.Off = words[2] == "off";
      const auto line = command.Off ? std::optional<std::int64_t>(0) : number(2, 0);
      if (!line) return wrong;
      command.Number = *line;
      return {};
    }
    case TKind::Print:
      if (count == 0) return wrong;
      for (std::size_t at = 1; at < words.size(); ++at) {
        const auto parsed = operand(at, error);
        if (!parsed) return error;
        command.Operands.push_back(*parsed);
      }
      return {};
    case TKind::Force: {
      if (count != 2) return wrong;
      const auto parsed = operand(1, error);
      if (!parsed) return error;
      const auto value = Integer(words[2]);
      // Bit kinds take only 0 or 1; the range of other kinds is checked against the operand type
      // when Force runs.
      if (!value || (IsBitKind(parsed->Operand.OperandLetter) && *value != 0 && *value != 1)) {
        return wrong;
      }
      command.Operands.push_back(*parsed);
      command.Number = *value;
      return {};
    }
    case TKind::Cancel: {
      if (count != 1) return wrong;
      const auto parsed = operand(1, error);
      if (!parsed) return error;
      // Only letters that IsCancellable accepts may be cancelled, and the message names the
      // operand.
      if (!IsCancellable(parsed->Operand.OperandLetter)) {
        return std::string(texts::kScriptNotCancellable) + words[1];
      }
      command.Operands.push_back(*parsed);
      return {};
    }
  }
  // Reached only for a Kind outside the enum.
  return wrong;
}

std::string LineError(int line, const std::string& error) {
  return std::string(texts::kScriptLine) + std::to_string(line) + ": " + error;
}

}  // namespace

std::optional<TScriptOperand> ParseScriptOperand(std::string_view text) {
  TScriptOperand parsed;
  parsed.Text = text;
  // Upper-casing makes "dd10" equal to "DD10", while Text keeps the spelling as written for the
  // output.
  std::string upper(text);
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  std::string_view rest = upper;
  // "DD10": the 32-bit pair D10, D11.
  const bool pair = rest.starts_with("DD");
  // Dropping one D leaves "D10", so the pair is checked and indexed as its first register.
  if (pair) rest.remove_prefix(1);
  // Needs at least a letter and one more character for the index.
  if (rest.size() < 2) return std::nullopt;
  const auto letter = static_cast<std::uint8_t>(rest.front());
  if (!IsWatchable(letter)) return std::nullopt;
  const TIndexRead index = ReadIndex(letter, rest.substr(1));
  if (index.Status != TIndexRead::TStatus::Ok) return std::nullopt;
  parsed.Operand.OperandLetter = letter;
  parsed.Operand.OperandIndex = index.Index;
  parsed.Operand.Is32Bit = pair;
  return parsed;
}

TScriptParse ParseDebugScript(const std::vector<std::string>& lines) {
  TScriptParse parse;
  bool started = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Skipped lines still count, so an error names the line as the script file numbers it.
    const int number = static_cast<int>(i) + 1;
    const std::vector<std::string> words = Words(lines[i]);
    // Extraction never yields an empty word, so front() is safe; "  # note" is skipped too.
    if (words.empty() || words[0].front() == '#') continue;
    TScriptCommand command;
    command.Line = number;
    const auto known = std::find_if(std::begin(kCommandWords), std::end(kCommandWords),
                                    [&](const TCommandWord& w) { return w.Word == words[0]; });
    std::string error;
    if (known == std::end(kCommandWords)) {
      error = std::string(texts::kScriptUnknownCommand) + words[0];
    } else {
      command.Kind = known->Kind;
      error = ReadArguments(command, words);
      // A command before the first `start` is refused while parsing, so nothing is sent. Argument
      // errors are reported first.
      if (error.empty() && command.Kind != TKind::Start && !started) {
        error = std::string(texts::kScriptNoSession);
      }
    }
    if (!error.empty()) {
      parse.Error = LineError(number, error);
      // A failed parse never hands out part of a script.
      parse.Commands.clear();
      return parse;
    }
    started = started || command.Kind == TKind::Start;
    parse.Commands.push_back(std::move(command));
  }
  return parse;
}

std::optional<std::vector<TDebugInstruction>> ProgramOfLines(const std::vector<std::string>& lines,
                                                             std::string& error) {
  std::vector<TDebugInstruction> program;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines that InstructionLine reduces to nothing are skipped, but the error still counts every
    // line.
    const std::string_view line = program_model::InstructionLine(lines[i]);
    if (line.empty()) continue;
    const program_model::ParseResult parsed =
        program_model::ParseIlLine(program_model::CommandText(line));
    // Decoded as the controller's words would be: the same texts and operands as a read-back.
    const program_model::DecodeResult decoded = program_model::DecodeProgramWords(
        program_model::WordsToBytes(program_model::ImageToStoredWords(parsed.Image)));
    // Either a parse that is not valid or a decode that fails refuses the line; the error quotes
    // the whole line as written.
    if (parsed.Code != program_model::IlValid || !decoded.Success) {
      error = LineError(static_cast<int>(i) + 1, lines[i]);
      return std::nullopt;
    }
    program.push_back(decoded.Decoded);
  }
  return program;
}

TDebugScript::TDebugScript(TDebug& debug, link::TConnectionSession& session,
                           link::TProgramTransfer& transfer, TRunLoop run, std::ostream& out,
                           TScriptOptions options)
    : debug_(debug),
      session_(session),
      transfer_(transfer),
      run_(std::move(run)),
      out_(out),
      options_(std::move(options)) {}

bool TDebugScript::Run(const std::vector<TScriptCommand>& commands) {
  for (const TScriptCommand& command : commands) {
    if (!Execute(command)) return false;
  }
  return true;
}

bool TDebugScript::Execute(const TScriptCommand& command) {
  switch (command.Kind) {
    case TKind::Start:
      return Start();
    case TKind::Step:
      return Step(command.Count);
    case TKind::Break:
      return Break(command.Count, command.Number, command.Off);
    case TKind::Resume:
      return Resume();
    case TKind::Suspend:
      return Suspend();
    case TKind::Wait:
      return Wait(milliseconds(command.Number));
    case TKind::Print:
      return Print(command.Operands);
    case TKind::Force:
      // ReadArguments gives force and cancel exactly one operand, so index 0 exists for commands
      // built by ParseDebugScript.
      return Force(command.Operands[0], command.Number);
    case TKind::Cancel:
      return Cancel(command.Operands[0]);
    case TKind::Stop:
      return Stop();
  }
  return false;
}

// Prints the message and answers false, so a caller refuses in one return.
bool TDebugScript::Refuse(std::string_view message) {
  out_ << message << "\n";
  return false;
}

// The line number comes from the last report's CurrentIndex, and its text comes from the model.
void TDebugScript::PrintSuspended(std::string_view prefix) {
  const TSessionState session = debug_.Model().LastReport();
  out_ << prefix << session.CurrentIndex << ": " << debug_.Model().LineText(session.CurrentIndex)
       << "\n";
}

// Polls WaitForList with a zero timeout inside the run loop, so the UI keeps running, bounded by
// kListBound. Success needs the list to reach its end without a failure; otherwise the outcome's
// own error, or a generic refusal, is printed.
bool TDebugScript::ListDone(std::uint64_t id) {
  link::TListOutcome outcome;
  link::TModBus& modbus = session_.Modbus();
  if (!run_([&] { return modbus.WaitForList(id, milliseconds(0), outcome); }, kListBound)) {
    return Refuse(texts::kScriptNoAnswer);
  }
  if (outcome.ReachedEnd && !outcome.Failed) return true;
  return Refuse(outcome.Error.empty() ? texts::kScriptNotTaken : std::string_view(outcome.Error));
}

// `sent` false means the debugger did not send; otherwise the list it sent last is awaited.
bool TDebugScript::CommandDone(bool sent) {
  if (!sent) return Refuse(texts::kScriptNotTaken);
  return ListDone(debug_.LastCommand());
}

// Only reports that arrive after the call are judged, so an older suspended state cannot satisfy
// the wait. For example, with IndexReports at 7, a suspended report still counted 7 is ignored
// until the count reaches 8.
bool TDebugScript::FreshReport(const std::function<bool(const TSessionState&)>& accept,
                               milliseconds limit) {
  const std::uint64_t known = debug_.Model().LastReport().IndexReports;
  return run_(
      [&] {
        const TSessionState report = debug_.Model().LastReport();
        return report.IndexReports > known && accept(report);
      },
      limit);
}

bool TDebugScript::NeedSession() {
  const TSessionState session = debug_.Session();
  if (!session.Debugging) return Refuse(texts::kScriptNoSession);
  return true;
}

bool TDebugScript::Start() {
  // With --program the view opens on the given instructions. Otherwise the debug click reads the
  // program back, and the wait ends when the view is shown or no longer requested, bounded by
  // kReadBackBound.
  if (options_.Program) {
    debug_.OpenDebugView(*options_.Program, options_.Program->size());
  } else {
    if (!debug_.DebugClicked(options_.Kind, true)) return Refuse(texts::kScriptNotRead);
    run_([&] { return !debug_.DebugViewRequested() || debug_.DebugLayoutShown(); }, kReadBackBound);
    if (!debug_.DebugLayoutShown()) {
      // What the IL list would end with: the download's comment lines and the verdict.
      std::string last;
      // Echoes the download's comment lines and adds kDebuggingImpossible unless it was already
      // the last of them.
      for (const std::string& line : transfer_.LastDownload().Lines) {
        if (!line.starts_with("//")) continue;
        out_ << line << "\n";
        last = line;
      }
      if (last != link::texts::kDebuggingImpossible)
        out_ << link::texts::kDebuggingImpossible << "\n";
      return Refuse(texts::kScriptNoDebugView);
    }
  }
  if (!debug_.ReaderRunning()) return Refuse(texts::kProgramError);
  // The controller's own word on RUN, not what the state poll last saw.
  FreshReport([](const TSessionState&) { return true; }, options_.ReportWait);
  if (!debug_.Model().RunMode()) {
    out_ << texts::kStateStop << "\n" << std::flush;
    if (!run_([&] { return debug_.Model().RunMode(); }, options_.WaitRun)) {
      return Refuse(texts::kScriptNoRun);
    }
  }
  if (!CommandDone(debug_.StartDebuggingMode())) return false;
  // Start counts only once a fresh report shows the session both debugging and suspended.
  if (!FreshReport([](const TSessionState& s) { return s.Debugging && s.Suspended; },
                   options_.ReportWait)) {
    return Refuse(texts::kScriptNoAnswer);
  }
  PrintSuspended(texts::kScriptSuspendedAt);
  return true;
}

bool TDebugScript::Step(int count) {
  for (int i = 0; i < count; ++i) {
    // Session and suspension are checked again before every step, since the previous step's report
    // may have changed them.
    if (!NeedSession()) return false;
    if (!debug_.Session().Suspended) return Refuse(texts::kScriptNotSuspended);
    if (!CommandDone(debug_.SingleStep())) return false;
    if (!FreshReport([](const TSessionState& s) { return s.Suspended; }, options_.ReportWait)) {
      return Refuse(texts::kScriptNoAnswer);
    }
    PrintSuspended(texts::kScriptAt);
  }
  return true;
}

bool TDebugScript::Break(int n, std::int64_t line, bool off) {
  // A breakpoint beyond the debugger's count is refused before anything is sent.
  if (n > debug_.BreakPointCount()) return Refuse(texts::kScriptNotTaken);
  const std::int32_t at =
      off ? std::max(debug_.GetBreakPoint(n - 1).Line, 0) : static_cast<std::int32_t>(line);
  if (!CommandDone(debug_.SetBreakPoint(n, at, !off))) return false;
  // The read-back of the list has reached the model by now.
  if (debug_.GetBreakPoint(n - 1) != TBreakPoint{at, !off}) return Refuse(texts::kScriptNotTaken);
  out_ << texts::kScriptBreakAt << n;
  if (off) {
    out_ << " off\n";
  } else {
    out_ << " at " << at << "\n";
  }
  return true;
}

bool TDebugScript::Resume() {
  // Resume awaits no report: the list ending is enough to print "running".
  if (!NeedSession() || !CommandDone(debug_.DebugResumeProgram())) return false;
  out_ << texts::kScriptRunning << "\n";
  return true;
}

bool TDebugScript::Suspend() {
  if (!NeedSession() || !CommandDone(debug_.DebugSuspendProgram())) return false;
  if (!FreshReport([](const TSessionState& s) { return s.Suspended; }, options_.ReportWait)) {
    return Refuse(texts::kScriptNoAnswer);
  }
  PrintSuspended(texts::kScriptSuspendedAt);
  return true;
}

bool TDebugScript::Wait(milliseconds limit) {
  if (!NeedSession()) return false;
  // Running out of `limit` is no failure: "running" is printed and the script goes on.
  if (FreshReport([](const TSessionState& s) { return s.Suspended; }, limit)) {
    PrintSuspended(texts::kScriptSuspendedAt);
  } else {
    out_ << texts::kScriptRunning << "\n";
  }
  return true;
}

bool TDebugScript::Print(const std::vector<TScriptOperand>& operands) {
  TReadTarget probe;
  probe.Kind = TReadTarget::TKind::Probe;
  for (const TScriptOperand& operand : operands) {
    // Each operand is read by its own list tagged Probe, and the probe is reset first so an
    // earlier answer is not printed again.
    debug_.Model().ResetProbe();
    const auto list = OperandReadList(operand.Operand, operand.Operand.Is32Bit, probe);
    if (!list) return Refuse(texts::kScriptNotTaken);
    const std::uint64_t id = session_.Modbus().SendCommandList(
        session_.DeviceId(), std::string(texts::kDescPrintOperand), *list);
    // An id of 0 means the list was not queued.
    if (id == 0) return Refuse(texts::kScriptNotTaken);
    if (!ListDone(id)) return false;
    if (debug_.Session().OperandError) return Refuse(texts::kOperandFailed);
    const TDebugOperand read = debug_.Model().Probe();
    const std::uint8_t letter = operand.Operand.OperandLetter;
    std::int64_t value = read.Value;
    if (IsBitKind(letter)) {
      // Signal H or HF prints 1; any other signal prints 0.
      value = read.Signal == kSignalH || read.Signal == kSignalHF ? 1 : 0;
    } else if (letter == 'D' && !operand.Operand.Is32Bit) {
      // For example, a raw value of 65535 prints -1.
      value = static_cast<std::int16_t>(read.Value);  // a 16-bit D is signed
    }
    out_ << operand.Text << "=" << value << "\n";
  }
  return true;
}

bool TDebugScript::Force(const TScriptOperand& operand, std::int64_t value) {
  TDebugOperand forced = operand.Operand;
  const std::uint8_t letter = forced.OperandLetter;
  if (IsBitKind(letter)) {
    // Bit kinds are forced through the signal; their Value is left as parsed.
    forced.Signal = value != 0 ? kSignalH : kSignalL;
  } else {
    const auto kind = program_model::OperandTypeOfLetter(static_cast<char>(letter));
    // Width 1 stands for the 32-bit pair and 0 for a single register, choosing the range
    // OperandContentMin and OperandContentMax give.
    const int width = forced.Is32Bit ? 1 : 0;
    if (value < program_model::OperandContentMin(kind, width) ||
        value > program_model::OperandContentMax(kind, width)) {
      return Refuse(texts::kValueOutOfRange);
    }
    forced.Value = value;
  }
  if (!CommandDone(debug_.DebugSetOperandValue(forced))) return false;
  // The error flag is read back at the end of the force list, so it is current once the list is
  // done.
  if (debug_.Session().OperandError) return Refuse(texts::kOperandFailed);
  out_ << operand.Text << "=" << value << texts::kScriptForced << "\n";
  return true;
}

bool TDebugScript::Cancel(const TScriptOperand& operand) {
  // Kind and index are passed as texts, the form CancelClicked takes.
  const std::string kind(1, static_cast<char>(operand.Operand.OperandLetter));
  const std::string index = std::to_string(operand.Operand.OperandIndex);
  // Forcing sets both the value and the signal: both are released.
  for (const bool signal : {false, true}) {
    const TCancelOutcome outcome = debug_.CancelClicked(kind, index, signal);
    // Each cancel succeeds only when CancelClicked chose to send and the debugger holds a nonzero
    // command id; otherwise it is refused as not taken.
    if (!CommandDone(outcome.Action == TCancelAction::Send && debug_.LastCommand() != 0)) {
      return false;
    }
  }
  out_ << operand.Text << texts::kScriptReleased << "\n";
  return true;
}

bool TDebugScript::Stop() {
  if (!CommandDone(debug_.StopDebuggingMode())) return false;
  // Stop counts only once a fresh report shows the session no longer debugging.
  if (!FreshReport([](const TSessionState& s) { return !s.Debugging; }, options_.ReportWait)) {
    return Refuse(texts::kScriptNoAnswer);
  }
  out_ << texts::kScriptStopped << "\n";
  return true;
}

}  // namespace quarn::debugger
