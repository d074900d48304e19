// Captions of the motor pages' controls; the texts of the rules (messages, switch texts, list
// items) live with the rules in motor/motor_texts.h.
#pragma once

namespace quarn::ui::motor_texts {

// ---- The direct-control page ----
inline constexpr char kDirectControlSuffix[] = " Direct Control";
// The pages shown here turn these captions into QString with QString::fromLatin1.
inline constexpr char kGoHomeGroup[] = "Go to Zero position:";
inline constexpr char kHomeCaption[] = "X=0";
inline constexpr char kMoveGroup[] = "Displacement:";
inline constexpr char kStepCaption[] = "S=";
inline constexpr char kGotoGroup[] = "Go to coordunate:";
inline constexpr char kCoordinateCaption[] = "X=";
inline constexpr char kShortestWay[] = "Shortest way";
inline constexpr char kRunGroup[] = "Run:";
inline constexpr char kReverse[] = "Reverse";
inline constexpr char kSpeedUp[] = "Speed up";
inline constexpr char kSpeedDown[] = "Speed down";
inline constexpr char kInitialMaxSpeed[] = "100 pulse/sec";
inline constexpr char kInitialRunAccel[] = "Acceleration = 10";
inline constexpr char kInitialRunDecel[] = "Deceleration = 10";
inline constexpr char kGoUntilGroup[] = "Go until:";
// The caption ends in a space so the input number can follow it directly.
inline constexpr char kInputNumber[] = "Input number: ";
inline constexpr char kGoUntil[] = "Go until";
inline constexpr char kStopGroup[] = "Stop:";
inline constexpr char kHardStop[] = "HARD STOP";
inline constexpr char kHardHiz[] = "HARD HIZ";
inline constexpr char kSlowStop[] = "SLOW STOP";
inline constexpr char kSlowHiz[] = "SLOW HIZ";
inline constexpr char kSpeedGroup[] = "Speed parameters:";
inline constexpr char kSend[] = "Send";
inline constexpr char kBackward[] = "Backward";
inline constexpr char kForward[] = "Forward";
inline constexpr char kParametersButton[] = "Parameters";
inline constexpr char kParametersHint[] = "Show or hide the motor parameters";
inline constexpr char kMotionGroup[] = "Motor:";

// The parameters panel.
inline constexpr char kReadParameters[] = "Read parameters";
inline constexpr char kApplyParameters[] = "Apply all parameters";
inline constexpr char kChange[] = "Change";
// The captions ending in " = " or ": " are followed directly by the value they introduce.
inline constexpr char kFullStepSpeed[] = "FULL_STEP_SPEED = ";
inline constexpr char kMicrostepping[] = "Microstepping: ";
inline constexpr char kDeenergize[] = "DEENERGIZE MOTOR IN CASE OF:";

// ---- The "Motor control commands" page ----
inline constexpr char kMotorCommandsPage[] = "Motor control commands";
// The leading spaces are part of the group boxes' titles. MotorCommandsPage trims them before
// using the titles in the icon tooltips.
inline constexpr char kSpeedSettings[] = "      Speed settings";
inline constexpr char kMovementSettings[] = "      Movement settings";
inline constexpr char kMotorControlSettings[] = "      Motor control settings";
inline constexpr char kInterruptionsSettings[] = "      Interruptions settings";
inline constexpr char kAdd[] = "Add";
// This is the text on each group's collapse button, and kCollapseHint is that button's tooltip.
inline constexpr char kCollapse[] = "<<<";
inline constexpr char kCollapseHint[] = "Hide the group";
// It ends in ": " because the trimmed group title is appended to it for each icon's tooltip.
inline constexpr char kExpandHint[] = "Show the group: ";
// These are the starting captions of the radio buttons when a group is built. Refresh later
// replaces them with the texts from the group's view, and the trailing spaces of kDisable are part
// of the caption.
inline constexpr char kEnable[] = "Enable";
inline constexpr char kDisable[] = "Disable   ";
// Used as the tooltip of the page's all-parameters button.
inline constexpr char kAllRegisters[] = "Set all parameters";
inline constexpr char kTargetCaption[] = "Target:";
inline constexpr char kValueCaption[] = "Value:";

// ---- The "Set all parameters" dialog ----
inline constexpr char kSpeedBox[] = "Speed settings";
inline constexpr char kSetAcceleration[] = "Set Acceleration";
inline constexpr char kSetDeceleration[] = "Set Deceleration";
inline constexpr char kSetMaxSpeed[] = "Set Max. Speed";
inline constexpr char kSetMinSpeed[] = "Set Min. Speed";
inline constexpr char kAutoMinSpeed[] = "Auto calculate min speed:";
inline constexpr char kFullStepBox[] = "Full Step Speed";
inline constexpr char kFullStepThreshold[] = "Full Step Speed Threshold";
inline constexpr char kSetDirection[] = "Set Direction:";
inline constexpr char kAddSpeed[] = "Add speed settings";
inline constexpr char kCurrentBox[] = "Motor current settings";
inline constexpr char kSetAccCurrent[] = "Set acceleration current";
inline constexpr char kSetDecCurrent[] = "Set deceleration current";
inline constexpr char kSetWorkCurrent[] = "Set operation current";
inline constexpr char kSetHoldCurrent[] = "Set holding current";
inline constexpr char kAddCurrent[] = "Add current settings";
inline constexpr char kMicrostepBox[] = "Microstepping";
inline constexpr char kSetMicrostep[] = "Set microstepping mode";
inline constexpr char kAddMicrostep[] = "Add microstepping";
inline constexpr char kGoUntilBox[] = "GO_UNTIL input";
inline constexpr char kSetGoUntilInput[] = "Set GO_UNTIL input";
inline constexpr char kAddAll[] = "Add all settings";
// The four captions below follow the page's group order: speed, movement, motor control and
// interruptions.
inline constexpr char kShowBox[] = "Show at the main screen:";
inline constexpr char kShowSpeed[] = "Speed settings group";
inline constexpr char kShowMovement[] = "Movement settings group";
inline constexpr char kShowMotorControl[] = "Motor control settings group";
inline constexpr char kShowInterruptions[] = "Interruptions group";
inline constexpr char kClose[] = "Close";

}  // namespace quarn::ui::motor_texts
