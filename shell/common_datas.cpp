/*
 * Gives TCommonDatas its link wait times in milliseconds, builds the window title and bounds the
 * status timer's interval. Each time accessor turns the settings into link timings with
 * LinkTimingsOf, derives the times with link::DeriveTimes and returns one of them as an int count,
 * so a change to the settings shows at the next call.
 */
#include "shell/common_datas.h"

#include <algorithm>

#include "link/session/link_timings.h"
#include "shell/link_settings.h"
#include "shell/shell_texts.h"

namespace quarn::shell {
namespace {

link::TDerivedTimes Derived(const TCommonDatas& datas) {
  return link::DeriveTimes(LinkTimingsOf(datas));
}

int Ms(std::chrono::milliseconds span) { return static_cast<int>(span.count()); }

}  // namespace

int TCommonDatas::PortCycle() const { return Ms(Derived(*this).PortCycle); }
int TCommonDatas::AnswerWait() const { return Ms(Derived(*this).AnswerWait); }
int TCommonDatas::FullAnswerWait() const { return Ms(Derived(*this).FullAnswerWait); }
int TCommonDatas::TotalTimeout() const { return Ms(Derived(*this).TotalTimeout); }
int TCommonDatas::SenderAnswerWait() const { return Ms(Derived(*this).SenderAnswerWait); }
// The port read is closed after the same wait as a single answer.
int TCommonDatas::CloseReadPortWait() const { return AnswerWait(); }
int TCommonDatas::CloseSenderWait() const { return Ms(Derived(*this).CloseSenderWait); }

// One port cycle plus one full answer wait, then the two plain fields GeneralWait and
// WorkerCloseWait, added as milliseconds.
int TCommonDatas::DownloadWorkerEndWait() const {
  const link::TDerivedTimes times = Derived(*this);
  return Ms(times.PortCycle + times.FullAnswerWait) + GeneralWait + WorkerCloseWait;
}

std::string WindowTitle(const TCommonDatas& datas) {
  std::string title{texts::kTitlePrefix};
  title += datas.VersionText;
  title += texts::kTitleSeparator;
  title += datas.BrandName;
  return title;
}

// Only the lower bound is enforced here; a larger interval passes through unchanged.
int BoundedStatusTimerInterval(int interval) {
  return std::max(interval, TCommonDatas::MinStatusTimerInterval);
}

}  // namespace quarn::shell
