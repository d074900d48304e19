// Captions of the main window itself: its pages, menus and the About box.
#pragma once

namespace quarn::ui::texts {
// Pages.
inline constexpr char kLadderPage[] = "Ladder Diagram Mode";
inline constexpr char kIlPage[] = "Instructions List Mode";

// Menus.
inline constexpr char kMenuFile[] = "&File";
inline constexpr char kMenuOpenRecent[] = "Open &Recent";
inline constexpr char kMenuClearRecent[] = "&Clear the List";
inline constexpr char kMenuQuit[] = "&Quit";
inline constexpr char kMenuEdit[] = "&Edit";
// The Edit menu names the ladder edit it takes back or does again: "Undo Place MOV".
inline constexpr char kMenuProgram[] = "&Program";
inline constexpr char kMenuController[] = "&Controller";
inline constexpr char kMenuView[] = "&View";
inline constexpr char kMenuShowLogList[] = "Show &Log List";
inline constexpr char kMenuNextPage[] = "&Next Page";
inline constexpr char kMenuPreviousPage[] = "P&revious Page";
inline constexpr char kMenuTools[] = "&Tools";
inline constexpr char kMenuProgramSettings[] = "Program &Settings...";
inline constexpr char kMenuCommParameters[] = "&Comm. parameters...";
inline constexpr char kMenuHelp[] = "&Help";
inline constexpr char kMenuAbout[] = "&About";
inline constexpr char kAboutTitle[] = "About";
inline constexpr char kAboutText[] =
    "Workbench for the programmable stepper-motor controllers of the KLEM line. This build does:";
// What this build does; each page that joins the window adds its own line (AddAboutFeature).
inline constexpr const char* kAboutFeatures[] = {
    "Instruction list: editing, numbering, clean-up, files and printing",
    "Upload of the program into the controller and reading it back, over Modbus ASCII on a "
    "serial port",
    "Monitoring of the controller's inputs, outputs, run/stop state, errors and motion",
    "The controller's own communication parameters",
    "A log of every frame sent and received",
    "A built-in controller simulator, the \"Simulator\" port",
};

// An event handler that failed: its action is dropped, the window goes on.
inline constexpr char kOutOfMemory[] =
    "Out of memory: the last action was not completed. Save your work.";
inline constexpr char kActionFailed[] = "The last action was not completed: ";

}  // namespace quarn::ui::texts
