// Which answers the line still owes, so that none of them can be taken for the answer of a later
// request; and the reads that bring the line back into step when one could.
//
// A Modbus slave answers one request at a time, in the order the requests came: once the answer
// to a frame has arrived, every frame sent before it has been answered or never will be. The
// ledger keeps one entry per frame written whose answer has not been seen, and settles each
// well-formed answer line against the earliest entry that line could answer, dropping that
// entry and the entries before it. Taking the earliest candidate errs on the safe side: the
// ledger may keep an entry that is in truth settled, never drop one that is still owed.
// Damaged lines settle nothing.
//
// The line's past before a connection is unknown: Forget() puts a marker first that no answer
// settles and that blocks every request, until an answer to a frame written after it arrives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "link/modbus/answer_shape.h"
#include "link/modbus/register_request.h"

namespace quarn::link {

class TAnswerLedger {
 public:
  // More entries than this say only that much is owed: they become the unknown-past marker.
  static constexpr std::size_t kLimit = 64;

  // A new connection: whatever the line carried before is unknown.
  void Forget();
  // A frame that asks for an answer of this shape was written; nullopt for a frame whose
  // answer nobody could foretell (it blocks everything until it is settled).
  void Written(const std::optional<TAnswerShape>& request);
  // A well-formed answer line arrived.
  void Arrived(const TAnswerShape& answer);

  // Whether an owed answer could be taken for the answer, or the refusal, of a request of
  // `function` to `deviceId`: the link must bring the line into step before sending it.
  bool Blocks(std::uint8_t deviceId, std::uint8_t function) const;
  bool Owes(const TAnswerShape& request) const;  // an entry of exactly this shape
  bool OwesFunction(std::uint8_t deviceId, std::uint8_t function) const;
  bool PastUnknown() const;
  std::size_t Size() const { return entries_.size(); }

 private:
  struct TEntry {
    TAnswerShape Shape;
    bool Unknown = false;
  };
  std::deque<TEntry> entries_;
};

// A read every controller answers, sent only to bring the line into step.
struct TSyncRead {
  std::uint8_t Function;
  std::uint16_t Address;
  std::uint16_t Count;
};

// The read to send before a request of `function` to `deviceId` while the ledger blocks it;
// nullopt when every candidate's answer could itself be mistaken (then the link only waits).
// The choice only decides how soon the line is in step, never whether an answer is taken
// for the wrong request: that the ledger's blocking rule ensures.
std::optional<TRWmbrReg> ChooseSyncRead(const TAnswerLedger& ledger, std::uint8_t deviceId,
                                        std::uint8_t function);

}  // namespace quarn::link
