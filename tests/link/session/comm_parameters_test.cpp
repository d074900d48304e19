// The rules of the "Communication parameters" dialog: what it reads, what it writes, and how
// the controller's answers set its choices.
#include "link/session/comm_parameters.h"

#include <gtest/gtest.h>

#include <ostream>

#include "link/device/current_description.h"
#include "link/device/device_models.h"
#include "link/session/link_texts.h"

namespace quarn::link {
namespace {

// Records what the dialog asks of the link.
class RecordingCommLink final : public TCommParametersLink {
 public:
  // Only the connected flag decides whether the dialog treats a controller as attached; the tests
  // set it to false to reach the "No connection" path.
  bool Connected() const override { return connected; }
  // Every batch is kept in the order it was sent and reported as sent, so a test can check each
  // batch it expects.
  bool SendReads(const TDC_Records_Array& records) override {
    reads.push_back(records);
    return true;
  }
  bool SendWrites(const TDC_Records_Array& records) override {
    writes.push_back(records);
    return true;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  // Starts as connected, so a fixture test sends without any setup and only the offline cases turn
  // it off.
  bool connected = true;
  std::vector<TDC_Records_Array> reads;
  std::vector<TDC_Records_Array> writes;
  std::vector<std::string> messages;
};

class CommParametersTest : public ::testing::Test {
 protected:
  // Each test starts with the third entry of the model list selected. The assertion stops the test
  // if that model cannot be selected. TearDown selects it again, so a test that clears the current
  // description does not leave the next test without one.
  void SetUp() override { ASSERT_TRUE(SelectModel(ModelList()[2])); }
  void TearDown() override { SelectModel(ModelList()[2]); }

