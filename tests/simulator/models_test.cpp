// Each model's identification and register set.
#include <gtest/gtest.h>

#include "link/device/device_models.h"
#include "simulator/controller.h"
#include "tests/simulator/workbench_session.h"

namespace quarn::simulator {
namespace {

using testing::WorkbenchSession;

// Create's error is shown by a non-fatal check and the null controller is still returned, so each
// caller stops on it with its own ASSERT.
std::unique_ptr<TController> Make(const TControllerConfig& config) {
  std::string error;
  auto controller = TController::Create(config, error);
  EXPECT_NE(controller, nullptr) << error;
  return controller;
}

// The identification picks the model back out of the workbench's key table, and the model's
// own registers are there while the later models' are not.
TEST(Models, IdentificationLeadsBackToTheModel) {
  // key is the expected GET_HW value, ModelKey of the device id and hardware version (KLEM-B: 3,
  // 0); the flags say whether the model accepts a read at 0x5030 (supply voltage) and at 0x502F
  // (internal voltage).
  struct Case {
    const char* model;
    std::uint32_t key;
    bool supplyVoltage, internalVoltage;
  } cases[] = {
      {"KLEM-A ver.2", link::ModelKey(1, 2), false, false},
      {"KLEM-A ver.3", link::ModelKey(2, 0), true, false},
      {"KLEM-B", link::ModelKey(3, 0), true, true},
      {"KLEM-C", link::ModelKey(4, 0), true, true},
  };
  for (const Case& c : cases) {
    TControllerConfig config;
    config.Model = c.model;
    auto controller = Make(config);
    ASSERT_NE(controller, nullptr);
    WorkbenchSession session(*controller);
    const auto hw = session.Named("GET_HW");
    ASSERT_TRUE(hw.Accepted) << c.model;
    EXPECT_EQ(static_cast<std::uint32_t>(hw.Value), c.key) << c.model;
    const link::TDeviceDescription* found =
        link::FindModelByKey(static_cast<std::uint32_t>(hw.Value));
    ASSERT_NE(found, nullptr) << c.model;
    EXPECT_EQ(found->ModelName, c.model);
    EXPECT_EQ(session.Raw(1, 0x5030, 1).Accepted, c.supplyVoltage) << c.model;
    EXPECT_EQ(session.Raw(1, 0x502F, 1).Accepted, c.internalVoltage) << c.model;
    // The map versions are the description's version words.
    const auto maps = session.Raw(4, 0x8007, 4);
    ASSERT_TRUE(maps.Accepted);
    const auto& words = found->VersionWords;
    const auto w0 = static_cast<std::uint32_t>(words[0]);
    // The reply is address 1, function 4, count 8, then each register high byte first: the low
    // half of words[0], its high half, then words[1] and words[2] in low bytes with 0 above; for
    // words[0] = 0x00020001 the first four data bytes are 0x00, 0x01, 0x00, 0x02.
    EXPECT_EQ(maps.Bytes,
              (link::TReqResArray{
                  1, 4, 8, static_cast<std::uint8_t>((w0 >> 8) & 0xFF),
                  static_cast<std::uint8_t>(w0 & 0xFF), static_cast<std::uint8_t>(w0 >> 24),
                  static_cast<std::uint8_t>((w0 >> 16) & 0xFF), 0,
                  static_cast<std::uint8_t>(words[1]), 0, static_cast<std::uint8_t>(words[2])}))
        << c.model;
  }
}

TEST(Models, ConfiguredVersionsAndAddress) {
  TControllerConfig config;
  config.Model = "KLEM-A ver.2";
  config.HwVersion = 3;
  config.FirmwareMajor = 1;
  config.FirmwareMinor = 9;
  config.DeviceId = 17;
  auto controller = Make(config);
  ASSERT_NE(controller, nullptr);
  WorkbenchSession session(*controller);
  EXPECT_TRUE(WorkbenchSession::Is(session.Named("GET_HW"),
                                   static_cast<std::int32_t>(link::ModelKey(1, 3))));
  // GET_FW puts the minor version in the upper 16 bits and the major in the lower: 9 x 65536 + 1 =
  // 589825.
  EXPECT_TRUE(WorkbenchSession::Is(session.Named("GET_FW"), 9 * 65536 + 1));
  EXPECT_TRUE(WorkbenchSession::Is(session.Named("GET_ID"), 17));
  // Baud rate and parity are not set in the config, so these are the values it gives by default.
  EXPECT_TRUE(WorkbenchSession::Is(session.Named("GET_BAUDRATE"), 115200));
  EXPECT_TRUE(WorkbenchSession::Is(session.Named("GET_PARITY"), 2));
}

TEST(Models, UnknownModelIsRefused) {
  TControllerConfig config;
  config.Model = "KLEM-Z";
  std::string error;
  EXPECT_EQ(TController::Create(config, error), nullptr);
  EXPECT_NE(error.find("KLEM-Z"), std::string::npos);
  // The error lists every known model, quoted and comma-separated, in this order.
  EXPECT_NE(error.find(R"("KLEM-A ver.2", "KLEM-A ver.3", "KLEM-B", "KLEM-C")"), std::string::npos);
}

// KLEM-C's current range leaves out the table's default, but a written value is checked
// against the model's own range.
TEST(Models, WritesAreCheckedAgainstTheModelsRanges) {
  // 0x1F40 is 8000; function 6 writes it to 0x5014, refused by KLEM-A ver.2's range and accepted
  // by KLEM-C's.
  for (const auto& [model, fits] : {std::pair{"KLEM-A ver.2", false}, {"KLEM-C", true}}) {
    TControllerConfig config;
    config.Model = model;
    auto controller = Make(config);
    ASSERT_NE(controller, nullptr);
    WorkbenchSession session(*controller);
    EXPECT_EQ(session.Raw(6, 0x5014, 1, {0x1F, 0x40}).Accepted, fits) << model;  // 8000 mA
  }
}

}  // namespace
}  // namespace quarn::simulator
