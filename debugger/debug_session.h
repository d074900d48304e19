// TDebug: the debugger. It holds the session as the controller reports it (TDebugModel), sends
// the session commands, breakpoints and forcing as command lists, runs the debug reader while
// the debug view is open, and keeps the window in step with all of it through TDebugEvents.
//
// Threads. Everything here runs on the UI thread, except DebugAnswer, which the connection's
// answer dispatcher calls on the link worker for every answer of a debug register: it updates
// the model at once (so the reader sees the answer as soon as its list has ended) and posts
// what the window must redraw. The reader runs on its own thread (debug_reader.h).
//
// A debug session always works on the program read back from the controller, so that the
// lines of the IL list are the controller's instruction indices: the Debug button reads the
// program, and the debug view opens when every instruction was read and converted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "debugger/debug_events.h"
#include "debugger/debug_model.h"
#include "debugger/debug_reader.h"
#include "debugger/operand_panel.h"
#include "debugger/session_look.h"
#include "link/session/connection_session.h"
#include "link/session/event_relay.h"
#include "link/session/program_transfer.h"

namespace quarn::debugger {

class TDebug final : public link::TDebugLink, private TDebugReaderHooks {
 public:
  // Attaches itself to the session (the debug answers, the disconnect) and to the transfer (the
  // end of a download). Construct it before the first connection; it must go before them.
  TDebug(link::TConnectionSession& session, link::TProgramTransfer& transfer, TDebugEvents& events,
         const TDebugTimings& timings = {});
  ~TDebug() override;
  TDebug(const TDebug&) = delete;
  TDebug& operator=(const TDebug&) = delete;

  // The application closes: a session still running on the controller ends (as on a disconnect),
  // the reader ends, nothing new starts.
  void Shutdown();

  // ---- The debug view.
  // "Debug": the debug view is wanted, and the program is read back. Answers whether the read
  // started (the list may have to be cleared first: `listEmpty`).
  bool DebugClicked(link::TProgramKind kind, bool listEmpty);
  // A download has ended (the transfer's finish listener): with the debug view wanted, the
  // debug layout opens when the program can be debugged, else the list says it cannot.
  void DownloadFinished();
  // Opens the debug view on a program known otherwise (the command line's --program): the IL
  // list is taken to hold `listLines` lines, the program's first.
  void OpenDebugView(std::vector<TDebugInstruction> program, std::size_t listLines);
  void SetDebugView(bool on);
  bool DebugViewRequested() const { return view_requested_; }
  bool DebugLayoutShown() const { return layout_; }
  // "Exit debug".
  void ExitDebug();

  // ---- The session.
  bool StartDebuggingMode();
  bool StopDebuggingMode();
  bool DebugSuspendProgram();
  bool DebugResumeProgram();
  bool SingleStep();  // "Next"
  // The tool bar's buttons, whose handlers follow the state.
  void StartStopClicked();
  void SuspendResumeClicked();
  void NextClicked();

  void StartReader();
  void StopReader();
  bool ReaderRunning() const { return reader_ != nullptr; }
  TDebugReadThread* Reader() { return reader_.get(); }

  // ---- Breakpoints (n from 1, index from 0).
  bool SetBreakPoint(int n, std::int32_t line, bool active);
  // "Set Break Point n" of the list's pop-up menu, with the caret on `caretLine`.
  void MenuSetBreakPoint(int n, int caretLine);
  // A click on check box "BP" n; answers how the box is to look.
  TBreakPointClick BreakPointBoxClicked(int n, bool checked, const std::string& lineText);
  void PutBreakPoint(int index, const TBreakPoint& entry);
  TBreakPoint GetBreakPoint(int index) const { return model_.GetBreakPoint(index); }
  void SetBreakPointCount(int count);
  int BreakPointCount() const { return model_.BreakPointCount(); }
  void BreakPointTimerFired();
  void ShowAllBreakPoints();

  // ---- What the values column shows.
  void SetInstructionFormat(int format);  // "Program Instruction Operands": Decimal, Hex, Float
  void SetLinesInView(int first, int last);
  // A click in the program column in the debug layout: the debug marker.
  void ProgramClicked(int caretLine);

  // ---- The watch list and forcing.
  TAddOutcome AddOperand(const std::string& kindItem, const std::string& indexText, bool size32);
  void WatchCommand(TWatchCommand command, std::size_t position);
  std::vector<std::string> WatchTexts();
  TForceOutcome ForceClicked(const TForceInput& input);
  bool DebugSetOperandValue(const TDebugOperand& operand);
  TCancelOutcome CancelClicked(const std::string& kindItem, const std::string& indexText,
                               bool signal);

  // ---- State.
  TSessionState Session() const { return model_.Session(); }
  TSessionLook Look() const;
  TDebugModel& Model() { return model_; }
  // The link's number of the last command list sent (0 when it was refused), for WaitForList.
  std::uint64_t LastCommand() const { return last_command_; }
  const std::vector<std::string>& ValuesLines() const { return values_; }

  // link::TDebugLink
  void DebugAnswer(const link::TAcceptedAnswer& answer) override;
  void BeforeDisconnect(bool linkLost) override;
  void BreakpointsRead() override;

 private:
  // TDebugReaderHooks (reader thread): posted to the UI thread.
  void InstructionRead(int line) override;
  void WatchEntryRead(std::uint32_t id) override;
  void ViewRead() override;
  void Report(std::string_view text) override;
  void ReaderEnded() override;

  bool SendCommand(TSessionCommand command);
  bool SendList(std::string_view description, const std::optional<link::TRegistersArray>& list);
  void ApplyChanges(const TDebugChanges& changes);
  void ShowLook();
  void ShowCurrentInstruction();
  void ShowInstructionLine(int line);
  void ShowViewLines();
  void ReplaceValuesLine(int line, const std::string& text);
  std::string PlainValuesLine(int line) const;
  void AppendReport(const std::string& text);
  void ShowBreakPoint(int index);

  link::TConnectionSession& session_;
  link::TProgramTransfer& transfer_;
  TDebugEvents& events_;
  const TDebugTimings timings_;
  link::TEventRelay relay_;
  TDebugModel model_;
  std::unique_ptr<TDebugReadThread> reader_;

  // UI thread.
  bool closing_ = false;
  bool view_requested_ = false;
  bool layout_ = false;
  int format_ = kFormatDecimal;
  int view_first_ = -1;
  int view_last_ = -1;
  std::vector<std::string> values_;  // the values column as shown
  int marked_line_ = -1;             // the line that carries the debug marker
  std::string last_report_;
  std::uint32_t pending_breakpoints_ = 0;
  std::optional<TSessionLook> shown_look_;
  std::uint64_t last_command_ = 0;
};

}  // namespace quarn::debugger