  TCommParameters dialog_;
  RecordingCommLink link_;
};

// A comparable copy of one sent record. The defaulted == lets EXPECT_EQ compare whole vectors, and
// << prints a failing record, for example "SET_ID f16 @33027 x1 = 1", since 0x8103 prints in
// decimal as 33027.
struct Written {
  std::string Name;
  std::uint8_t Function;
  std::uint16_t Address;
  std::uint32_t Count;
  std::int32_t Value;
  friend bool operator==(const Written&, const Written&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Written& w) {
    return out << w.Name << " f" << int{w.Function} << " @" << w.Address << " x" << w.Count << " = "
               << w.Value;
  }
};

// The records sent; reads carry no value.
std::vector<Written> Sent(const TDC_Records_Array& records, bool reads = false) {
  std::vector<Written> sent;
  for (const TDC_Record& r : records) {
    // With reads true, the value is zeroed, so the expected read lists hold 0 whatever the record
    // itself carries.
    sent.push_back({r.Name, r.Function, r.Address, r.Count, reads ? 0 : r.Value});
  }
  return sent;
}

// Only the function, address, value and expected count are set. The count defaults to 1, and
// baud-rate answers pass 2 because the rate spans two registers from 0x8100.
TAcceptedAnswer Answer(std::uint8_t function, std::uint16_t address, std::int32_t value,
                       std::uint8_t count = 1) {
  TAcceptedAnswer answer;
  answer.Function = function;
  answer.Address = address;
  answer.Value = value;
  answer.ExpectedCount = count;
  return answer;
}

TEST_F(CommParametersTest, ReadsTheFourSettingsOnlyWithAConnection) {
  link_.connected = false;
  // Opened and ReadSettings differ offline: opening fails silently, while an explicit read shows
  // the message.
  EXPECT_FALSE(dialog_.Opened(link_));  // opening without a controller reads nothing, quietly
  EXPECT_TRUE(link_.messages.empty());
  EXPECT_FALSE(dialog_.ReadSettings(link_));
  EXPECT_EQ(link_.messages, std::vector<std::string>{"No connection"});
  EXPECT_TRUE(link_.reads.empty());

  link_.connected = true;
  EXPECT_TRUE(dialog_.Opened(link_));
  EXPECT_TRUE(dialog_.ReadSettings(link_));
  // Opened and ReadSettings leave two batches between them, and the explicit read is the second
  // one. Protocol and baud rate share address 0x8100 and are told apart only by the function: 1
  // for the protocol bit, 3 for the rate.
  ASSERT_EQ(link_.reads.size(), 2U);
  const std::vector<Written> expected = {{"GET_ASCII_RTU", 1, 0x8100, 1, 0},
                                         {"GET_BAUDRATE", 3, 0x8100, 2, 0},
                                         {"GET_PARITY", 3, 0x8102, 1, 0},
                                         {"GET_ID", 3, 0x8103, 1, 0}};
  EXPECT_EQ(Sent(link_.reads[1], true), expected);
}

TEST_F(CommParametersTest, ApplyWritesTheChoices) {
  struct Case {
    TCommProtocol protocol;
    TCommParity parity;
    int baudIndex;
    int id;
    std::vector<Written> written;
  };
  // Baud indexes 0, 11 and 13 write 110, 115200 and 256000. The protocol goes out with function 5
  // (ASCII as 0, RTU as 1). Parity is written as 0 for NONE/2 STOP, 1 for odd and 2 for even.
  const Case cases[] = {
      {TCommProtocol::Ascii,
       TCommParity::EvenOneStop,
       11,
       1,
       {{"SET_ASCII", 5, 0x8100, 1, 0},
        {"SET_BAUDRATE", 16, 0x8100, 2, 115200},
        {"SET_PARITY", 16, 0x8102, 1, 2},
        {"SET_ID", 16, 0x8103, 1, 1}}},
      {TCommProtocol::Rtu,
       TCommParity::NoneTwoStop,
       13,
       247,
       {{"SET_RTU", 5, 0x8100, 1, 1},
        {"SET_BAUDRATE", 16, 0x8100, 2, 256000},
        {"SET_PARITY", 16, 0x8102, 1, 0},
        {"SET_ID", 16, 0x8103, 1, 247}}},
      {TCommProtocol::Ascii,
       TCommParity::OddOneStop,
       0,
       30,
       {{"SET_ASCII", 5, 0x8100, 1, 0},
        {"SET_BAUDRATE", 16, 0x8100, 2, 110},
        {"SET_PARITY", 16, 0x8102, 1, 1},
        {"SET_ID", 16, 0x8103, 1, 30}}},
  };
  // Each case builds its own dialog and link, so neither choices nor recorded batches carry over
  // from the previous case.
  for (const Case& c : cases) {
    TCommParameters dialog;
    dialog.SetProtocol(c.protocol);
    dialog.SetParity(c.parity);
    dialog.SetBaudIndex(c.baudIndex);
    dialog.SetId(c.id);
    RecordingCommLink link;
    EXPECT_TRUE(dialog.ApplySettings(link));
    // All four settings go out together in a single write batch.
    ASSERT_EQ(link.writes.size(), 1U);
    EXPECT_EQ(Sent(link.writes[0]), c.written) << c.id;
  }
}

TEST_F(CommParametersTest, ApplyEdgeCases) {
  // "NONE / 2 STOP" goes with RTU; switching back to ASCII hides it but leaves it checked, and
  // the apply then sends parity 0.
  dialog_.SetProtocol(TCommProtocol::Rtu);
  EXPECT_TRUE(dialog_.NoneTwoStopVisible());
  dialog_.SetParity(TCommParity::NoneTwoStop);
  dialog_.SetProtocol(TCommProtocol::Ascii);
  EXPECT_FALSE(dialog_.NoneTwoStopVisible());
  EXPECT_EQ(dialog_.Parity(), TCommParity::NoneTwoStop);

  // No baud rate selected: 115200 is selected and sent.
  dialog_.SetBaudIndex(-1);
  // -1 means no rate is selected. ApplySettings replaces it with kDefaultCommBaudIndex before
  // writing, so the batch carries 115200 rather than an invalid index.
  EXPECT_EQ(dialog_.BaudIndex(), -1);
  ASSERT_TRUE(dialog_.ApplySettings(link_));
  EXPECT_EQ(dialog_.BaudIndex(), kDefaultCommBaudIndex);
  ASSERT_EQ(link_.writes.size(), 1U);
  // The batch order is protocol, baud rate, parity, id, so index 1 is the rate and index 2 is the
  // parity. Parity 0 is the NONE/2 STOP choice, which is hidden but still checked.
  EXPECT_EQ(link_.writes[0][1].Value, 115200);
  EXPECT_EQ(link_.writes[0][2].Value, 0);

  // The address stays within 1 to 247.
  dialog_.SetId(255);
  EXPECT_EQ(dialog_.Id(), 247);
  dialog_.SetId(0);
  EXPECT_EQ(dialog_.Id(), 1);

  // Without a connection: the message, nothing sent.
  link_.connected = false;
  EXPECT_FALSE(dialog_.ApplySettings(link_));
  EXPECT_EQ(link_.messages, std::vector<std::string>{"No connection"});
  // The failed apply adds no batch, so the count stays at the one from the earlier apply.
  EXPECT_EQ(link_.writes.size(), 1U);
}

TEST_F(CommParametersTest, AModelWithoutTheRegistersSendsNothing) {
  // With no description, neither the read nor the write records exist, so both calls fail and
  // nothing is sent or shown. TearDown selects the model again.
  ClearCurrentDescription();
  EXPECT_FALSE(dialog_.ReadSettings(link_));
  EXPECT_FALSE(dialog_.ApplySettings(link_));
  EXPECT_TRUE(link_.reads.empty());
  EXPECT_TRUE(link_.writes.empty());
  EXPECT_TRUE(link_.messages.empty());  // a missing record cancels silently
}

// The rows run in order on the fixture's dialog, so each row expects what earlier rows left. A row
// with changed false repeats the previous row's choices.
TEST_F(CommParametersTest, AnswersSetTheChoices) {
  struct Case {
    TAcceptedAnswer answer;
    bool changed;
    TCommProtocol protocol;
    TCommParity parity;
    int baudIndex;
    int id;
  };
  using P = TCommProtocol;
  using Q = TCommParity;
  // Applied in turn to one dialog.
  const Case cases[] = {
      {Answer(1, 0x8100, 1), true, P::Rtu, Q::EvenOneStop, 11, 1},
      {Answer(3, 0x8100, 57600, 2), true, P::Rtu, Q::EvenOneStop, 10, 1},
      {Answer(3, 0x8100, 56000, 2), false, P::Rtu, Q::EvenOneStop, 10, 1},  // not an item
      {Answer(3, 0x8102, 0), true, P::Rtu, Q::NoneTwoStop, 10, 1},
      {Answer(3, 0x8102, 1), true, P::Rtu, Q::OddOneStop, 10, 1},
      {Answer(3, 0x8102, 7), false, P::Rtu, Q::OddOneStop, 10, 1},  // no such parity
      {Answer(3, 0x8103, 42), true, P::Rtu, Q::OddOneStop, 10, 42},
      {Answer(1, 0x8100, 0), true, P::Ascii, Q::OddOneStop, 10, 42},
      {Answer(3, 0x8102, 2), true, P::Ascii, Q::EvenOneStop, 10, 42},
      // Other registers at neighbouring addresses or with other functions are not settings.
      {Answer(4, 0x8103, 9), false, P::Ascii, Q::EvenOneStop, 10, 42},
      {Answer(2, 0x8100, 1), false, P::Ascii, Q::EvenOneStop, 10, 42},
  };
  // 57600 gives index 10, but 56000 is not in the list and leaves index 10. Parity 7 matches no
  // choice. Only function 1 at 0x8100, and function 3 at 0x8100, 0x8102 and 0x8103, count as
  // settings.
  for (const Case& c : cases) {
    // The address is streamed so a failing row can be identified.
    EXPECT_EQ(dialog_.TakeAnswer(c.answer), c.changed) << c.answer.Address;
    EXPECT_EQ(dialog_.Protocol(), c.protocol);
    EXPECT_EQ(dialog_.Parity(), c.parity);
    EXPECT_EQ(dialog_.BaudIndex(), c.baudIndex);
    EXPECT_EQ(dialog_.Id(), c.id);
  }
}

}  // namespace
}  // namespace quarn::link
