// How the debug tool bar, the state labels, the IL list and the breakpoint boxes look for a
// session state: computed whole from the state, so that the look never depends on the order in
// which the controller's reports arrived.
#pragma once

#include <cstdint>
#include <string>

#include "debugger/debug_model.h"

namespace quarn::debugger {

enum class TLookColour : std::uint8_t { Default, White, SkyBlue, Red, Green, Blue, Black };

// Light sky blue of the IL list and the tool bar frame while debugging: RGB 166, 202, 240.
inline constexpr std::uint8_t kSkyBlue[3] = {166, 202, 240};

struct TSessionLook {
  TLookColour ListBackground = TLookColour::White;
  std::string StartStopCaption;  // "Start debug" / "Stop debug"
  bool StartStopStops = false;   // the button's handler stops the session
  bool DebuggingLabelShown = false;
  bool SuspendResumeEnabled = false;
  std::string SuspendResumeCaption;  // "Resume" / "Suspend"
  bool SuspendResumeResumes = false;
  bool NextEnabled = false;
  std::string StateText;
  TLookColour StateColour = TLookColour::Default;
  TLookColour FrameColour = TLookColour::Default;
  bool CurrentLabelShown = false;
  std::string CurrentLabelText;  // "Current instruction = 12", or "CI" while running

  friend bool operator==(const TSessionLook&, const TSessionLook&) = default;
};

// `run`: the controller's RUN/STOP state is the model's RUN value.
TSessionLook SessionLook(const TSessionState& state, bool run);

// One breakpoint's check box and line box.
struct TBreakPointView {
  bool Checked = false;
  std::string LineText;
  bool LineEnabled = true;
  TLookColour LineColour = TLookColour::Black;  // blue while active

  friend bool operator==(const TBreakPointView&, const TBreakPointView&) = default;
};
TBreakPointView BreakPointView(const TBreakPoint& entry);

// A click on check box "BP" n. The box's look follows the tick; a line box that holds no integer
// clears the tick, reads "0" and sends nothing; so does a click the program made itself (the
// guard flag). Otherwise the breakpoint is set at that line, active as ticked.
struct TBreakPointClick {
  bool Send = false;
  int N = 0;
  std::int32_t Line = 0;
  bool Active = false;
  bool ClearBox = false;   // the tick is taken back
  bool ResetLine = false;  // the line box reads "0"
  bool LineEnabled = true;
  TLookColour LineColour = TLookColour::Black;
};
TBreakPointClick BreakPointBoxClicked(int n, bool checked, std::string_view lineText, bool guard);

}  // namespace quarn::debugger
