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
    "Workbench for the programmable stepper-motor controllers of the KLEM line: instruction "
    "list and ladder diagram programming, upload and download over Modbus ASCII, monitoring, "
    "debugging and direct motor control.";

}  // namespace quarn::ui::texts
