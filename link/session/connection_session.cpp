/*
 * Drives one controller connection from open to close. Connect opens the port and starts either
 * the identification or the status poll, and CloseAndReset takes both down in a fixed order. The
 * two timer ticks send one poll register at a time and decide when to stop after failures. Answers
 * arrive on the link worker thread in AnswerAccepted, which feeds the locked state model, the
 * reading collector, the identification check, the debugger and an observer. Work that belongs to
 * the UI thread is posted through the relay, and the timers themselves follow TimersChanged.
 */
#include "link/session/connection_session.h"

#include <algorithm>

#include "link/device/current_description.h"
#include "link/device/device_models.h"
#include "link/device/error_table.h"
#include "link/device/register_map.h"
#include "link/modbus/modbus_functions.h"
#include "link/session/link_texts.h"

namespace quarn::link {
namespace {

constexpr std::uint16_t kHardwareRegister = 0x8001;
constexpr std::uint16_t kFirmwareRegister = 0x8003;
// Firmware before 1.10 is refused; program reading works from 1.8 on.
constexpr std::uint16_t kRequiredMinor = 10;
constexpr std::uint16_t kReadingMinor = 8;
// ResetTimerTick counts its ticks since the last poll request went out; the third such tick clears
// the motion display once, and StateTimerTick sets the count back to 0 on every send.
constexpr int kQuietTicksBeforeClearing = 3;
// A failure count above this stops the state timer; at this count or below, the failed flag is
// cleared and polling goes on.
constexpr int kFailuresBeforeGivingUp = 3;
constexpr int kMinPollInterval = 100;

constexpr std::uint16_t kRunStopInput = 0xF001;
constexpr std::uint16_t kFirstDebugRegister = 0x6000;
constexpr std::uint16_t kLastDebugRegister = 0x62FF;

// The debugger's registers (operands, session, breakpoints), and the run/stop input its look
// depends on.
bool IsDebugAnswer(const TAcceptedAnswer& answer) {
  if (answer.Function == kReadInputs && answer.Address == kRunStopInput) return true;
  return IsReadFunction(answer.Function) && answer.Address >= kFirstDebugRegister &&
         answer.Address <= kLastDebugRegister;
}

std::uint8_t ClampDeviceId(int id) {
  // For example, 0 becomes 1 and 300 becomes 255, so the address always fits one byte.
  return static_cast<std::uint8_t>(std::clamp(id, kMinDeviceId, kMaxDeviceId));
}

}  // namespace

TConnectionSession::TConnectionSession(TSerialPort& port, TDispatcher& ui, TLinkEvents& events,
                                       const LinkTimings& timings)
    : port_(port), events_(events), relay_(ui, events), modbus_(port, ui, events, timings) {
  // The link reports its owner events and its accepted answers back to this session.
  modbus_.SetOwner(this);
  modbus_.SetAnswerSink(this);
  // The poll interval has a floor: a configured 50 ms becomes 100 ms. The reset interval is taken
  // as it is.
  timers_.StateIntervalMs =
      std::max(kMinPollInterval, static_cast<int>(timings.StateInterval.count()));
  timers_.ResetIntervalMs = static_cast<int>(timings.StateResetInterval.count());
  // A model is chosen only while none is, so an earlier selection survives a new session.
  if (!ModelList().empty() && CurrentDescription().ModelName.empty()) SelectModel(ModelList()[0]);
}

TConnectionSession::~TConnectionSession() {
  modbus_.Shutdown();
  relay_.Detach();
}

void TConnectionSession::SetTimings(const LinkTimings& timings) { modbus_.SetTimings(timings); }

// ---- Connect and disconnect

TPortOpenResult TConnectionSession::Connect(const std::string& port, int deviceId, bool identify) {
  // Reopening while a port is open goes through the full close first, so the debugger and the
  // disconnect listener see the old connection end.
  if (port_.IsOpen()) CloseAndReset();
  // Reopens the state model, which ignores answers while it is closed, and clears lamps, versions
  // and motion for the new controller.
  PostState(state_.ResetForConnect());
  device_id_ = ClampDeviceId(deviceId);
  port_.SetLineSettings(TLineSettings{});  // 115200 baud, 7 data bits, even parity, 1 stop bit
  // The scan is paused only around Open and resumes whether or not opening succeeded.
  if (refresher_ != nullptr) refresher_->SetScanPaused(true);
  const TPortOpenResult opened = port_.Open(port);
  if (opened.Opened && refresher_ != nullptr) refresher_->SetPortInUse(port_.Path());
  if (refresher_ != nullptr) refresher_->SetScanPaused(false);
  if (!opened.Opened) {
    // A failed open still runs the full close, so the window shows "Not connected" and the state
    // model is closed again.
    CloseAndReset();
    return opened;
  }
  modbus_.Connected();
  ShowConnection();
  events_.StatusText(std::string(texts::kComPortReady));
  events_.StatusLamp(TLampColour::Green);
  // Both timers start off. Without identification the state timer starts at once, and
  // RestartStateTimer turns the reset timer on with it.
  SetTimers(false, false);
  if (identify) {
    modbus_.GetVersionInfo(device_id_);
  } else {
    RestartStateTimer();
  }
  return opened;
}

void TConnectionSession::Disconnect() { CloseAndReset(); }

void TConnectionSession::CloseAndReset(bool linkLost) {
  // Debugging ends first, while its last command can still go out.
  // debug_ is written on the UI thread only, where this runs.
  if (debug_ != nullptr && port_.IsOpen()) debug_->BeforeDisconnect(linkLost);
  // The order is timers off, then the link is told, then the port closes, then the state model
  // closes. An answer accepted after ResetForDisconnect changes nothing until the next Connect.
  SetTimers(false, false);
  modbus_.Disconnected();
  port_.Close();
  if (refresher_ != nullptr) refresher_->SetPortInUse({});
  PostState(state_.ResetForDisconnect());
  ShowConnection();
  events_.PollLabel({});
  events_.StatusText(std::string(texts::kNotConnected));
  events_.StatusLamp(TLampColour::White);
  // The listener runs last, after the window already shows the closed connection.
  if (on_disconnect_) on_disconnect_();
}

void TConnectionSession::ShowConnection() {
  TConnectionView view;
  view.Connected = port_.IsOpen();
  view.Port = port_.Path();
  view.ConnectionText = view.Connected ? view.Port + std::string(texts::kConnectedSuffix) : "";
  view.ButtonCaption = view.Connected ? texts::kDisconnectCaption : texts::kConnectCaption;
  view.PortSelectorEnabled = !view.Connected;
  view.ModelSelectorEnabled = !view.Connected;
  events_.ConnectionChanged(view);
}

void TConnectionSession::SetDebugLink(TDebugLink* debug) {
  std::lock_guard lock(debug_mutex_);
  debug_ = debug;
}

void TConnectionSession::SetDeviceId(int deviceId) { device_id_ = ClampDeviceId(deviceId); }

bool TConnectionSession::SelectModelByIndex(int index) {
  const auto models = ModelList();
  // An index out of range leaves model_index_ and the selected model as they were.
  if (index < 0 || static_cast<std::size_t>(index) >= models.size()) return false;
  model_index_ = index;
  SelectModel(models[static_cast<std::size_t>(index)]);
  events_.ModelSelected(CurrentDescription());
  return true;
}

bool TConnectionSession::ClearErrors() {
  if (!port_.IsOpen()) {
    events_.MessageBox(std::string(texts::kNoConnection));
    return false;
  }
  const TDC_Record record = FindParameterRecord("CLR_ERRORS");
  // A model without CLR_ERRORS gives false without a message.
  if (record.Valid == 0) return false;
  return modbus_.SendDirectCommand(device_id_, record, false, TRequiredState::Stop, true);
}

// ---- Timers

void TConnectionSession::SetTimers(bool stateTimer, bool resetTimer) {
  // Only a real change is reported, so repeating the same pair raises no TimersChanged.
  if (timers_.StateTimerEnabled == stateTimer && timers_.ResetTimerEnabled == resetTimer) return;
  timers_.StateTimerEnabled = stateTimer;
  timers_.ResetTimerEnabled = resetTimer;
  events_.TimersChanged(timers_);
}

void TConnectionSession::SetPollInterval(int intervalMs) {
  // Reported every time, even when the clamped value equals the old one.
  timers_.StateIntervalMs = std::max(kMinPollInterval, intervalMs);
  events_.TimersChanged(timers_);
}

void TConnectionSession::StopStateTimer() { SetTimers(false, timers_.ResetTimerEnabled); }

void TConnectionSession::PausePolling(bool paused) {
  paused_ = paused;
  if (paused) {
    StopStateTimer();
  } else {
    RestartStateTimer();
  }
}

void TConnectionSession::RestartStateTimer() {
  if (!port_.IsOpen() || paused_) return;
  // While the identification runs, the reset timer keeps its current state; otherwise both timers
  // run.
  SetTimers(true, modbus_.Identifying() ? timers_.ResetTimerEnabled : true);
}

void TConnectionSession::SetDebugging(bool active, bool monitoring) {
  debugging_ = active;
  monitoring_ = active && monitoring;
}

// One register per tick, so that a command list never waits long for the link.
void TConnectionSession::StateTimerTick() {
  // Any of these conditions skips the tick without moving the poll position.
  if (!port_.IsOpen() || modbus_.Identifying() || debugging_ || paused_ || poll_taken_ ||
      modbus_.CommandBusy()) {
    return;
  }
  const TRegistersArray& polled = CurrentDescription().PollRegisters;
  if (polled.empty()) return;
  // After a model change the position may lie past a shorter list; polling then starts again at
  // its first register.
  if (poll_position_ >= polled.size()) poll_position_ = 0;
  events_.PollLabel(polled[poll_position_].Name);
  const std::string label = std::string(texts::kLabelStatePoll) + std::to_string(poll_position_);
  if (modbus_.SendRequests(false, device_id_, label, {polled[poll_position_]})) {
    // The position advances only when the request went out, so a refused send retries the same
    // register on the next tick. With three registers, position 2 wraps to 0.
    poll_position_ = (poll_position_ + 1) % polled.size();
    quiet_reset_ticks_ = 0;
  }
}

void TConnectionSession::ResetTimerTick() {
  // During identification, or while the debugger is monitoring, neither the quiet count nor the
  // failure handling runs.
  if (modbus_.Identifying() || (debugging_ && monitoring_)) return;
  if (++quiet_reset_ticks_ == kQuietTicksBeforeClearing) PostState(state_.ClearMotion());
  const TPollFailures failures = modbus_.PollFailures();
  if (!failures.Failed) {
    RestartStateTimer();
  } else if (failures.Count > kFailuresBeforeGivingUp) {
    // NoAnswerKind 1 and 2 count as a lost link: both timers stop, the port list is cleared and
    // the failures are cleared. Any other kind stops only the state timer and leaves the reset
    // timer as it was.
    const bool link_lost = failures.NoAnswerKind == 1 || failures.NoAnswerKind == 2;
    SetTimers(false, !link_lost && timers_.ResetTimerEnabled);
    if (link_lost) {
      events_.PortListCleared();
      modbus_.ClearPollFailures();
    }
  } else {
    // Three failures or fewer: only the failed flag is cleared, and polling resumes.
    modbus_.ClearPollFailed();
    RestartStateTimer();
  }
}

// ---- Link failures and the identification

void TConnectionSession::LinkFailed(const std::string& status) {
  // Only the first failure of a connection is reported; later ones find the port already closed.
  if (!port_.IsOpen()) return;
  CloseAndReset(true);
  // The list that failed ended without a result line of its own; the line must not go on
  // saying how an earlier list went.
  events_.ResultLine(std::string(texts::kResultFailed), TLampColour::Red);
  events_.MessageBox(std::string(texts::kWrongConnection) + status);
}

void TConnectionSession::IdentificationFinished() {
  // The debugger refreshes its breakpoint displays here; the reads have reached the state model.
  PostState([] {
    TStateChanges changes;
    Mark(changes, TStateField::Breakpoints);
    return changes;
  }());
  if (debug_ != nullptr) debug_->BreakpointsRead();
}

void TConnectionSession::RefuseController(const std::string& message) {
  // The refusal is posted, so by the time it runs the user may have disconnected; nothing is shown
  // then.
  if (!port_.IsOpen()) return;
  events_.MessageBox(message);
  CloseAndReset();
}

// The answer dispatcher. Link worker thread.
void TConnectionSession::AnswerAccepted(const TAcceptedAnswer& answer) {
  // The identification compares the hardware word with the one before this answer; the state is
  // copied only for the answer that carries it.
  const bool hardware_answer =
      answer.Function == kReadInputRegisters && answer.Address == kHardwareRegister;
  // Must be taken before Apply, which overwrites Hardware with this answer's word.
  const std::uint32_t previous_hardware = hardware_answer ? state_.Snapshot().Hardware : 0;
  const TStateChanges changes = state_.Apply(answer);
  // The collector sees every answer, whether or not it changed the state.
  collector_.TakeAnswer(answer);
  if (answer.Function == kReadInputRegisters) CheckIdentification(answer, previous_hardware);
  if (changes.any()) PostState(changes);
  if (IsDebugAnswer(answer)) {
    // The lock is held across DebugAnswer, so SetDebugLink cannot return while a debugger call is
    // still running.
    std::lock_guard lock(debug_mutex_);
    if (debug_ != nullptr) debug_->DebugAnswer(answer);
  }
  if (answer_observer_) answer_observer_(answer);
}

// An outdated firmware or an unknown device ends the connection; a known device selects its
// model at once, so that the parameter reads that follow use that model's registers.
void TConnectionSession::CheckIdentification(const TAcceptedAnswer& answer,
                                             std::uint32_t previousHardware) {
  // The answer's value is taken as an unsigned 32-bit version or hardware word.
  const auto word = static_cast<std::uint32_t>(answer.Value);
  std::string refusal;
  if (answer.Address == kFirmwareRegister) {
    // Only major version 1 is checked: 1.9 is refused, while 1.10 and any 2.x are accepted.
    if (VersionMajor(word) == 1 && VersionMinor(word) < kRequiredMinor) {
      refusal = texts::kOutdatedFirmware;
    }
  } else if (answer.Address == kHardwareRegister && word != previousHardware) {
    if (const TDeviceDescription* model = FindModelByKey(word)) {
      // The model is selected here on the worker thread so that the next reads use its registers.
      // The drop-down index and the ModelSelected event follow on the UI thread through the posted
      // task.
      SelectModel(*model);
      const auto models = ModelList();
      const int index = static_cast<int>(model - models.data());
      relay_.PostTask([this, index] { SelectModelByIndex(index); });
    } else if (word != 0) {
      // The word is shown whole and split in two: for example, 0x00030007 gives 7 from the low 16
      // bits and 3 from the high 16 bits.
      refusal = std::string(texts::kUnknownDevice) + std::to_string(word) +
                std::string(texts::kUnknownDeviceId) + std::to_string(word & 0xFFFFU) +
                std::string(texts::kUnknownDeviceHw) + std::to_string(word >> 16);
    }
  }
  if (refusal.empty()) return;
  // The running list is aborted at once on this thread; the message box and the close run later on
  // the UI thread.
  modbus_.AbortRunning();
  relay_.PostTask([this, refusal] { RefuseController(refusal); });
}

void TConnectionSession::PostState(const TStateChanges& changes) {
  // The change set is copied into the task, so the caller's value may go out of scope.
  relay_.Post([changes](TLinkEvents& events) { events.ControllerStateChanged(changes); });
}

// ---- Texts of the state panel

std::string TConnectionSession::UserProgramErrorText() const {
  const TControllerState state = state_.Snapshot();
  // "code: 0x12" without its caption; nothing known yet gives an empty text, not an exception.
  std::string code = state.ErrorGroups[kUserProgramError].CodeText;
  // When the code text begins with the group caption, only the part after it is kept before the
  // error text is appended.
  if (code.starts_with(texts::kGroupErrorCode)) code.erase(0, texts::kGroupErrorCode.size());
  return code + ": " + ErrorText(kUserProgramErrors, state.UserProgramErrorCode);
}

std::string TConnectionSession::HighlightLineQuestion() const {
  return std::string(texts::kHighlightLine) +
         std::to_string(state_.Snapshot().UserProgramErrorLine) +
         std::string(texts::kHighlightLineTail);
}

bool TConnectionSession::FirmwareSupportsReading() const {
  const std::uint32_t firmware = state_.Snapshot().Firmware;
  // For example, 1.8 and 1.12 can read programs, 1.7 cannot, and 2.0 can.
  return VersionMajor(firmware) > 1 ||
         (VersionMajor(firmware) == 1 && VersionMinor(firmware) >= kReadingMinor);
}

}  // namespace quarn::link
