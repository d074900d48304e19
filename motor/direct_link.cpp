/*
 * Turns each panel request into one call on the session's Modbus object at the session's device
 * id, always with RUN as the required state. The request's form picks the overload: the whole
 * list, its single record, or that record with the given value; Reads go out as named reads under
 * the label. Messages go to the session's events, and the cache is read from the session's
 * controller state.
 */
#include "motor/direct_link.h"

#include "link/session/connection_session.h"

namespace quarn::motor {

bool TSessionDirectLink::Send(const TDirectRequest& request) {
  link::TModBus& modbus = session_.Modbus();
  const std::uint8_t id = session_.DeviceId();
  const auto required = link::TRequiredState::Run;
  switch (request.Form) {
    case TDirectForm::List:
      return modbus.SendDirectCommand(id, request.Records, request.CheckRun, required,
                                      request.ReadBack);
    case TDirectForm::Record:
      // Record and RecordValue take exactly one record: an empty or longer list sends nothing and
      // answers false.
      if (request.Records.size() != 1) return false;
      return modbus.SendDirectCommand(id, request.Records.front(), request.CheckRun, required,
                                      request.ReadBack);
    case TDirectForm::RecordValue:
      if (request.Records.size() != 1) return false;
      return modbus.SendDirectCommand(id, request.Records.front(), request.Value, request.CheckRun,
                                      required, request.ReadBack);
    case TDirectForm::Reads:
      return modbus.SendNamedReads(id, request.Label, request.Records);
  }
  return false;
}

void TSessionDirectLink::ShowMessage(const std::string& text) {
  session_.Events().MessageBox(text);
}

TMotorCache TSessionDirectLink::Cache() const {
  const link::TControllerState state = session_.State();
  // Filled in TMotorCache's field order: maximum speed, direction, motion command narrowed to 16
  // bits, motor status.
  return {state.MaxSpeed, state.Direction, static_cast<std::uint16_t>(state.MotionCommand),
          state.MotorStatus};
}

}  // namespace quarn::motor
