/*
 * Holds the Program Settings dialog's values between opening and Apply. InForce copies the block
 * limit and compile-log flag from TCommonDatas and maps the interval in force to a timer choice;
 * the setters edit the copy; Apply writes the values back into TCommonDatas and returns the
 * resulting interval.
 */
#include "shell/program_settings.h"

#include <algorithm>

#include "shell/shell_texts.h"

namespace quarn::shell {
namespace {

constexpr int kTwoHundredMs = 200;
constexpr int kTenSeconds = 10000;

}  // namespace

void ProgramSettings::SetMaxBlocks(long long value) {
  // Clamping in long long before narrowing keeps huge values from overflowing int.
  maxBlocks_ = static_cast<int>(std::clamp<long long>(value, kMinBlocks, kMaxBlocks));
}

std::string ProgramSettings::SetMaxBlocksText(std::string_view text) {
  long long value = 0;
  bool anyDigit = false;
  for (const char c : text) {
    if (c < '0' || c > '9') continue;
    anyDigit = true;
    // Past the upper bound the value only needs to stay above it.
    value = std::min<long long>(value * 10 + (c - '0'), kMaxBlocks + 1);
  }
  if (anyDigit) SetMaxBlocks(value);
  return std::to_string(maxBlocks_);
}

std::string ProgramSettings::TimeoutText() {
  return std::string(texts::kTimeoutLabel) + std::to_string(TCommonDatas::DebugTimeout);
}

std::string ProgramSettings::Timeout2Text() {
  return std::string(texts::kTimeout2Label) + std::to_string(TCommonDatas::DebugTimeout2);
}

ProgramSettings ProgramSettings::InForce(const TCommonDatas& datas, int statusInterval) {
  ProgramSettings settings;
  settings.addCompilationInfo_ = datas.CompileLog;
  settings.SetMaxBlocks(datas.MaxFragmentBlocks);
  settings.statusInterval_ = statusInterval;
  settings.timerChoice_ = StatusTimerChoice::Other;
  // Both choices are tested in order, so if both clamp to the same interval Sec10 wins; no match
  // leaves Other.
  for (const StatusTimerChoice choice : {StatusTimerChoice::Ms200, StatusTimerChoice::Sec10}) {
    if (IntervalFor(choice) == statusInterval) settings.timerChoice_ = choice;
  }
  return settings;
}

int ProgramSettings::IntervalFor(StatusTimerChoice choice) {
  // The min and max bounds may move a choice away from 200 or 10000.
  const int wanted = choice == StatusTimerChoice::Ms200 ? kTwoHundredMs : kTenSeconds;
  return std::clamp(wanted, TCommonDatas::MinStatusTimerInterval,
                    TCommonDatas::MaxStatusTimerInterval);
}

std::string ProgramSettings::TimeoutsNote(const std::string& settingsPath) {
  return std::string(texts::kTimeoutsNoteFixed) + settingsPath;
}

int ProgramSettings::Apply(TCommonDatas& datas) const {
  datas.MaxFragmentBlocks = maxBlocks_;
  datas.CompileLog = addCompilationInfo_;
  // Other keeps the interval captured by InForce; a default-made object would store 0 here.
  datas.StatusTimerInterval =
      timerChoice_ == StatusTimerChoice::Other ? statusInterval_ : IntervalFor(timerChoice_);
  return datas.StatusTimerInterval;
}

}  // namespace quarn::shell
