/*
 * Drives a debug session of the controller from the UI. It reads the program back through the
 * transfer, opens the debug layout and sends session, breakpoint and forcing commands as command
 * lists. It keeps the values column, the session look and the breakpoint boxes in step with the
 * model. Answers arrive on the link worker in DebugAnswer, which updates the model and posts only
 * the redraw to the UI thread through the relay; the reader's hooks are posted the same way.
 * values_ mirrors the shown column line for line. The destructor runs Shutdown before it detaches
 * from the transfer and the session.
 */
#include "debugger/debug_session.h"

#include <algorithm>
#include <utility>

#include "debugger/debugger_texts.h"
#include "link/device/current_description.h"
#include "link/session/link_texts.h"

namespace quarn::debugger {

TDebug::TDebug(link::TConnectionSession& session, link::TProgramTransfer& transfer,
               TDebugEvents& events, const TDebugTimings& timings)
    : session_(session),
      transfer_(transfer),
      events_(events),
      timings_(timings),
      relay_(session.Relay().Ui(), session.Events()) {
  // The model gets the breakpoint count of the current device description at once, so
  // ShowAllBreakPoints has a count before any connection.
  model_.SetBreakPointCount(link::CurrentDescription().BreakpointCount);
  session_.SetDebugLink(this);
  // The listener captures this, which is why the destructor clears it before the object goes.
  transfer_.SetFinishListener([this] { DownloadFinished(); });
}

TDebug::~TDebug() {
  // Shutdown runs while the session link is still attached, so a stop command can still go out on
  // a live connection.
  Shutdown();
  transfer_.SetFinishListener(nullptr);
  session_.SetDebugLink(nullptr);
  relay_.Detach();
}

void TDebug::Shutdown() {
  // A second call, such as the destructor's after an explicit Shutdown, does nothing.
  if (closing_) return;
  // The application closes: the controller is left out of debugging, as on a disconnect, so
  // that its program does not stay suspended with nobody to resume it.
  if (session_.Connected()) BeforeDisconnect(false);
  // closing_ is set only after BeforeDisconnect, because SendList refuses every list once closing_
  // is true and the stop command would never be sent.
  closing_ = true;
  StopReader();
}

// ---- The debug view

bool TDebug::DebugClicked(link::TProgramKind kind, bool listEmpty) {
  // The view is requested before the reading check: if a read is already running, its end reaches
  // DownloadFinished with view_requested_ set and opens the view from that read.
  SetDebugView(true);
  if (transfer_.Reading()) return false;
  if (!transfer_.StartDownload(kind, listEmpty)) {
    // Nothing will be read: a later plain read must not open the debug view.
    SetDebugView(false);
    return false;
  }
  return true;
}

void TDebug::DownloadFinished() {
  // A plain program read, with no view requested, or a read ending during shutdown leaves the
  // layout as it is.
  if (!view_requested_ || closing_) return;
  const link::TDownloadResult result = transfer_.LastDownload();
  if (!result.Succeeded() || result.Instructions.empty()) {
    // The transfer's lines may already end with this text; it is appended only when it is not the
    // last line, so it never shows twice in a row.
    if (result.Lines.empty() || result.Lines.back() != link::texts::kDebuggingImpossible) {
      events_.AppendLine(std::string(link::texts::kDebuggingImpossible), false);
    }
    SetDebugView(false);
    return;
  }
  OpenDebugView(result.Instructions, result.Lines.size());
}

void TDebug::OpenDebugView(std::vector<TDebugInstruction> program, std::size_t listLines) {
  view_requested_ = true;
  transfer_.SetDebugging(true);
  const std::size_t instructions = program.size();
  model_.SetProgram(std::move(program));
  model_.ResetSession(session_.State().RunStop);
  // One values line per instruction, blank lines beside the comment lines that follow them, so
  // that the two columns stay aligned when reports are appended to both.
  values_.assign(std::max(listLines, instructions), std::string());
  for (std::size_t i = 0; i < instructions; ++i) values_[i] = PlainValuesLine(static_cast<int>(i));
  marked_line_ = -1;
  last_report_.clear();
  events_.ValuesColumn(values_);
  layout_ = true;
  events_.DebugLayout(true);
  // Clearing the cached look makes ShowLook emit even when the new look equals the one shown
  // before the view last closed.
  shown_look_.reset();
  ShowLook();
  StartReader();
}

void TDebug::SetDebugView(bool on) {
  view_requested_ = on;
  transfer_.SetDebugging(on);
  // Only leaving a shown layout does more; turning off a request that never opened the layout
  // changes nothing else.
  if (on || !layout_) return;
  layout_ = false;
  events_.DebugLayout(false);
  // The normal layout polls the controller's state again.
  session_.RestartStateTimer();
}

void TDebug::ExitDebug() {
  if (session_.Connected()) StopDebuggingMode();
  StopReader();
  SetDebugView(false);
}

// ---- Session commands

bool TDebug::SendList(std::string_view description,
                      const std::optional<link::TRegistersArray>& list) {
  // Cleared first, so LastCommand reports 0 both for a list refused here and for one the link
  // rejects.
  last_command_ = 0;
  // An absent list or a closing debugger sends nothing.
  if (!list || closing_) return false;
  // The reader's device id is set at each send, so it matches the device the command goes to.
  if (reader_) reader_->SetDeviceId(session_.DeviceId());
  last_command_ =
      session_.Modbus().SendCommandList(session_.DeviceId(), std::string(description), *list);
  return last_command_ != 0;
}

bool TDebug::SendCommand(TSessionCommand command) {
  const bool accepted = SendList(SessionCommandDescription(command), SessionCommandList(command));
  // The operands are read again after every command; a single step moves the current index,
  // which asks for that itself.
  const bool conditional =
      command == TSessionCommand::Suspend || command == TSessionCommand::Resume;
  if (command != TSessionCommand::Step && (accepted || !conditional)) model_.SetRefreshNeeded();
  return accepted;
}

bool TDebug::StartDebuggingMode() { return SendCommand(TSessionCommand::Start); }
bool TDebug::StopDebuggingMode() { return SendCommand(TSessionCommand::Stop); }

bool TDebug::DebugSuspendProgram() {
  // Sent only while the model says the controller is debugging; otherwise nothing goes out and
  // false comes back.
  return model_.Session().Debugging && SendCommand(TSessionCommand::Suspend);
}

bool TDebug::DebugResumeProgram() {
  return model_.Session().Debugging && SendCommand(TSessionCommand::Resume);
}

bool TDebug::SingleStep() {
  const TSessionState session = model_.Session();
  return session.Debugging && session.Suspended && SendCommand(TSessionCommand::Step);
}

void TDebug::StartStopClicked() {
  if (model_.Session().Debugging) {
    StopDebuggingMode();
    return;
  }
  // StartReader does nothing when a reader already runs, so repeated starts keep a single reader.
  StartDebuggingMode();
  StartReader();
}

void TDebug::SuspendResumeClicked() {
  if (model_.Session().Suspended) {
    DebugResumeProgram();
  } else {
    DebugSuspendProgram();
  }
}

void TDebug::NextClicked() { SingleStep(); }

void TDebug::StartReader() {
  // While closing, no reader starts, so a task posted after Shutdown cannot bring one back.
  if (reader_ || closing_) return;
  reader_ = TDebugReadThread::Start(session_, model_, *this, timings_);
  // A failed start leaves reader_ null, so the status poll is not paused and ReaderRunning stays
  // false.
  if (!reader_) {
    events_.MessageBox(std::string(texts::kProgramError));
    return;
  }
  reader_->SetLinesInView(view_first_, view_last_);
  // The reader reads what the status poll would; the poll rests meanwhile.
  session_.SetDebugging(true, true);
}

void TDebug::StopReader() {
  if (!reader_) return;
  reader_.reset();
  session_.SetDebugging(false, false);
}

// ---- Answers (link worker thread)

void TDebug::DebugAnswer(const link::TAcceptedAnswer& answer) {
  // Runs on the link worker. The model is updated here at once, and changes is copied into the
  // posted task, so the UI thread never touches this call's locals.
  const TDebugChanges changes = model_.Apply(answer);
  if (changes.Any()) relay_.PostTask([this, changes] { ApplyChanges(changes); });
}

void TDebug::ApplyChanges(const TDebugChanges& changes) {
  if (changes.SessionLook || changes.CurrentInstruction) ShowLook();
  if (changes.CurrentInstruction) ShowCurrentInstruction();
  if (changes.OperandError) events_.OperandError(model_.Session().OperandError);
  if (changes.BreakPoints != 0) {
    // Bits gather until the timer fires, so several breakpoint answers within one period redraw
    // each box once.
    pending_breakpoints_ |= changes.BreakPoints;
    events_.StartBreakPointTimer();
  }
}

TSessionLook TDebug::Look() const { return SessionLook(model_.Session(), model_.RunMode()); }

void TDebug::ShowLook() {
  const TSessionLook look = Look();
  // An unchanged look is not sent again, so the window only hears of real changes.
  if (shown_look_ && *shown_look_ == look) return;
  shown_look_ = look;
  events_.SessionLookChanged(look);
}

// The label follows the look; the marker and the caret follow the index when the program has
// that line.
void TDebug::ShowCurrentInstruction() {
  const TSessionState session = model_.Session();
  const int line = session.CurrentIndex;
  // An index outside the program, such as -1, leaves the marker where it is.
  if (line < 0 || line >= model_.ProgramSize()) return;
  const int previous = marked_line_;
  marked_line_ = line;
  // The old marked line gets its plain text back before the new one is drawn with the marker.
  if (previous >= 0 && previous != line) ReplaceValuesLine(previous, PlainValuesLine(previous));
  ShowInstructionLine(line);
  events_.ShowCurrentInstruction(line);
}

std::string TDebug::PlainValuesLine(int line) const {
  return ValuesLine(line, model_.LineOperands(line), format_);
}

void TDebug::ShowInstructionLine(int line) {
  // Only the marked line gets the current-instruction text; any other line is left to
  // ShowViewLines.
  if (line != marked_line_) return;
  ReplaceValuesLine(line, CurrentInstructionLine(line, model_.LineOperands(line), format_));
}

void TDebug::ShowViewLines() {
  // Clamped to the program, so blank and report lines past it are never overwritten; with the
  // initial view of -1 to -1 the loop runs no times.
  const int last = std::min(view_last_, model_.ProgramSize() - 1);
  for (int line = std::max(view_first_, 0); line <= last; ++line) {
    if (line == marked_line_) {
      ShowInstructionLine(line);
    } else {
      ReplaceValuesLine(line, PlainValuesLine(line));
    }
  }
}

void TDebug::ReplaceValuesLine(int line, const std::string& text) {
  // Lines outside values_ are ignored, and an equal text sends no event, so rereading an unchanged
  // line costs the window nothing.
  if (line < 0 || static_cast<std::size_t>(line) >= values_.size()) return;
  std::string& shown = values_[static_cast<std::size_t>(line)];
  if (shown == text) return;
  shown = text;
  events_.ValuesLine(line, text);
}

// ---- The reader's hooks (reader thread)

void TDebug::InstructionRead(int line) {
  relay_.PostTask([this, line] { ShowInstructionLine(line); });
}

void TDebug::WatchEntryRead(std::uint32_t id) {
  relay_.PostTask([this, id] {
    // Position and text are taken inside one WithWatchList call, so they come from the same list
    // state; an id deleted in between yields no position and no update.
    const auto [position, text] = model_.WithWatchList([id](TWatchList& list) {
      const std::optional<std::size_t> at = list.PositionOf(id);
      return std::pair{at, at ? WatchEntryText(list.Entries()[*at].Operand) : std::string()};
    });
    if (position) events_.WatchEntry(static_cast<int>(*position), text);
  });
}

void TDebug::ViewRead() {
  relay_.PostTask([this] { ShowViewLines(); });
}

void TDebug::Report(std::string_view text) {
  relay_.PostTask([this, line = std::string(text)] { AppendReport(line); });
}

// A report becomes a comment line, so the list stays a program that uploads; a report that
// repeats the one before adds nothing, so a lasting failure does not grow the list every cycle.
void TDebug::AppendReport(const std::string& text) {
  // Reports outside the debug layout are dropped, and so is a repeat: three timeouts in a row add
  // one line, while timeout, failure, timeout add three.
  if (!layout_ || text == last_report_) return;
  last_report_ = text;
  const std::string line = "//" + text;
  // values_ grows with the list, so its indices keep matching the list's lines.
  values_.push_back(line);
  events_.AppendLine(line, true);
}

void TDebug::ReaderEnded() {
  relay_.PostTask([this] {
    // Checked on the UI thread when the task runs: by then the reader may already be stopped, and
    // a reader that has not ended is kept.
    if (reader_ && reader_->Ended()) StopReader();
  });
}

// ---- Disconnect and identification (UI thread)

void TDebug::BeforeDisconnect(bool linkLost) {
  if (!view_requested_ && !reader_) return;
  StopReader();
  // Leave the controller out of debugging, unless it no longer answers. The port closes right
  // after: the command gets its bounded time to go out first.
  if (!linkLost && model_.Session().Debugging && StopDebuggingMode()) {
    // Waits at most the link's total timeout for the stop list to go out.
    session_.Modbus().WaitIdle(session_.Modbus().Times().TotalTimeout);
  }
  SetDebugView(false);
}

void TDebug::BreakpointsRead() { ShowAllBreakPoints(); }

// ---- Breakpoints

bool TDebug::SetBreakPoint(int n, std::int32_t line, bool active) {
  // n counts from 1; anything outside 1 to the count is refused without sending.
  if (n < 1 || n > model_.BreakPointCount()) return false;
  return SendList(texts::kDescSetBreakPoint, BreakpointList(n, line, active));
}

void TDebug::MenuSetBreakPoint(int n, int caretLine) {
  if (n < 1 || n > model_.BreakPointCount()) return;
  // The box is ticked as the program's own doing (nothing sent by it) and shows the line.
  events_.BreakPointShown(n - 1, BreakPointView(TBreakPoint{caretLine, true}));
  SetBreakPoint(n, caretLine, true);
}

TBreakPointClick TDebug::BreakPointBoxClicked(int n, bool checked, const std::string& lineText) {
  // The returned click tells the caller how to draw the box, whether or not a list was sent.
  TBreakPointClick click = debugger::BreakPointBoxClicked(n, checked, lineText, false);
  if (click.Send) SetBreakPoint(click.N, click.Line, click.Active);
  return click;
}

void TDebug::PutBreakPoint(int index, const TBreakPoint& entry) {
  // The model stores the entry first; an index of 32 or more has no bit in the pending mask, so it
  // is stored but not scheduled for a redraw.
  if (!model_.PutBreakPoint(index, entry) || index >= 32) return;
  pending_breakpoints_ |= 1U << index;
  events_.StartBreakPointTimer();
}

void TDebug::SetBreakPointCount(int count) {
  model_.SetBreakPointCount(count);
  // Pending bits refer to the old indices, so they are dropped along with the old count.
  pending_breakpoints_ = 0;
}

void TDebug::BreakPointTimerFired() {
  // The mask is taken and cleared in one step, so bits set during the redraw wait for the next
  // firing.
  const std::uint32_t pending = std::exchange(pending_breakpoints_, 0);
  for (int k = 0; k < model_.BreakPointCount() && k < 32; ++k) {
    if ((pending & (1U << k)) != 0) ShowBreakPoint(k);
  }
}

void TDebug::ShowAllBreakPoints() {
  for (int k = 0; k < model_.BreakPointCount(); ++k) ShowBreakPoint(k);
}

void TDebug::ShowBreakPoint(int index) {
  events_.BreakPointShown(index, BreakPointView(model_.GetBreakPoint(index)));
}

// ---- The values column

void TDebug::SetInstructionFormat(int format) {
  if (format == format_) return;
  format_ = format;
  if (marked_line_ >= 0) ShowInstructionLine(marked_line_);
  ShowViewLines();
}

void TDebug::SetLinesInView(int first, int last) {
  view_first_ = first;
  view_last_ = last;
  if (reader_) reader_->SetLinesInView(first, last);
}

void TDebug::ProgramClicked(int caretLine) {
  if (!layout_) return;
  const TSessionState session = model_.Session();
  // While the program is suspended in a session, the marker stays on the current instruction
  // whatever line was clicked.
  const int line = session.Debugging && session.Suspended ? session.CurrentIndex : caretLine;
  if (line < 0 || static_cast<std::size_t>(line) >= values_.size() || line == marked_line_) {
    return;
  }
  const int previous = std::exchange(marked_line_, line);
  if (previous >= 0) ReplaceValuesLine(previous, PlainValuesLine(previous));
  if (line < model_.ProgramSize()) {
    ShowInstructionLine(line);
  } else {
    // A line past the program, a blank or report line, gets the marker put in front of its current
    // text.
    ReplaceValuesLine(line, std::string(texts::kMarker) + values_[static_cast<std::size_t>(line)]);
  }
}

// ---- The watch list and forcing

TAddOutcome TDebug::AddOperand(const std::string& kindItem, const std::string& indexText,
                               bool size32) {
  const TAddOutcome outcome = model_.WithWatchList(
      [&](TWatchList& list) { return AddToWatchList(list, kindItem, indexText, size32); });
  // Refused shows a message and Added redraws the list; other outcomes only go back to the caller.
  if (outcome == TAddOutcome::Refused) events_.MessageBox(std::string(texts::kCannotAdd));
  if (outcome == TAddOutcome::Added) events_.WatchList(WatchTexts());
  return outcome;
}

void TDebug::WatchCommand(TWatchCommand command, std::size_t position) {
  const bool applied =
      model_.WithWatchList([&](TWatchList& list) { return list.Apply(command, position); });
  if (applied) events_.WatchList(WatchTexts());
}

std::vector<std::string> TDebug::WatchTexts() {
  return model_.WithWatchList([](TWatchList& list) { return list.Texts(); });
}

TForceOutcome TDebug::ForceClicked(const TForceInput& input) {
  TForceOutcome outcome =
      model_.WithWatchList([&](TWatchList& list) { return BuildForcedOperand(input, list); });
  // A message wins: the operand is sent only when building it raised none.
  if (!outcome.Message.empty()) {
    events_.MessageBox(outcome.Message);
  } else if (outcome.Operand) {
    DebugSetOperandValue(*outcome.Operand);
  }
  return outcome;
}

bool TDebug::DebugSetOperandValue(const TDebugOperand& operand) {
  const bool accepted = SendList(texts::kDescSetOperand, ForceList(operand));
  if (accepted) model_.SetRefreshNeeded();
  return accepted;
}

TCancelOutcome TDebug::CancelClicked(const std::string& kindItem, const std::string& indexText,
                                     bool signal) {
  const TCancelOutcome outcome = CancelForcing(kindItem, indexText, signal);
  if (outcome.Action == TCancelAction::Refuse) events_.MessageBox(outcome.Message);
  if (outcome.Action == TCancelAction::Send) {
    // The signal flag picks both the description and the list; the typed index does not reach the
    // list built here.
    SendList(signal ? texts::kDescCancelSignal : texts::kDescCancelValue, CancelList(signal));
  }
  return outcome;
}

}  // namespace quarn::debugger
