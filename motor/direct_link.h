// What the direct-control panel needs of the controller link: a way to send its lists of named
// registers, a message box, and the motion values the link caches from the controller's answers.
// TSessionDirectLink is the real one; the tests record the requests instead.
#pragma once

#include <cstdint>
#include <string>

#include "link/device/device_description.h"

namespace quarn::link {
class TConnectionSession;
}

namespace quarn::motor {

// The three forms of a direct command, and the read list.
enum class TDirectForm : std::uint8_t {
  List,         // several records, each with its own value
  Record,       // one record with its own value
  RecordValue,  // one record with the value given
  Reads,        // one read per record, under Label
};

struct TDirectRequest {
  TDirectForm Form = TDirectForm::List;
  link::TDC_Records_Array Records;
  std::int32_t Value = 0;  // RecordValue
  bool CheckRun = false;   // read GET_RUN_STOP first; go on only in RUN
  bool ReadBack = false;   // every write followed by a read of the same register
  std::string Label;       // Reads

  friend bool operator==(const TDirectRequest&, const TDirectRequest&) = default;
};

// The values the link keeps from the controller's answers that the panel's rules consult.
struct TMotorCache {
  std::int32_t LastMaxSpeed = 0;        // GET_MAX_SPEED
  std::uint8_t LastDirection = 0;       // GET_DIR; 1 forward
  std::uint16_t LastMotionCommand = 0;  // GET_CMD_RUN; 0 continuous run
  std::uint8_t LastMotorStatus = 0;     // GET_MOTOR_STATUS
};

// Bits of the motor status.
inline constexpr std::uint8_t kStatusHiZ = 1U << 0;      // not energised
inline constexpr std::uint8_t kStatusStopped = 1U << 1;  // stopped or holding
inline constexpr std::uint8_t kStatusBusyMove = 1U << 5;
inline constexpr std::uint8_t kStatusBusyRun = 1U << 6;  // a continuous run is in progress

class TDirectControlLink {
 public:
  virtual ~TDirectControlLink() = default;
  // Hands the request to the link; false when it was not taken.
  virtual bool Send(const TDirectRequest& request) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual TMotorCache Cache() const = 0;
};

// The panel's link through a connection session: its Modbus object at the session's device id,
// its events for messages and its controller state for the cache.
class TSessionDirectLink final : public TDirectControlLink {
 public:
  explicit TSessionDirectLink(link::TConnectionSession& session) : session_(session) {}
  bool Send(const TDirectRequest& request) override;
  void ShowMessage(const std::string& text) override;
  TMotorCache Cache() const override;

 private:
  link::TConnectionSession& session_;
};

}  // namespace quarn::motor
