#include "monitor/debugger_source.h"

#include <utility>

namespace quarn::monitor {
namespace {

debugger::TOperandRef RefOf(const TOperandKey& key) {
  return {key.Letter, key.Index, key.Is32Bit};
}

}  // namespace

TDebuggerMonitorSource::TDebuggerMonitorSource(link::TConnectionSession& session,
                                               debugger::TDebug& debug, link::TDispatcher& ui,
                                               const debugger::TOperandReader::TTimings& timings)
    : session_(session), debug_(debug), ui_(ui), timings_(timings) {}

TDebuggerMonitorSource::~TDebuggerMonitorSource() { Watch({}, {}); }

void TDebuggerMonitorSource::Watch(std::vector<TOperandKey> operands, std::function<void()> read) {
  if (token_) *token_ = false;
  reader_.reset();  // joins: no round of the old list is posted after this
  token_.reset();
  // While the reader runs it reads the status poll's registers too.
  session_.SetStatePollTaken(!operands.empty());
  if (operands.empty()) return;
  std::vector<debugger::TOperandRef> refs;
  refs.reserve(operands.size());
  for (const TOperandKey& key : operands) refs.push_back(RefOf(key));
  token_ = std::make_shared<bool>(true);
  std::weak_ptr<bool> token = token_;
  auto round = [this, token, read = std::move(read)] {
    ui_.Post([token, read] {
      if (const auto alive = token.lock(); alive && *alive && read) read();
    });
  };
  reader_ = std::make_unique<debugger::TOperandReader>(
      session_, debug_.Model(), std::move(refs), session_.DeviceId(), std::move(round), timings_);
}

std::map<TOperandKey, TOperandValue> TDebuggerMonitorSource::Values() const {
  // The window's ID field may have changed since the reader started.
  if (reader_) reader_->SetDeviceId(session_.DeviceId());
  std::map<TOperandKey, TOperandValue> values;
  for (const auto& [ref, operand] : debug_.Model().Polled()) {
    values.emplace(TOperandKey{ref.Letter, ref.Index, ref.Is32Bit},
                   TOperandValue{static_cast<std::int32_t>(operand.Value), operand.Signal});
  }
  return values;
}

std::optional<int> TDebuggerMonitorSource::SuspendedAt() const {
  const debugger::TSessionState session = debug_.Session();
  if (!session.Debugging || !session.Suspended) return std::nullopt;
  return session.CurrentIndex;
}

bool TDebuggerMonitorSource::Debugging() const { return debug_.Session().Debugging; }

std::vector<int> TDebuggerMonitorSource::Breakpoints() const {
  std::vector<int> lines;
  for (int i = 0; i < debug_.BreakPointCount(); ++i) {
    const debugger::TBreakPoint entry = debug_.GetBreakPoint(i);
    if (entry.Active) lines.push_back(entry.Line);
  }
  return lines;
}

// A rung holds at most one of the controller's breakpoints: a click clears it, or sets one in
// the first free slot.
bool TDebuggerMonitorSource::ToggleBreakpoint(int line, int first, int last) {
  int free = 0;
  for (int i = 0; i < debug_.BreakPointCount(); ++i) {
    const debugger::TBreakPoint entry = debug_.GetBreakPoint(i);
    if (entry.Active && entry.Line >= first && entry.Line <= last) {
      return debug_.SetBreakPoint(i + 1, entry.Line, false);
    }
    if (!entry.Active && free == 0) free = i + 1;
  }
  return free != 0 && debug_.SetBreakPoint(free, line, true);
}

}  // namespace quarn::monitor
