// The ledger of owed answers: which requests it holds back, how answers settle it, and the reads
// chosen to bring the line back into step.
#include "link/session/answer_ledger.h"

#include <gtest/gtest.h>

namespace quarn::link {
namespace {

constexpr TAnswerShape Read(std::uint8_t function, std::uint16_t bytes, std::uint8_t id = 1) {
  return {id, function, false, bytes};
}
constexpr TAnswerShape Write(std::uint8_t function, std::uint16_t address) {
  return {1, function, false, address};
}
constexpr TAnswerShape Refusal(std::uint8_t function) { return {1, function, true, 0}; }

TAnswerLedger Owing(std::initializer_list<TAnswerShape> written) {
  TAnswerLedger ledger;
  for (const TAnswerShape& shape : written) ledger.Written(shape);
  return ledger;
}

TEST(AnswerLedgerTest, AnswersSettleTheEarliestFrameTheyCouldAnswerAndAllBeforeIt) {
  struct Case {
    const char* title;
    std::initializer_list<TAnswerShape> written;
    std::initializer_list<TAnswerShape> arrived;
    std::size_t left;
  };
  const Case cases[] = {
      {"its own answer", {Read(3, 4)}, {Read(3, 4)}, 0},
      {"of two alike, the earlier one", {Read(3, 4), Read(3, 4)}, {Read(3, 4)}, 1},
      {"a later frame's answer settles the earlier", {Read(3, 4), Read(2, 1)}, {Read(2, 1)}, 0},
      {"an earlier frame's answer leaves the later", {Read(3, 4), Read(2, 1)}, {Read(3, 4)}, 1},
      {"another size answers nothing", {Read(3, 4)}, {Read(3, 2)}, 1},
      {"a write by its address", {Write(6, 0x5004), Write(6, 0x5005)}, {Write(6, 0x5005)}, 0},
      {"a refusal by its function", {Read(3, 4), Write(6, 0x5004)}, {Refusal(6)}, 0},
      {"another slave's frames keep their own order",
       {Read(3, 4, 2), Read(3, 4, 1)},
       {Read(3, 4, 1)},
       1},
      {"nothing owed", {}, {Read(3, 4)}, 0},
  };
  for (const Case& c : cases) {
    TAnswerLedger ledger = Owing(c.written);
    for (const TAnswerShape& answer : c.arrived) ledger.Arrived(answer);
    EXPECT_EQ(ledger.Size(), c.left) << c.title;
  }
}

TEST(AnswerLedgerTest, ARequestWaitsWhileAnOwedAnswerCouldPassForItsAnswerOrRefusal) {
  TAnswerLedger ledger = Owing({Read(3, 4), Write(5, 0xF000)});
  EXPECT_TRUE(ledger.Blocks(1, 3));  // also a read of another size: its refusal would look alike
  EXPECT_TRUE(ledger.Blocks(1, 5));
  EXPECT_FALSE(ledger.Blocks(1, 4));
  EXPECT_FALSE(ledger.Blocks(1, 6));
  EXPECT_FALSE(ledger.Blocks(2, 3));  // another device's answers carry its address
  ledger.Arrived(Write(5, 0xF000));
  EXPECT_FALSE(ledger.Blocks(1, 3));
}

TEST(AnswerLedgerTest, TheUnknownPastBlocksEverythingUntilAnAnswerComesAfterIt) {
  TAnswerLedger ledger;
  ledger.Forget();
  EXPECT_TRUE(ledger.Blocks(1, 3));
  EXPECT_TRUE(ledger.Blocks(7, 16));
  ledger.Arrived(Read(4, 12));  // nothing of ours asked for it: an earlier connection's answer
  EXPECT_TRUE(ledger.PastUnknown());
  ledger.Written(Read(4, 12));
  ledger.Arrived(Read(4, 12));
  EXPECT_FALSE(ledger.PastUnknown());
  EXPECT_EQ(ledger.Size(), 0U);

  // A frame whose answer nobody can foretell, and more frames than the ledger keeps, leave the
  // past unknown again.
  ledger.Written(std::nullopt);
  EXPECT_TRUE(ledger.PastUnknown());
  TAnswerLedger full;
  for (std::size_t i = 0; i <= TAnswerLedger::kLimit; ++i) full.Written(Read(3, 2));
  EXPECT_TRUE(full.PastUnknown());
  EXPECT_LE(full.Size(), TAnswerLedger::kLimit);
}

TEST(AnswerLedgerTest, SyncReadsAreChosenSoThatTheirAnswersTellThemApart) {
  const auto chosen = [](const TAnswerLedger& ledger, std::uint8_t function) {
    const std::optional<TRWmbrReg> read = ChooseSyncRead(ledger, 1, function);
    return read ? std::make_pair(int{read->Function}, int{read->Count}) : std::make_pair(0, 0);
  };
  TAnswerLedger start;
  start.Forget();
  // At a connection's start: the read of the three version pairs, a shape no list asks for.
  EXPECT_EQ(chosen(start, 3), std::make_pair(4, 6));
  EXPECT_EQ(chosen(start, 4), std::make_pair(4, 6));
  // Later: a function other than the request's, and none still owed.
  EXPECT_EQ(chosen(Owing({Read(3, 4)}), 3), std::make_pair(4, 6));
  EXPECT_EQ(chosen(Owing({Read(4, 4)}), 4), std::make_pair(2, 1));
  EXPECT_EQ(chosen(Owing({Read(4, 4), Read(2, 1)}), 4), std::make_pair(3, 2));
  EXPECT_EQ(chosen(Owing({Read(4, 4), Read(2, 1), Read(3, 4)}), 4), std::make_pair(1, 1));
  // Only reads whose very answers are owed already: nothing to send, the link only waits.
  EXPECT_EQ(chosen(Owing({Read(4, 12), Read(2, 1), Read(3, 4), Read(1, 1)}), 4),
            std::make_pair(0, 0));
}

}  // namespace
}  // namespace quarn::link
