/*
 * Derives the debug window's look from one session state and the RUN flag. It also turns a
 * breakpoint entry, or a click on its check box, into what the box and line field show and whether
 * a breakpoint is sent.
 */
#include "debugger/session_look.h"

#include <charconv>

#include "debugger/debugger_texts.h"

namespace quarn::debugger {

TSessionLook SessionLook(const TSessionState& state, bool run) {
  TSessionLook look;
  const bool debugging = state.Debugging;
  // Suspended counts only while debugging, so a Suspended flag outside a session leaves Resume,
  // Next and the instruction number off.
  const bool suspended = debugging && state.Suspended;
  look.ListBackground = debugging ? TLookColour::SkyBlue : TLookColour::White;
  look.StartStopCaption = debugging ? texts::kStopDebug : texts::kStartDebug;
  look.StartStopStops = debugging;
  look.DebuggingLabelShown = debugging;
  look.SuspendResumeEnabled = debugging;
  look.SuspendResumeCaption = suspended ? texts::kResume : texts::kSuspend;
  look.SuspendResumeResumes = suspended;
  look.NextEnabled = suspended;
  look.CurrentLabelText =
      suspended ? std::string(texts::kCurrentInstruction) + std::to_string(state.CurrentIndex)
                : std::string(texts::kCurrentInstructionIdle);
  // STOP overrides the session's colours: state and frame go red. The captions and buttons set
  // above still follow the session.
  if (!run) {
    look.StateText = texts::kStateStop;
    look.StateColour = TLookColour::Red;
    look.FrameColour = TLookColour::Red;
    return look;
  }
  look.StateColour = TLookColour::Green;
  look.FrameColour = debugging ? TLookColour::SkyBlue : TLookColour::Default;
  if (!debugging) {
    look.StateText = texts::kStateRun;
  } else if (suspended) {
    look.StateText = texts::kStateSuspended;
    // Set only when running and suspended, so the current-instruction label stays hidden in STOP.
    look.CurrentLabelShown = true;
  } else {
    look.StateText = state.Resumed ? texts::kStateDebugRunResumed : texts::kStateDebugRunEntered;
  }
  return look;
}

TBreakPointView BreakPointView(const TBreakPoint& entry) {
  TBreakPointView view;
  view.Checked = entry.Active;
  view.LineText = std::to_string(entry.Line);
  view.LineEnabled = !entry.Active;
  view.LineColour = entry.Active ? TLookColour::Blue : TLookColour::Black;
  return view;
}

TBreakPointClick BreakPointBoxClicked(int n, bool checked, std::string_view lineText, bool guard) {
  TBreakPointClick click;
  click.N = n;
  std::int32_t line = 0;
  // The whole text must be a base-10 integer that fits. "12a" stops at 'a' and is refused, " 12"
  // fails since from_chars takes no leading blank, and an empty text is refused too.
  const auto [end, error] =
      std::from_chars(lineText.data(), lineText.data() + lineText.size(), line);
  if (lineText.empty() || error != std::errc{} || end != lineText.data() + lineText.size()) {
    click.ClearBox = true;
    click.ResetLine = true;
    return click;
  }
  click.LineEnabled = !checked;
  click.LineColour = checked ? TLookColour::Blue : TLookColour::Black;
  // A click the program made itself updates the look only and sends nothing.
  if (guard) return click;
  click.Send = true;
  click.Line = line;
  click.Active = checked;
  return click;
}

}  // namespace quarn::debugger
