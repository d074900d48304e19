// Texts of the application shell shown to the user, kept in one place so tests can name them.
#pragma once

#include <string_view>

namespace quarn::shell::texts {

// Main window.
inline constexpr std::string_view kTitlePrefix = "Quarn-Program-Modbus, ver.";
inline constexpr std::string_view kTitleSeparator = "  -  ";
inline constexpr std::string_view kShowLogList = "Show Log List";
// The title of the workbench's message boxes: short, where the window title would be cut.
inline constexpr std::string_view kMessageTitle = "Quarn workbench";

// Documents and their files.
inline constexpr std::string_view kUntitled = "Untitled";
inline constexpr std::string_view kUntitledFileStem = "untitled";
inline constexpr std::string_view kModifiedMark = "*";
inline constexpr std::string_view kDocumentTitleSeparator = " - ";
inline constexpr std::string_view kUnsavedChanges = "The ";
inline constexpr std::string_view kUnsavedChangesTail =
    " has changes that are not saved. Save them?";
inline constexpr std::string_view kRecentFilesStoreName = "recent-files";

// Settings file. The original tool read it silently; a caller that wants to tell the user why
// the defaults are in use shows these.
inline constexpr std::string_view kSettingsFileName = "quarn-program-modbus.txt";
inline constexpr std::string_view kSettingsMissing = "Settings file not found: ";
inline constexpr std::string_view kSettingsUnreadable = "Can not read settings file ";
inline constexpr std::string_view kSettingsNotAFile = "Settings file is not a regular file: ";
inline constexpr std::string_view kSettingsTooLarge = "Settings file is too large: ";
inline constexpr std::string_view kSettingsDefaultsUsed = ". Default settings are used.";

// Transfer-log window.
inline constexpr std::string_view kLogCaption = "Data transition logs";
inline constexpr std::string_view kLogClear = "Clear";
inline constexpr std::string_view kLogSaveToFile = "Save to file";
inline constexpr std::string_view kLogSend = " Send: ";
inline constexpr std::string_view kLogRecv = " Recv: ";
inline constexpr std::string_view kLogError = "Error: ";
inline constexpr std::string_view kLogStr = "Str: ";
inline constexpr std::string_view kLogFolderError = "Can not create folder \"logs\": ";
inline constexpr std::string_view kLogSaveError = "Error saving log to file: ";
inline constexpr std::string_view kLogSaved = "Transferring log is saved to file: ";
// Beside the buttons: where "Save to file" and the automatic saves write.
inline constexpr std::string_view kLogFolderShown = "Log files go to: ";

// "Program Settings" dialog.
inline constexpr std::string_view kSettingsCaption = "Program Settings";
inline constexpr std::string_view kLdCompilation = "Ladder Diagram compilation:";
inline constexpr std::string_view kAddCompilationInfo = "Add compilation information to log file";
inline constexpr std::string_view kMaxBlocks = "Maximum blocks in a fragment";
inline constexpr std::string_view kStatusTimer = "Get status timer:";
inline constexpr std::string_view kStatusTimer200ms = "200 ms";
inline constexpr std::string_view kStatusTimer10sec = "10 sec";
inline constexpr std::string_view kTimeouts = "Timeouts:";
inline constexpr std::string_view kTimeoutLabel = "TIMEOUT = ";
inline constexpr std::string_view kTimeout2Label = "TIMEOUT2 = ";
inline constexpr std::string_view kTimeoutsNote1 = "Timeouts can be changed";
inline constexpr std::string_view kTimeoutsNote2 = "via setting file ";
inline constexpr std::string_view kTimeoutsNote3 = "\"quarn-program-modbus.txt\"";
// The three lines above say less than they seem to: the two times shown are fixed.
inline constexpr std::string_view kTimeoutsNoteFixed =
    "The two times above are fixed. The file sets the link's timeouts (COMPORT_TIMEOUT_READ, "
    "COMPORT_TIMEOUT_READ2, COMPORT_TIMEOUT_HANDLE, RESPONSE_HANDLE_TIMEOUT1, CYCLE_READ_DELAY, "
    "GENERAL_TIMEOUT) and the status timer (STATE_REQ); it is read once, at start, from ";
inline constexpr std::string_view kApply = "Apply";

}  // namespace quarn::shell::texts
