// The "Program Settings" dialog without its widgets: the values it opens with, the editing of
// the block limit, and "Apply".
#pragma once

#include <string>
#include <string_view>

#include "shell/common_datas.h"

namespace quarn::shell {

// Other: the interval in force is neither choice (it came from the settings file or a service
// button); "Apply" then leaves it.
enum class StatusTimerChoice { Ms200, Sec10, Other };

// Made afresh each time the dialog opens. A default-made one holds the dialog's start values;
// InForce the settings in force, which is what the dialog shows: opening it and pressing "Apply"
// then changes nothing.
class ProgramSettings {
 public:
  static ProgramSettings InForce(const TCommonDatas& datas, int statusInterval);

  static constexpr int kMinBlocks = 100;
  static constexpr int kMaxBlocks = 10000;
  static constexpr int kInitialBlocks = 1000;

  bool AddCompilationInfo() const { return addCompilationInfo_; }
  void SetAddCompilationInfo(bool on) { addCompilationInfo_ = on; }

  int MaxBlocks() const { return maxBlocks_; }
  // The up-down: the value is clamped to 100..10000.
  void SetMaxBlocks(long long value);
  // The editor's text when editing is done: other characters are dropped and the value clamped;
  // a text without digits keeps the last value. Answers the text the editor shows now.
  std::string SetMaxBlocksText(std::string_view text);

  StatusTimerChoice TimerChoice() const { return timerChoice_; }
  void SetTimerChoice(StatusTimerChoice choice) { timerChoice_ = choice; }

  // "TIMEOUT = 300" and "TIMEOUT2 = 100": the fixed debug-read times.
  static std::string TimeoutText();
  static std::string Timeout2Text();

  // The status timer's interval for a choice.
  static int IntervalFor(StatusTimerChoice choice);

  // Below the fixed times: what the settings file does change, and where it is read from.
  static std::string TimeoutsNote(const std::string& settingsPath);

  // "Apply": stores the block limit, the compile-log option and the status timer's interval in
  // datas and answers the interval for the window's timer. The dialog stays open.
  int Apply(TCommonDatas& datas) const;

 private:
  bool addCompilationInfo_ = false;
  int maxBlocks_ = kInitialBlocks;
  StatusTimerChoice timerChoice_ = StatusTimerChoice::Ms200;
  int statusInterval_ = 0;  // the interval in force, kept by the choice Other
};

}  // namespace quarn::shell
