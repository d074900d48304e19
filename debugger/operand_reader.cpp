/*
 * Runs TOperandReader's polling thread. The constructor registers the operands with the model and
 * starts Run, which loops until TPollJobs is asked to stop. Each round sends the operands' read
 * registers as state-poll lists, marks the matching model targets valid, then reads the additional
 * state requests. An obstacle pauses and starts the round again from its first operand.
 */
#include "debugger/operand_reader.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "debugger/debug_operands.h"
#include "debugger/debugger_texts.h"

namespace quarn::debugger {
namespace {

using Clock = std::chrono::steady_clock;

// With 25 operands a round sends lists for operands 0–9, 10–19 and 20–24. Each list holds the
// registers of every operand in it that yields a read list.
constexpr std::size_t kOperandsPerList = 10;

}  // namespace

TOperandReader::TOperandReader(link::TConnectionSession& session, TDebugModel& model,
                               std::vector<TOperandRef> operands, std::uint8_t deviceId,
                               std::function<void()> round, const TTimings& timings)
    : session_(session),
      modbus_(session.Modbus()),
      model_(model),
      operands_(std::move(operands)),
      round_(std::move(round)),
      timings_(timings),
      device_id_(deviceId),
      jobs_(session.Modbus(), timings.AnswerTime) {
  model_.SetPolled(operands_);
  // Started last, once every member is initialised, since Run uses them at once.
  thread_ = std::thread(&TOperandReader::Run, this);
}

TOperandReader::~TOperandReader() {
  // The stop comes first: the loop ends only once Stopping() is true, so the join would wait for
  // it.
  jobs_.RequestStop();
  if (thread_.joinable()) thread_.join();
}

void TOperandReader::Run() {
  while (!jobs_.Stopping()) {
    if (!session_.Connected()) {
      jobs_.Pause(timings_.AnswerTime);
      continue;
    }
    const Clock::time_point begin = Clock::now();
    // A round cut short is neither counted nor reported to the hook.
    if (!Round()) continue;
    last_round_ns_ =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin).count();
    ++rounds_;
    if (round_) round_();
    // A RoundPause of zero, the default, starts the next round at once.
    if (timings_.RoundPause.count() > 0) jobs_.Pause(timings_.RoundPause);
  }
}

// Several operands go to one list: fewer lists, fewer waits for the link to fall idle between
// them. A command still goes first, since it ends a running poll at its next request, and each
// operand's error flag is its own.
bool TOperandReader::Round() {
  for (std::size_t first = 0; first < operands_.size(); first += kOperandsPerList) {
    if (jobs_.Stopping()) return false;
    if (modbus_.CommandBusy()) {
      jobs_.PauseForLink();
      return false;
    }
    link::TRegistersArray list;
    std::vector<TReadTarget> targets;
    const std::size_t last = std::min(operands_.size(), first + kOperandsPerList);
    for (std::size_t i = first; i < last; ++i) {
      const TOperandRef& ref = operands_[i];
      if (!IsWatchable(ref.Letter)) continue;
      TDebugOperand operand;
      operand.OperandLetter = ref.Letter;
      operand.OperandIndex = ref.Index;
      operand.Is32Bit = ref.Is32Bit;
      TReadTarget target;
      target.Kind = TReadTarget::TKind::Polled;
      target.Letter = ref.Letter;
      target.Index = ref.Index;
      target.Is32Bit = ref.Is32Bit;
      // A kind the model's registers cannot read is left out.
      if (auto one = OperandReadList(operand, ref.Is32Bit, target)) {
        list.insert(list.end(), std::make_move_iterator(one->begin()),
                    std::make_move_iterator(one->end()));
        targets.push_back(target);
      }
    }
    // A chunk in which no operand gave a read list sends nothing and is not a failure.
    if (list.empty()) continue;
    const TPollJobs::TEnd end = jobs_.Run(device_id_, list, texts::kDescPolledOperands);
    if (end != TPollJobs::TEnd::Done) {
      jobs_.PauseAfter(end);
      return false;
    }
    // Marked only after the whole list reached its end, and only for the operands that gave a read
    // list.
    for (const TReadTarget& target : targets) model_.MarkValid(target);
  }
  return ReadState();
}

bool TOperandReader::ReadState() {
  const link::TRegistersArray state = AdditionalRequests();
  // With no extra requests the round still counts as complete.
  if (state.empty()) return true;
  const TPollJobs::TEnd end = jobs_.Run(device_id_, state, texts::kDescPolledState);
  if (end == TPollJobs::TEnd::Done) return true;
  jobs_.PauseAfter(end);
  return false;
}

}  // namespace quarn::debugger
