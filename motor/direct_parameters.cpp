// TDirectControl: the parameters panel.
#include <array>
#include <utility>

#include "link/device/register_map.h"
#include "motor/direct_control.h"
#include "motor/motor_texts.h"
#include "motor/value_editing.h"

namespace quarn::motor {
namespace {

// Indexed by the microstep selector's item. There is no code 6, so item 6 gives 7 and item 7 gives
// 8. MicrostepCode and MicrostepIndex both read this table, so they stay each other's inverse.
constexpr std::array<std::int32_t, 8> kMicrostepCodes = {0, 1, 2, 3, 4, 5, 7, 8};

// ReadAll asks for these in this order; ParameterReadRecords drops the names the model lacks
// without reporting them.
constexpr std::array<std::string_view, 15> kReadNames = {
    "GET_MAX_SPEED", "GET_MIN_SPEED", "GET_FS_SPEED", "GET_ACCEL",         "GET_DECEL",
    "GET_ACC_CUR",   "GET_DEC_CUR",   "GET_RUN_CUR",  "GET_HOLD_CUR",      "GET_MICRO",
    "GET_FS_SW_EN",  "GET_CMINSPEED", "GET_SW_INPUT", "GET_ERROR_SET_HIZ", "GET_CMD_RUN"};

// A register of a list, with the value it writes unless it writes its own.
struct Entry {
  std::string_view Name;
  // Empty for a register that writes its own value, such as TORQUE: ApplyAll then neither checks
  // it against a row nor overwrites its value.
  std::optional<std::int64_t> Value;
};

// Both ends are inclusive, so a value equal to MaxValue passes.
bool InRange(std::int64_t value, const link::TFieldDescr& row) {
  return value >= row.MinValue && value <= row.MaxValue;
}

link::TFieldDescr RowOf(std::string_view name) { return link::FindField(name); }
// A row counts as found only when its register has a name, so a name without a row fails every
// check that uses this.
bool Found(const link::TFieldDescr& row) { return !row.Register.Name.empty(); }

}  // namespace

std::string_view ParameterRegister(TPanelParameter parameter) {
  static constexpr std::string_view kNames[] = {"SET_MAX_SPEED", "SET_MIN_SPEED", "SET_FS_SPEED",
                                                "SET_ACCEL", "SET_DECEL"};
  return kNames[static_cast<std::size_t>(parameter)];
}

std::optional<std::int32_t> MicrostepCode(int index) {
  if (index < 0 || index >= static_cast<int>(kMicrostepCodes.size())) return std::nullopt;
  return kMicrostepCodes[static_cast<std::size_t>(index)];
}

std::optional<int> MicrostepIndex(std::int32_t code) {
  for (std::size_t i = 0; i < kMicrostepCodes.size(); ++i) {
    if (kMicrostepCodes[i] == code) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::int32_t ErrorHandlingBits(const std::array<bool, 4>& boxes) {
  std::int32_t bits = 0;
  for (std::size_t bit = 0; bit < boxes.size(); ++bit) {
    // Box i sets bit i: {true, true, false, false} gives 1 | 2 = 3.
    if (boxes[bit]) bits |= 1 << bit;
  }
  return bits;
}

std::array<bool, 4> ErrorHandlingBoxes(std::int32_t bits) {
  std::array<bool, 4> boxes{};
  // Only the low four bits are read: 19 (16 + 3) gives the same boxes as 3.
  for (std::size_t bit = 0; bit < boxes.size(); ++bit) boxes[bit] = ((bits >> bit) & 1) != 0;
  return boxes;
}

// The two switches read the controller in opposite senses. GET_CMINSPEED 1 puts the minimum-speed
// switch at 1, but GET_FS_SW_EN 1 puts the full-step switch at 0. Any value other than 1 gives the
// other position.
int MinSpeedSwitchPosition(std::int32_t value) { return value == 1 ? 1 : 0; }
int FullStepSwitchPosition(std::int32_t value) { return value == 1 ? 0 : 1; }

TPanelAnswer PanelAnswerOf(std::uint8_t function, std::uint16_t address) {
  static constexpr std::pair<std::string_view, TPanelAnswer> kAnswers[] = {
      {"GET_CMINSPEED", TPanelAnswer::MinSpeedSwitch},
      {"GET_FS_SW_EN", TPanelAnswer::FullStepSwitch},
      {"GET_ERROR_SET_HIZ", TPanelAnswer::ErrorHandling},
  };
  // The names are looked up again on every call, so the match follows the model described now. A
  // name the model lacks is skipped, never matched.
  for (const auto& [name, answer] : kAnswers) {
    const link::TDC_Record record = link::FindParameterRecord(name);
    if (record.Valid != 0 && record.Function == function && record.Address == address) {
      return answer;
    }
  }
  return TPanelAnswer::None;
}

link::TDC_Records_Array ParameterReadRecords() {
  link::TDC_Records_Array records;
  for (std::string_view name : kReadNames) {
    link::TDC_Record record = link::FindParameterRecord(name);
    if (record.Valid != 0) records.push_back(std::move(record));
  }
  return records;
}

// ---- Single parameters ----

// The editor's text as a number of the register's row: anything else does nothing, silently; a
// number outside the row's range says so.
bool TDirectControl::SendChecked(std::string_view name, std::string_view text) {
  // An unreadable text or a register without a row returns false without a message; only a parsed
  // number outside the row's range is reported.
  const auto value = ReadDecimal(text);
  const link::TFieldDescr row = RowOf(name);
  if (!value || !Found(row)) return false;
  if (!InRange(*value, row)) {
    Show(texts::kOutOfRange);
    return false;
  }
  // SendValue writes it with the RUN check and a read-back.
  return SendValue(name, static_cast<std::int32_t>(*value));
}

bool TDirectControl::SendParameter(TPanelParameter parameter, std::string_view text) {
  return SendChecked(ParameterRegister(parameter), text);
}

bool TDirectControl::SendList(link::TDC_Records_Array records) {
  TDirectRequest request;
  request.Form = TDirectForm::List;
  request.Records = std::move(records);
  request.CheckRun = true;
  request.ReadBack = true;
  return link_.Send(request);
}

bool TDirectControl::SendWorkCurrent(std::string_view text) {
  const auto value = ReadDecimal(text);
  // The work current is checked against the run-current row only; the acceleration and
  // deceleration current rows are not consulted.
  const link::TFieldDescr row = RowOf("SET_RUN_CUR");
  if (!value || !Found(row)) return false;
  if (!InRange(*value, row)) {
    Show(texts::kOutOfRange);
    return false;
  }
  link::TDC_Records_Array records;
  // The three current registers get the same value, then TORQUE follows with its own. A missing
  // record returns before anything is sent, so the controller never gets part of the list.
  for (std::string_view name : {"SET_RUN_CUR", "SET_ACC_CUR", "SET_DEC_CUR", "TORQUE"}) {
    link::TDC_Record record = link::FindParameterRecord(name);
    if (record.Valid == 0) return false;
    if (name != "TORQUE") record.Value = static_cast<std::int32_t>(*value);
    records.push_back(std::move(record));
  }
  return SendList(std::move(records));
}

bool TDirectControl::SendHoldCurrent(std::string_view text) {
  const auto value = ReadDecimal(text);
  const link::TFieldDescr row = RowOf("SET_HOLD_CUR");
  if (!value || !Found(row)) return false;
  if (!InRange(*value, row)) {
    Show(texts::kOutOfRange);
    return false;
  }
  // Hold current first, then TORQUE, as one list with the RUN check and a read-back.
  link::TDC_Record hold = link::FindParameterRecord("SET_HOLD_CUR");
  const link::TDC_Record torque = link::FindParameterRecord("TORQUE");
  if (hold.Valid == 0 || torque.Valid == 0) return false;
  hold.Value = static_cast<std::int32_t>(*value);
  return SendList({hold, torque});
}

bool TDirectControl::SendMicrostep(int index) {
  const auto code = MicrostepCode(index);
  // An index outside 0..7 shows the wrong-parameter message and sends nothing.
  if (!code) {
    Show(texts::kWrongParameter);
    return false;
  }
  return SendValue("SET_MICRO", *code);
}

bool TDirectControl::SendFullStepSwitch(int position) {
  link::TDC_Record record =
      link::FindParameterRecord(position == 1 ? "CLR_FS_SW_EN" : "SET_FS_SW_EN");
  if (record.Valid == 0) return false;
  TDirectRequest request;
  request.Form = TDirectForm::Record;
  request.Records = {std::move(record)};
  request.CheckRun = true;
  request.ReadBack = true;
  return link_.Send(request);
}

bool TDirectControl::SendMinSpeedSwitch(int position) {
  // Any position other than 1 writes 0.
  return SendValue("SET_CMINSPEED", position == 1 ? 1 : 0);
}

bool TDirectControl::SendGoUntilInput(int index) {
  // Only negative indexes are refused here; no upper limit is checked.
  if (index < 0) return false;
  return SendValue("SET_SW_INPUT", index);
}

bool TDirectControl::SendErrorHandling(const std::array<bool, 4>& boxes) {
  link::TDC_Record record = link::FindParameterRecord("SET_ERROR_SET_HIZ");
  if (record.Valid == 0) return false;
  TDirectRequest request;
  request.Form = TDirectForm::RecordValue;
  request.Records = {std::move(record)};
  request.Value = ErrorHandlingBits(boxes);
  // CheckRun stays false, so unlike the other parameters this is written without reading
  // GET_RUN_STOP first.
  request.ReadBack = true;
  return link_.Send(request);
}

// ---- All of them ----

bool TDirectControl::ApplyAll(const TPanelParameters& panel) {
  const auto min = ReadDecimal(panel.MinSpeed);
  const auto max = ReadDecimal(panel.MaxSpeed);
  const auto fullStep = ReadDecimal(panel.FullStepSpeed);
  const auto accel = ReadDecimal(panel.Acceleration);
  const auto decel = ReadDecimal(panel.Deceleration);
  const auto work = ReadDecimal(panel.WorkCurrent);
  const auto hold = ReadDecimal(panel.HoldCurrent);
  // All seven texts are parsed before any range is checked, so an unreadable editor shows one
  // message and nothing is sent.
  if (!min || !max || !fullStep || !accel || !decel || !work || !hold) {
    Show(texts::kOneParameterInvalid);
    return false;
  }
  const auto micro = MicrostepCode(panel.MicrostepIndex);
  if (!micro) {
    Show(texts::kWrongParameter);
    return false;
  }
  // The list order is the order of the writes, with TORQUE after the four currents. The full-step
  // entry inverts the switch: position 0 writes 1.
  const Entry entries[] = {
      {"SET_MAX_SPEED", *max},
      {"SET_MIN_SPEED", *min},
      {"SET_FS_SPEED", *fullStep},
      {"SET_ACCEL", *accel},
      {"SET_DECEL", *decel},
      {"SET_ACC_CUR", *work},
      {"SET_DEC_CUR", *work},
      {"SET_RUN_CUR", *work},
      {"SET_HOLD_CUR", *hold},
      {"TORQUE", std::nullopt},
      {"SET_MICRO", *micro},
      {"SET_FS_SW_EN", panel.FullStepSwitch == 0 ? 1 : 0},
      {"SET_CMINSPEED", panel.MinSpeedSwitch == 1 ? 1 : 0},
      {"SET_SW_INPUT", panel.GoUntilInput},
      {"SET_ERROR_SET_HIZ", ErrorHandlingBits(panel.ErrorHandling)},
  };
  link::TDC_Records_Array records;
  for (const Entry& entry : entries) {
    link::TDC_Record record = link::FindParameterRecord(entry.Name);
    if (record.Valid == 0) return false;
    if (entry.Value) {
      const link::TFieldDescr row = RowOf(entry.Name);
      if (!Found(row)) return false;
      if (!InRange(*entry.Value, row)) {
        // Entries are checked in list order, so only the first register out of range is named and
        // nothing is sent.
        Show(std::string(texts::kOutOfRangeFor) + std::string(entry.Name));
        return false;
      }
      record.Value = static_cast<std::int32_t>(*entry.Value);
    }
    records.push_back(std::move(record));
  }
  return SendList(std::move(records));
}

bool TDirectControl::ReadAll() {
  TDirectRequest request;
  request.Form = TDirectForm::Reads;
  request.Records = ParameterReadRecords();
  request.Label = std::string(texts::kReadAllLabel);
  // When the model lacks every read register, nothing goes to the link and the answer is false.
  return !request.Records.empty() && link_.Send(request);
}

}  // namespace quarn::motor
