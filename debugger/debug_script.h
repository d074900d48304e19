// Debug scripts: the debugger driven by a text, one command a line, as the command line's
// "debug" runs it. Each command prints its result; the first the controller or the link refuses
// ends the script. A script is read whole before anything is sent, so a mistake on its last
// line costs no half-run session.
//
//   start                 read the program back (or take --program), wait for RUN, start the
//                         session: "suspended at N: TEXT"
//   step [K]              K single steps, each "at N: TEXT"
//   break K LINE|off      breakpoint K active at LINE, or inactive
//   resume, suspend       "running", "suspended at N: TEXT"
//   wait [MS]             until the program is suspended: "suspended at N: TEXT", or "running"
//   print OP...           "OP=VALUE" for each (DD10 for the 32-bit pair D10, D11)
//   force OP VALUE        X Y M: 0 or 1 (signal L or H); T C D A B: the value
//   cancel OP             T and C: the forcing released
//   stop                  the session ends: "stopped"
// Blank lines and lines beginning with '#' are skipped.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/debug_session.h"

namespace quarn::debugger {

// An operand as a script names it.
struct TScriptOperand {
  std::string Text;  // as written
  TDebugOperand Operand;
};
std::optional<TScriptOperand> ParseScriptOperand(std::string_view text);

struct TScriptCommand {
  enum class TKind { Start, Step, Break, Resume, Suspend, Wait, Print, Force, Cancel, Stop };
  TKind Kind = TKind::Start;
  int Line = 0;             // in the script, from 1
  int Count = 1;            // step K; break K
  std::int64_t Number = 0;  // break LINE; wait MS; force VALUE
  bool Off = false;         // break K off
  std::vector<TScriptOperand> Operands;
};

struct TScriptParse {
  std::vector<TScriptCommand> Commands;
  std::string Error;  // "line N: ..." for the first line that is not a command
};
TScriptParse ParseDebugScript(const std::vector<std::string>& lines);

// The instructions of a program text as the controller would give them back: what --program
// debugs. nullopt with `error` naming the first line that is no instruction.
std::optional<std::vector<TDebugInstruction>> ProgramOfLines(const std::vector<std::string>& lines,
                                                             std::string& error);

struct TScriptOptions {
  std::chrono::milliseconds WaitRun{60000};    // how long "start" waits for RUN
  std::chrono::milliseconds ReportWait{5000};  // how long the controller may take to report
  link::TProgramKind Kind = link::TProgramKind::Main;
  std::optional<std::vector<TDebugInstruction>> Program;  // --program: no read-back
};

// Runs the UI loop until `done` answers true or `limit` passed; answers `done`'s last word.
using TRunLoop =
    std::function<bool(const std::function<bool()>& done, std::chrono::milliseconds limit)>;

class TDebugScript {
 public:
  TDebugScript(TDebug& debug, link::TConnectionSession& session, link::TProgramTransfer& transfer,
               TRunLoop run, std::ostream& out, TScriptOptions options);

  // Runs the commands in order; true when every one succeeded, false at the first refused
  // (its message printed).
  bool Run(const std::vector<TScriptCommand>& commands);

 private:
  bool Execute(const TScriptCommand& command);
  bool Start();
  bool Step(int count);
  bool Break(int n, std::int64_t line, bool off);
  bool Resume();
  bool Suspend();
  bool Wait(std::chrono::milliseconds limit);
  bool Print(const std::vector<TScriptOperand>& operands);
  bool Force(const TScriptOperand& operand, std::int64_t value);
  bool Cancel(const TScriptOperand& operand);
  bool Stop();

  // The last command list of the debugger ran to its end.
  bool CommandDone(bool sent);
  bool ListDone(std::uint64_t id);
  // A report of the session newer than the last one known that satisfies `accept`.
  bool FreshReport(const std::function<bool(const TSessionState&)>& accept,
                   std::chrono::milliseconds limit);
  bool NeedSession();
  void PrintSuspended(std::string_view prefix);
  bool Refuse(std::string_view message);

  TDebug& debug_;
  link::TConnectionSession& session_;
  link::TProgramTransfer& transfer_;
  TRunLoop run_;
  std::ostream& out_;
  TScriptOptions options_;
};

}  // namespace quarn::debugger
