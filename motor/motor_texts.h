// Every text the motor-control rules show or send, in one place so that the window, the command
// line and the tests name the same strings.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quarn::motor::texts {

// ---- Direct control ----

inline constexpr std::string_view kRunModeOnly =
    "Motor control is possible in RUN mode only. Turn the controller to RUN mode.";
inline constexpr std::string_view kCheckParameter = "Check parameter";
inline constexpr std::string_view kOutOfRange = "The value is out of valid range for the device";
// Followed by the register name.
inline constexpr std::string_view kOutOfRangeFor =
    "The value is out of valid range for the device: ";
inline constexpr std::string_view kOneParameterInvalid = "One of the parameters is invalid";
inline constexpr std::string_view kWrongParameter = "Wrong parameter";
inline constexpr std::string_view kReadAllLabel = "btnSettingsReadAllParametersClick";

// The words the run acceleration and deceleration fields show before their number.
inline constexpr std::string_view kRunAcceleration = "Acceleration = ";
inline constexpr std::string_view kRunDeceleration = "Deceleration = ";

// The microstep selector of the panel; the blocks' selector writes "1/1" for the first item.
inline constexpr std::array<std::string_view, 8> kPanelMicrosteps = {
    "1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/128", "1/256"};
inline constexpr std::array<std::string_view, 8> kBlockMicrosteps = {
    "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/128", "1/256"};

// Two-position switches: the text at position 0 and at position 1.
struct SwitchTexts {
  std::string_view Position0;
  std::string_view Position1;
};
inline constexpr SwitchTexts kMinSpeedSwitch = {"Use MIN_SPEED for MOVE commands",
                                                "Calcuate optimal MIN speed for MOVE commands"};
inline constexpr SwitchTexts kFullStepSwitch = {"Change to full step mode at FULL_STEP_SPEED",
                                                "Disable full step mode at FULL_STEP_SPEED"};
inline constexpr SwitchTexts kCheckInputSwitch = {"Check input level at start",
                                                  "Do not Check input level at start"};
inline constexpr SwitchTexts kEdgeSwitch = {"Rising edge", "Falling edge"};
inline constexpr SwitchTexts kStopSwitch = {"Smooth stop", "Hard stop"};

// The error-handling boxes, bit 0 first.
inline constexpr std::array<std::string_view, 4> kErrorHandlingBoxes = {
    "Thermal error", "Software error", "CMD error", "Data error"};

// ---- Motor-control blocks ----

inline constexpr std::string_view kImpossibleToPlace = "Impossible to place the instruction here";
// The name of a block in the Edit menu: "Undo Block ACCEL".
inline constexpr std::string_view kStepBlock = "Block ";
inline constexpr std::string_view kNoContact = "None";
inline constexpr std::string_view kEntryCaption = "Entry condition - ";
inline constexpr std::string_view kEntryCaptionNone = "Entry condition - none";
inline constexpr std::string_view kEntryNonePicture = " _____ ";
inline constexpr std::string_view kDialogEntryCaption = "Entry Condition";
inline constexpr std::string_view kJoint = "joint";
inline constexpr std::string_view kMinHint = "min=";
inline constexpr std::string_view kMaxHint = "; max=";
inline constexpr std::string_view kTargetHint = "Min=-2147483647; max=2147483647 ";

// The entry condition a new workbench starts with: LDP M108.
inline constexpr std::string_view kDefaultContact = "LDP";
inline constexpr char kDefaultLetter = 'M';
inline constexpr std::int32_t kDefaultNumber = 108;
inline constexpr std::string_view kDefaultNumberText = "108";

// Group captions of the register table that fill the three parameter groups.
inline constexpr std::string_view kSpeedGroupCaption = "Speed settings";
inline constexpr std::string_view kMovementGroupCaption = "Movement settings";
inline constexpr std::string_view kMotorControlGroupCaption = "Motor control parameters";

// ---- "Set all parameters" ----

inline constexpr std::string_view kAllParametersCaption = "Set all parameters";

}  // namespace quarn::motor::texts
