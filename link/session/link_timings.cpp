/*
 * Derives every wait bound the link uses from its configured times and attempt counts, in one
 * function with no shared state.
 */
#include "link/session/link_timings.h"

namespace quarn::link {

TDerivedTimes DeriveTimes(const LinkTimings& t) {
  TDerivedTimes d{};
  // Only tries past the first add waiting; a count of 0 or 1 adds none.
  const int extra_tries = t.ReadAttempts > 1 ? t.ReadAttempts - 1 : 0;
  const int extra_attempts = t.SenderAttempts > 1 ? t.SenderAttempts - 1 : 0;
  d.PortCycle = t.ReadPause + t.PermissionWait;
  d.AnswerWait = d.PortCycle + t.AnswerHandling;
  const milliseconds f = t.ExtraWait + d.AnswerWait;
  d.FullAnswerWait = f;
  // With the defaults: PortCycle 80, f 180, two extra attempts, so 180 + 260*2 + 50 = 750 ms.
  d.TotalTimeout = f + (f + d.PortCycle) * extra_attempts + t.GeneralWait;
  d.SenderAnswerWait = t.ExtraWait + d.AnswerWait + t.ExtraWait;
  d.RetryDelay = d.PortCycle;
  d.PacketSenderWait = f + d.PortCycle + t.GeneralWait;
  d.PacketWorkerWait = (f + (f + d.PortCycle) * extra_tries) * 2 + f + d.PortCycle * extra_tries +
                       d.PortCycle + f + t.GeneralWait;
  d.CloseSenderWait = f * (t.SenderAttempts > 0 ? t.SenderAttempts : 1);
  return d;
}

}  // namespace quarn::link
