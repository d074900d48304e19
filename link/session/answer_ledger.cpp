#include "link/session/answer_ledger.h"

#include <algorithm>

#include "link/session/request_lists.h"

namespace quarn::link {
namespace {

// Reads of registers every model has and the identification reads anyway. The first reads the
// three version pairs at once, a shape no request list uses, so that after a connection starts
// its answer cannot be one that an earlier connection's request still owed.
constexpr TSyncRead kSyncReads[] = {
    {4, 0x8001, 6},  // hardware, firmware and boot-loader versions
    {2, 0xF001, 1},  // run/stop
    {3, 0x5000, 2},  // maximum speed
    {1, 0xF001, 1},  // main program protection
};

TAnswerShape ShapeOf(const TSyncRead& read, std::uint8_t deviceId) {
  return {deviceId, read.Function, false, ExpectedByteCount(read.Function, read.Count)};
}

}  // namespace

void TAnswerLedger::Forget() {
  entries_.clear();
  entries_.push_back({{}, true});
}

void TAnswerLedger::Written(const std::optional<TAnswerShape>& request) {
  if (entries_.size() >= kLimit || !request) {
    Forget();
    if (!request) return;
  }
  entries_.push_back({*request, false});
}

void TAnswerLedger::Arrived(const TAnswerShape& answer) {
  const auto match = std::find_if(entries_.begin(), entries_.end(), [&](const TEntry& entry) {
    return !entry.Unknown && CouldAnswer(answer, entry.Shape);
  });
  if (match == entries_.end()) return;
  // Another slave's frames are answered in their own order; the unknown past goes either way.
  const auto settled = std::remove_if(entries_.begin(), match, [&](const TEntry& entry) {
    return entry.Unknown || entry.Shape.DeviceId == answer.DeviceId;
  });
  entries_.erase(entries_.erase(settled, match));
}

bool TAnswerLedger::Blocks(std::uint8_t deviceId, std::uint8_t function) const {
  return PastUnknown() || OwesFunction(deviceId, function);
}

bool TAnswerLedger::Owes(const TAnswerShape& request) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const TEntry& entry) { return !entry.Unknown && entry.Shape == request; });
}

bool TAnswerLedger::OwesFunction(std::uint8_t deviceId, std::uint8_t function) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const TEntry& entry) {
    return !entry.Unknown && entry.Shape.DeviceId == deviceId && entry.Shape.Function == function;
  });
}

bool TAnswerLedger::PastUnknown() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const TEntry& entry) { return entry.Unknown; });
}

std::optional<TRWmbrReg> ChooseSyncRead(const TAnswerLedger& ledger, std::uint8_t deviceId,
                                        std::uint8_t function) {
  // Lower is better: at a connection's start the read no list uses; then an answer that only
  // this read can give, refusal included, in a function that leaves the request free once the
  // read is settled; then less. A read whose very answer is owed already is no use.
  const auto rank = [&](const TSyncRead& read) {
    if (ledger.Owes(ShapeOf(read, deviceId))) return 4;
    if (ledger.PastUnknown() && &read == &kSyncReads[0]) return 0;
    if (read.Function == function) return 3;
    return ledger.OwesFunction(deviceId, read.Function) ? 2 : 1;
  };
  const TSyncRead* best = nullptr;
  for (const TSyncRead& read : kSyncReads) {
    if (rank(read) < 4 && (best == nullptr || rank(read) < rank(*best))) best = &read;
  }
  if (best == nullptr) return std::nullopt;
  return PlainRequest(best->Function, best->Address, best->Count);
}

}  // namespace quarn::link
