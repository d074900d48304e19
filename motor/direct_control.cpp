// TDirectControl: the motions.
#include "motor/direct_control.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "link/device/current_description.h"
#include "link/device/register_map.h"
#include "motor/motor_texts.h"
#include "motor/value_editing.h"

namespace quarn::motor {
namespace {

constexpr std::int32_t kSpeedStep = 100;

// The named records with their own values; nothing when the model lacks one of them.
std::optional<link::TDC_Records_Array> Records(std::initializer_list<std::string_view> names) {
  link::TDC_Records_Array records;
  for (std::string_view name : names) {
    link::TDC_Record record = link::FindParameterRecord(name);
    if (record.Valid == 0) return std::nullopt;
    records.push_back(std::move(record));
  }
  return records;
}

std::string_view DirectionRegister(TDirection direction) {
  return direction == TDirection::Forward ? "SET_FDIR" : "SET_RDIR";
}

// The text after the words in front of it, in any letter case.
std::string_view AfterWords(std::string_view shown, std::string_view words) {
  if (shown.size() < words.size()) return shown;
  const bool same = std::equal(words.begin(), words.end(), shown.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
  return same ? shown.substr(words.size()) : shown;
}

}  // namespace

void TDirectControl::Show(std::string_view text) { link_.ShowMessage(std::string(text)); }

bool TDirectControl::SendMotion(link::TDC_Records_Array records) {
  TDirectRequest request;
  request.Form = records.size() == 1 ? TDirectForm::Record : TDirectForm::List;
  request.Records = std::move(records);
  request.CheckRun = true;
  return link_.Send(request);
}

bool TDirectControl::Move(TDirection direction, std::string_view steps) {
  const auto value = ReadInt32(steps);
  if (!value) {
    Show(texts::kCheckParameter);
    return false;
  }
  auto records =
      Records({DirectionRegister(direction), "SET_TARGET_POS", "CMD_INC_MOVE", "APPLY_CMD"});
  if (!records) return false;
  (*records)[1].Value = *value;
  return SendMotion(std::move(*records));
}

bool TDirectControl::GotoCoordinate(TDirection direction, std::string_view coordinate,
                                    bool shortestWay) {
  const auto value = ReadInt32(coordinate);
  if (!value) {
    Show(texts::kCheckParameter);
    return false;
  }
  // The shortest way has no direction: only the forward button offers it.
  const bool shortest = shortestWay && direction == TDirection::Forward;
  auto records =
      shortest
          ? Records({"SET_TARGET_POS", "CMD_GOTO", "APPLY_CMD"})
          : Records({DirectionRegister(direction), "SET_TARGET_POS", "CMD_GOTO_DIR", "APPLY_CMD"});
  if (!records) return false;
  (*records)[shortest ? 0 : 1].Value = *value;
  return SendMotion(std::move(*records));
}

// The forward button sets the forward direction first, as every other forward button does.
bool TDirectControl::GoHome(TDirection direction) {
  auto records = Records({DirectionRegister(direction), "CMD_GOHOME", "APPLY_CMD"});
  return records && SendMotion(std::move(*records));
}

bool TDirectControl::GoUntil(int input, const TGoUntilSwitches& switches) {
  auto records = Records({"SET_SW_INPUT", "CMD_GOUNTIL_SSTOP", "APPLY_CMD"});
  if (!records) return false;
  // The one motion-command register takes whichever of the six go-until codes was chosen.
  (*records)[0].Value = input;
  (*records)[1].Value = switches.Code();
  return SendMotion(std::move(*records));
}

bool TDirectControl::Run(TDirection direction) {
  auto records = Records({DirectionRegister(direction), "CMD_RUN", "APPLY_CMD"});
  return records && SendMotion(std::move(*records));
}

bool TDirectControl::Reverse() {
  const TMotorCache cache = link_.Cache();
  const std::string_view direction = cache.LastDirection == 1 ? "SET_RDIR" : "SET_FDIR";
  // A continuous run reverses at once. Anything else only takes the other direction for the
  // next run. The motion command is read with the parameters only, so it may be older than the
  // last motion: the run must also be under way by the status the link polls, or a move would
  // turn into an endless run the other way.
  const bool running = (cache.LastMotorStatus & kStatusStopped) == 0 &&
                       (cache.LastMotorStatus & kStatusHiZ) == 0 && cache.LastMotionCommand == 0 &&
                       (cache.LastMotorStatus & kStatusBusyRun) != 0;
  auto records = running ? Records({direction, "CMD_RUN", "APPLY_CMD"}) : Records({direction});
  if (!records) return false;
  TDirectRequest request;
  request.Form = running ? TDirectForm::List : TDirectForm::Record;
  request.Records = std::move(*records);
  request.CheckRun = true;
  request.ReadBack = true;
  return link_.Send(request);
}

bool TDirectControl::Stop(TStopKind kind) {
  static constexpr std::string_view kStops[] = {"SET_HARD_STOP", "SET_HARD_HIZ", "SET_SLOW_STOP",
                                                "SET_SLOW_HIZ"};
  auto records = Records({kStops[static_cast<std::size_t>(kind)]});
  return records && SendMotion(std::move(*records));
}

bool TDirectControl::SpeedUp() {
  const std::int64_t speed = std::int64_t{link_.Cache().LastMaxSpeed} + kSpeedStep;
  if (speed > link::CurrentDescription().SpeedMax) return false;
  return SendValue("SET_MAX_SPEED", static_cast<std::int32_t>(speed));
}

bool TDirectControl::SpeedDown() {
  const std::int64_t speed = std::int64_t{link_.Cache().LastMaxSpeed} - kSpeedStep;
  if (speed < link::CurrentDescription().SpeedMin) return false;
  return SendValue("SET_MAX_SPEED", static_cast<std::int32_t>(speed));
}

bool TDirectControl::StepRunAcceleration(std::string_view shown, int delta) {
  return StepRun("SET_ACCEL", texts::kRunAcceleration, shown, delta);
}

bool TDirectControl::StepRunDeceleration(std::string_view shown, int delta) {
  return StepRun("SET_DECEL", texts::kRunDeceleration, shown, delta);
}

bool TDirectControl::StepRun(std::string_view name, std::string_view words, std::string_view shown,
                             int delta) {
  const auto value = ReadDecimal(AfterWords(shown, words));
  if (!value) return false;
  const TValueRange range = GroupRange(TEditorGroup::Acceleration, link::CurrentDescription());
  const std::int64_t stepped =
      std::clamp(*value + delta, std::min(range.Min, range.Max), range.Max);
  return SendValue(name, static_cast<std::int32_t>(stepped));
}

// One record with the value given, its RUN state checked and the value read back.
bool TDirectControl::SendValue(std::string_view name, std::int32_t value) {
  auto records = Records({name});
  if (!records) return false;
  TDirectRequest request;
  request.Form = TDirectForm::RecordValue;
  request.Records = std::move(*records);
  request.Value = value;
  request.CheckRun = true;
  request.ReadBack = true;
  return link_.Send(request);
}

}  // namespace quarn::motor
