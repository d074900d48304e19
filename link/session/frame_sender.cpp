#include "link/session/frame_sender.h"

#include <string_view>

#include "link/modbus/hex_text.h"
#include "link/modbus/modbus_framing.h"
#include "link/modbus/modbus_texts.h"
#include "link/session/link_texts.h"

namespace quarn::link {
namespace {

using Clock = std::chrono::steady_clock;

// A frame shorter than this cannot hold a request.
constexpr std::size_t kMinFrameLength = 11;
// How long input that the port still holds may take to reach the worker before a write.
constexpr std::chrono::milliseconds kDrainLimit{20};

std::string FrameText(const TStrToPort& frame) { return {frame.begin(), frame.end()}; }

std::string_view AsText(const TStrToPort& frame) {
  return {reinterpret_cast<const char*>(frame.data()), frame.size()};
}

}  // namespace

TFrameSender::TFrameSender(TSerialPort& port, TReceiveQueue& queue, TModbusExchange& exchange,
                           TSenderHooks hooks)
    : port_(port), queue_(queue), exchange_(exchange), hooks_(std::move(hooks)) {
  ledger_.Forget();
}

void TFrameSender::Reset() {
  ledger_.Forget();
  queue_.Clear();
  exchange_.ClearReceiveBuffer();
  // A dropped chunk was never examined, so the port still waits for the permission that would
  // have followed; without it the next line drain would wait for input the port holds back.
  port_.GrantReadPermission();
}

void TFrameSender::Status(const std::string& text) const {
  if (hooks_.Status) hooks_.Status(text);
}

void TFrameSender::Log(TTransferLogCode code, const std::string& text) const {
  if (hooks_.Log) hooks_.Log(code, text);
}

bool TFrameSender::Stopping() const { return hooks_.Stop && hooks_.Stop(); }

TSendResult TFrameSender::Send(const TStrToPort& frame, bool isPoll, const TSenderTimes& times) {
  TSendResult result;
  if (Stopping()) {
    result.Status = TSendStatus::Stopped;
    return result;
  }
  if (!port_.IsOpen()) return result;
  Status(std::string(texts::kSending));
  if (frame.size() < kMinFrameLength) {
    Status(std::string(texts::kWrongDataForTransfer));
    return result;
  }
  // Leftovers are examined against the previous frame's expectation, before it is replaced.
  bool line_fault = !SettleLine();
  if (!exchange_.PrepareExpectation(frame)) {
    Status(std::string(texts::kWrongModbusCommand));
    return result;
  }
  const std::string prefix = isPoll ? std::string(texts::kGetStatePrefix) : std::string();
  if (!line_fault) {
    const TWait aligned = Align(frame, prefix, times);
    if (aligned == TWait::Stopped) {
      result.Status = TSendStatus::Stopped;
      return result;
    }
    if (aligned == TWait::TimedOut) {
      Status(std::string(texts::kCommunicationFailed));
      result.Status = TSendStatus::GaveUp;
      return result;
    }
    // The reads that brought the line into step had expectations of their own.
    if (aligned == TWait::Aligned) exchange_.PrepareExpectation(frame);
  }
  const std::optional<TAnswerShape> shape = RequestShapeOf(frame);
  for (int attempt = 0;; ++attempt) {
    result.Attempts = attempt;
    if (attempt == times.Attempts) {
      Status(std::string(texts::kCommunicationFailed));
      result.Status = TSendStatus::GaveUp;
      break;
    }
    TCheckOutcome outcome;
    TWait wait = TWait::TimedOut;
    if (attempt > 0) {
      Status(std::string(texts::kAttempt) + std::to_string(attempt + 1) +
             std::string(texts::kAttemptTail));
      // What arrived since the last wait answers this same request: it needs no new attempt.
      wait = AwaitAnswer(Clock::now(), outcome);
      line_fault = line_fault || (port_.LineErrors().Errors & kLineHangUp) != 0;
    }
    if (wait == TWait::TimedOut && Stopping()) wait = TWait::Stopped;
    if (wait == TWait::TimedOut) {
      port_.GrantReadPermission();
      // A line that went away refuses the write; the modem lines themselves are not consulted,
      // since an RS-485 adapter reports CTS or DSR active in normal work.
      if (line_fault || !WriteFrame(frame, prefix)) {
        Status(std::string(texts::kErrorSendingCommand));
        if (!queue_.SleepUntil(Clock::now() + times.RetryDelay, hooks_.Stop)) {
          result.Status = TSendStatus::Stopped;
          break;
        }
        continue;
      }
      ledger_.Written(shape);
      wait = AwaitAnswer(Clock::now() + times.AnswerWait, outcome);
    }
    if (wait == TWait::Answered || wait == TWait::Refused) {
      result.Status = wait == TWait::Answered ? TSendStatus::Accepted : TSendStatus::Refused;
      result.Outcome = std::move(outcome);
      result.Attempts = attempt + 1;
      break;
    }
    if (wait == TWait::Stopped) {
      result.Status = TSendStatus::Stopped;
      break;
    }
    Status(std::string(texts::kNoAnswer));
    Log(TTransferLogCode::Error, std::string(texts::kNoAnswer));
    Status(std::string(texts::kNoAnswerToCommand));
  }
  return result;
}

bool TFrameSender::WriteFrame(const TStrToPort& frame, const std::string& prefix) {
  if (!port_.Write(frame)) return false;
  Log(TTransferLogCode::Send, prefix + FrameText(frame));
  return true;
}

// Brings the line into step for `frame`: while an owed answer could be taken for its answer,
// sends reads chosen for the purpose and examines what arrives, at most as many times and as
// long as a frame's attempts. Answered: nothing was owed; Aligned: it is in step now;
// TimedOut: the line stayed out of step.
TFrameSender::TWait TFrameSender::Align(const TStrToPort& frame, const std::string& prefix,
                                        const TSenderTimes& times) {
  const auto device = HexAt(AsText(frame), 2, 2);
  const auto function = HexAt(AsText(frame), 4, 2);
  if (!device || !function) return TWait::TimedOut;
  const auto id = static_cast<std::uint8_t>(*device);
  const auto fn = static_cast<std::uint8_t>(*function);
  if (!ledger_.Blocks(id, fn)) return TWait::Answered;
  for (int sent = 0; ledger_.Blocks(id, fn); ++sent) {
    if (sent == times.Attempts) return TWait::TimedOut;
    if (sent > 0) {
      Status(std::string(texts::kAttempt) + std::to_string(sent + 1) +
             std::string(texts::kAttemptTail));
    }
    if (const std::optional<TRWmbrReg> read = ChooseSyncRead(ledger_, id, fn)) {
      const TStrToPort sync = FrameAscii(BuildRequestPdu(*read, id));
      exchange_.PrepareExpectation(sync);
      port_.GrantReadPermission();
      if (WriteFrame(sync, prefix)) ledger_.Written(RequestShapeOf(sync));
    }
    const auto deadline = Clock::now() + times.AnswerWait;
    while (ledger_.Blocks(id, fn)) {
      const std::optional<TBytesArray> chunk = queue_.Take(deadline, hooks_.Stop);
      if (!chunk) break;
      Examine(*chunk);
    }
    if (Stopping()) return TWait::Stopped;
    if (ledger_.Blocks(id, fn)) {
      Status(std::string(texts::kNoAnswer));
      Log(TTransferLogCode::Error, std::string(texts::kNoAnswer));
      Status(std::string(texts::kNoAnswerToCommand));
    }
  }
  return TWait::Aligned;
}

// Waits for the answer line of the frame just written; lines that fail the check (an answer
// owed to another frame, a damaged one) are examined and waited past.
TFrameSender::TWait TFrameSender::AwaitAnswer(Clock::time_point deadline, TCheckOutcome& outcome) {
  for (;;) {
    std::optional<TBytesArray> chunk = queue_.Take(deadline, hooks_.Stop);
    if (!chunk) return Stopping() ? TWait::Stopped : TWait::TimedOut;
    TCheckOutcome examined = Examine(*chunk);
    if (examined.AnswerAccepted || examined.Status == TAnswerStatus::Refused) {
      const bool refused = examined.Status == TAnswerStatus::Refused;
      outcome = std::move(examined);
      return refused ? TWait::Refused : TWait::Answered;
    }
  }
}

TCheckOutcome TFrameSender::Examine(const TBytesArray& chunk) {
  exchange_.Record().CommandBusy = hooks_.CommandBusy && hooks_.CommandBusy();
  TCheckOutcome outcome = exchange_.CheckResponse(chunk);
  port_.GrantReadPermission();
  if (outcome.Shape) ledger_.Arrived(*outcome.Shape);
  return outcome;
}

// Clears the line before a frame: whatever arrived, including input the port still holds, is
// examined (so the transfer log shows it and the ledger settles what it answers) and dropped.
// Answers false when the line is gone.
bool TFrameSender::SettleLine() {
  while (std::optional<TBytesArray> chunk = queue_.TakeReady()) Examine(*chunk);
  const auto drain_limit = Clock::now() + kDrainLimit;
  TLineStatus line = port_.LineErrors();
  while (line.QueuedBytes > 0 && Clock::now() < drain_limit) {
    std::optional<TBytesArray> chunk = queue_.Take(drain_limit, hooks_.Stop);
    if (!chunk && Stopping()) break;  // Take no longer waits: do not spin on the line status
    if (chunk) Examine(*chunk);
    line = port_.LineErrors();
  }
  exchange_.ClearReceiveBuffer();
  return (line.Errors & kLineHangUp) == 0;
}

}  // namespace quarn::link
