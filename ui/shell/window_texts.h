// Captions of the main window itself: its pages, menus and the About box.
#pragma once

namespace quarn::ui::texts {
// Pages.
inline constexpr char kLadderPage[] = "Ladder Diagram Mode";
inline constexpr char kIlPage[] = "Instructions List Mode";

// Menus.
inline constexpr char kMenuFile[] = "&File";
inline constexpr char kMenuOpen[] = "&Open...";
inline constexpr char kMenuSave[] = "&Save...";
inline constexpr char kMenuPrint[] = "&Print...";
inline constexpr char kMenuPrintPdf[] = "Print to P&DF...";
inline constexpr char kMenuQuit[] = "&Quit";
inline constexpr char kMenuEdit[] = "&Edit";
// The Edit menu names the ladder edit it takes back or does again: "Undo Place MOV".
inline constexpr char kMenuView[] = "&View";
inline constexpr char kMenuShowLogList[] = "Show &Log List";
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
