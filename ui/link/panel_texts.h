// Captions of the left panel and the status panel that are the window's own; texts that belong
// to the link's rules (results, questions, log lines) live with the link.
#pragma once

namespace quarn::ui::texts {

// Left panel.
inline constexpr char kComPort[] = "COM port: ";
inline constexpr char kId[] = "ID:";
inline constexpr char kCommParameters[] = "Comm. parameters";
inline constexpr char kSelectModel[] = "Select model";
inline constexpr char kRunStop[] = "Run/Stop";
inline constexpr char kErrors[] = "Errors";
inline constexpr char kClearErrors[] = "Clear errors";
// The general error lamp while no controller has told its errors.
inline constexpr char kErrorsUnknown[] = "Unknown";
// The connect button's caption as the window opens; after a disconnect it reads "Connect".
inline constexpr char kConnectFirst[] = "Connect ";
// The connect button as a command of the window's menu.
inline constexpr char kMenuConnect[] = "&Connect";
inline constexpr char kMenuDisconnect[] = "&Disconnect";
inline constexpr char kConnectHint[] = "Connect to the controller, or disconnect";
inline constexpr char kRom[] = "ROM";
inline constexpr char kModbus[] = "Modbus";
inline constexpr char kBattery[] = "CR2032";
inline constexpr char kReplaceBattery[] = "Replace the  battery";
inline constexpr char kUserProgram[] = "User program";
inline constexpr char kLine[] = "line:";
inline constexpr char kCode[] = "code:";
inline constexpr char kProgramSettingsHint[] = "Program Settings";
// The hidden language selector: caption and language code.
struct LanguageItem {
  const char* caption;
  const char* code;
};
inline constexpr LanguageItem kLanguages[] = {
    {"English", "EN"}, {"Russian", "RU"}, {"Spanish", "ES"}};

// Status panel.
inline constexpr char kCommunication[] = "Communication:";
inline constexpr char kReading[] = "Reading: ";
inline constexpr char kSupplyVoltage[] = "Supply Voltage";
inline constexpr char kInternalVoltage[] = "Internal Voltage";
inline constexpr char kDebuggingMode[] = "Controller is in the debugging mode";

// The in-process simulator as a port.
inline constexpr char kSimulatorFailed[] = "The controller simulator could not start: ";
inline constexpr char kSimulatorMemoryFailed[] = "The simulator's program memory was not kept: ";
// While it is connected, its inputs and its RUN/STOP switch are the user's to work.
inline constexpr char kSimulatorSwitchRun[] = "Switch: RUN";
inline constexpr char kSimulatorSwitchStop[] = "Switch: STOP";
inline constexpr char kSimulatorSwitchHint[] =
    "The simulated controller's RUN/STOP switch (a real controller has its own)";
inline constexpr char kSimulatorInputHint[] = "Click to switch the simulated input";

}  // namespace quarn::ui::texts
