// The sender: puts one frame on the line and gets its answer, with the attempts the link allows.
//
// Each frame first has whatever arrived meanwhile examined (the transfer log shows it), gives
// the port read permission, writes the frame and then examines the received chunks as they
// arrive until the answer check accepts one or the answer wait is over. A late answer of an
// earlier attempt of the same frame answers the same request and is taken like any other.
// When every attempt went unanswered the sender gives up and reports the link as failed; a
// refusal (an exception answer) ends the frame at once.
//
// Late answers. Reads carry no address, so an answer that comes after its frame's wait ran out
// would pass the check of a later read of the same shape. The sender keeps a ledger of the
// answers the line still owes (link/session/answer_ledger.h) and never writes a frame while an
// owed answer could be taken for its answer or its refusal: it first brings the line into
// step with reads sent for that purpose, discarding what arrives, until the ledger lets the
// frame go or those reads have had the attempts and waits of a frame. A connection starts with
// one such read, since what an earlier connection left on the line is unknown. Without faults
// on the line nothing is owed and no time is spent on this.
//
// Used by the link worker thread only.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "link/modbus/byte_arrays.h"
#include "link/modbus/modbus_exchange.h"
#include "link/port/serial_port.h"
#include "link/session/answer_ledger.h"
#include "link/session/receive_queue.h"

namespace quarn::link {

struct TSenderTimes {
  std::chrono::milliseconds AnswerWait{180};  // per attempt
  std::chrono::milliseconds RetryDelay{80};   // after a frame that could not be written
  int Attempts = 3;
};

// What the sender reports while it works; every hook is called on the worker thread.
struct TSenderHooks {
  std::function<void(const std::string&)> Status;  // the sender's status text
  std::function<void(TTransferLogCode, const std::string&)> Log;
  std::function<bool()> Stop;         // the frame is to be abandoned (closing, cancelled)
  std::function<bool()> CommandBusy;  // a command list holds the link (log prefix of answers)
};

enum class TSendStatus {
  Accepted,  // an answer passed the check: see Outcome and the exchange record
  Refused,   // the controller answered with an exception: Outcome.ExceptionCode
  GaveUp,    // every attempt went unanswered or unwritten, or the line stayed out of step
  NotSent,   // the frame was refused before any attempt (port closed, malformed frame)
  Stopped,   // abandoned on a stop request
};

struct TSendResult {
  TSendStatus Status = TSendStatus::NotSent;
  TCheckOutcome Outcome;
  int Attempts = 0;  // attempts written or tried
};

class TFrameSender {
 public:
  TFrameSender(TSerialPort& port, TReceiveQueue& queue, TModbusExchange& exchange,
               TSenderHooks hooks);

  // Sends `frame` (a state poll's frames are logged with the "Get state - " prefix).
  TSendResult Send(const TStrToPort& frame, bool isPoll, const TSenderTimes& times);

  // A new connection: nothing queued counts, and what the line owes is unknown.
  void Reset();

  const TAnswerLedger& Ledger() const { return ledger_; }

 private:
  enum class TWait { Answered, Refused, Aligned, TimedOut, Stopped };

  bool SettleLine();
  TWait Align(const TStrToPort& frame, const std::string& prefix, const TSenderTimes& times);
  bool WriteFrame(const TStrToPort& frame, const std::string& prefix);
  TWait AwaitAnswer(std::chrono::steady_clock::time_point deadline, TCheckOutcome& outcome);
  // Examines one chunk and settles what it completed in the ledger.
  TCheckOutcome Examine(const TBytesArray& chunk);
  void Status(const std::string& text) const;
  void Log(TTransferLogCode code, const std::string& text) const;
  bool Stopping() const;

  TSerialPort& port_;
  TReceiveQueue& queue_;
  TModbusExchange& exchange_;
  const TSenderHooks hooks_;
  TAnswerLedger ledger_;
};

}  // namespace quarn::link
