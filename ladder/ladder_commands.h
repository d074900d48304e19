// The commands of the ladder page as constant data: the control that carries each one, its
// caption or menu text, its keyboard shortcut and hint, and the element its hover preview shows.
//
// The page builds its buttons and the grid's popup menu from this table, so a command has one
// name, one shortcut and one hint wherever it is offered.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quarn::ladder {

enum class LadderCommand : std::uint8_t {
  // Tool buttons of "Main Contacts" (and their popup items).
  OpenContact,
  CloseContact,
  RisingEdge,
  FallingEdge,
  CoilOutput,
  InverseLogic,
  AddInstruction,
  HorizontalLine,
  VerticalLine,
  Mov,
  DMov,
  LdCompare,
  DldCompare,
  // Popup items only.
  MenuCoilOutput,
  DeleteInstruction,
  DeleteAllLinks,
  DeleteHorizontalLine,
  DeleteVerticalLines,
  ClearCells,
  CopyCells,
  PasteCells,
  // Buttons under the grid.
  AppendRow,
  InsertRow,
  AddColumnAtCursor,
  AddColumnAtEnd,
  DeleteColumn,
  DeleteRow,
  ClearLadder,
  // The page's file, compile, print and zoom buttons.
  SaveToFile,
  ReadFromFile,
  Compile,
  IlToLd,
  Print,
  // Popup item only.
  Export,
  ZoomIn,
  ZoomOut,
  ZoomReset,
};

// What the hover preview of a tool button shows.
enum class PreviewKind : std::uint8_t {
  None,
  Instruction,     // the catalogue entry named by PreviewMnemonic, at the cursor
  HorizontalLine,  // a wire at the cursor
  VerticalLine,    // a vertical line from the cursor down
};

struct CommandEntry {
  LadderCommand Command;
  std::string_view ControlName;  // the button's object name ("BtnAddNOContact"); empty: menu only
  std::string_view Caption;      // text on the button; empty: the button shows a picture
  std::string_view MenuText;     // popup item; empty: not in the popup
  std::string_view Shortcut;     // "F5", "Shift+F9", "Ctrl+M"; empty: none
  std::string_view Hint;
  PreviewKind Preview = PreviewKind::None;
  std::string_view PreviewMnemonic;
};

std::span<const CommandEntry> LadderCommands();
const CommandEntry& CommandOf(LadderCommand command);

// The hint with its shortcut: "Normally open contact (F5)".
std::string HintWithShortcut(const CommandEntry& entry);

}  // namespace quarn::ladder
