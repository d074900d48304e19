/*
 * Holds one constant row per ladder command: control name, button caption, popup text, shortcut,
 * hint, preview kind and preview mnemonic, in that order. An empty field means the command is not
 * offered that way. LadderCommands hands out the whole table for building buttons and the popup
 * menu, CommandOf finds the row for one command, and HintWithShortcut builds a tooltip from a row.
 * The coil has two rows: CoilOutput for its button and MenuCoilOutput for its popup item, and both
 * share one hint.
 */
#include "ladder/ladder_commands.h"

#include "ladder/ladder_texts.h"

namespace quarn::ladder {
namespace {

using C = LadderCommand;
using P = PreviewKind;
namespace t = texts;

// The function keys follow the habit of ladder editors: F5 and F6 contacts, F7 the coil, F8 an
// instruction, F9 the wires; shift gives the variant.
constexpr CommandEntry kCommands[] = {
    {C::OpenContact, "BtnAddNOContact", "", t::kMenuOpenContact, "F5", t::kHintOpenContact,
     P::Instruction, "LD"},
    {C::CloseContact, "BtnAddNCContact", "", t::kMenuCloseContact, "F6", t::kHintCloseContact,
     P::Instruction, "LDI"},
    {C::RisingEdge, "BtnAddRisingEdge", "", t::kMenuRisingEdge, "Shift+F5", t::kHintRisingEdge,
     P::Instruction, "LDP"},
    {C::FallingEdge, "BtnAddFallingEdge", "", t::kMenuFallingEdge, "Shift+F6", t::kHintFallingEdge,
     P::Instruction, "LDF"},
    {C::CoilOutput, "BtnAddCoilOutput", "", "", "F7", t::kHintCoilOutput, P::Instruction, "OUT"},
    {C::InverseLogic, "btnAddInverseLogic", "", t::kMenuInverseLogic, "Shift+F8",
     t::kHintInverseLogic, P::Instruction, "INV"},
    {C::AddInstruction, "BtnAddInstruction", "", t::kMenuAddInstruction, "F8",
     t::kHintAddInstruction, P::Instruction, "END"},
    {C::HorizontalLine, "BtnAddHorizontalLine", "", t::kMenuHorizontalLine, "F9",
     t::kHintHorizontalLine, P::HorizontalLine, ""},
    {C::VerticalLine, "BtnAddVerticalLine", "", t::kMenuVerticalLine, "Shift+F9",
     t::kHintVerticalLine, P::VerticalLine, ""},
    {C::Mov, "BtnAddMovInstr", t::kMov, "", "Ctrl+M", t::kHintMov, P::Instruction, "MOV"},
    {C::DMov, "BtnAddDMovInstr", t::kDMov, "", "Ctrl+Shift+M", t::kHintDMov, P::Instruction,
     "DMOV"},
    {C::LdCompare, "BtnAddLDInstr", t::kLdCompare, "", "Ctrl+L", t::kHintLdCompare, P::Instruction,
     "LD="},
    {C::DldCompare, "BtnAddDLDInstr", t::kDldCompare, "", "Ctrl+Shift+L", t::kHintDldCompare,
     P::Instruction, "DLD="},
    {C::MenuCoilOutput, "", "", t::kMenuCoilOutput, "", t::kHintCoilOutput, P::None, ""},
    {C::DeleteInstruction, "", "", t::kMenuDeleteInstruction, "Ctrl+Del", "", P::None, ""},
    {C::DeleteAllLinks, "", "", t::kMenuDeleteAllLinks, "Ctrl+Shift+Del", "", P::None, ""},
    {C::DeleteHorizontalLine, "", "", t::kMenuDeleteHorizontalLine, "Alt+Del", "", P::None, ""},
    {C::DeleteVerticalLines, "", "", t::kMenuDeleteVerticalLines, "Alt+Shift+Del", "", P::None, ""},
    {C::ClearCells, "", "", t::kMenuClear, "Del", "", P::None, ""},
    {C::CopyCells, "", "", t::kMenuCopyCells, "Ctrl+C", "", P::None, ""},
    {C::PasteCells, "", "", t::kMenuPasteCells, "Ctrl+V", "", P::None, ""},
    {C::AppendRow, "BtnAddStringToGrid", t::kAddRow, "", "", t::kHintAppendRow, P::None, ""},
    {C::InsertRow, "BtnAddStringToMiddle", t::kAddRow, "", "Ctrl+Ins", t::kHintInsertRow, P::None,
     ""},
    {C::AddColumnAtCursor, "BtnAddColumnToMiddle", t::kAddColumn, "", "Ctrl+Shift+Ins",
     t::kHintColumnAtCursor, P::None, ""},
    {C::AddColumnAtEnd, "BtnAddColumnToEnd", t::kAddColumn, "", "", t::kHintColumnAtEnd, P::None,
     ""},
    {C::DeleteColumn, "BtnDeleteColumn", t::kDeleteColumn, "", "", t::kHintDeleteColumn, P::None,
     ""},
    {C::DeleteRow, "BtnDeleteRow", t::kDeleteRow, "", "", t::kHintDeleteRow, P::None, ""},
    {C::ClearLadder, "BtnClearLadder", t::kClear, "", "", t::kHintClear, P::None, ""},
    {C::SaveToFile, "btnSaveLDToFile", t::kSaveToFile, "", "Ctrl+S", t::kHintSave, P::None, ""},
    {C::ReadFromFile, "btnReadLDFromFile", t::kReadFromFile, "", "Ctrl+O", t::kHintRead, P::None,
     ""},
    {C::Compile, "btnCompileLDtoIL", t::kCompileLdToIl, "", "F4", t::kHintCompile, P::None, ""},
    {C::IlToLd, "btnIlToLD", t::kIlToLd, "", "Shift+F4", t::kHintIlToLd, P::None, ""},
    {C::Print, "btnPrinterLD", "", "", "Ctrl+P", t::kHintPrint, P::None, ""},
    {C::ZoomIn, "btnIncScale", "", "", "Ctrl++", t::kHintZoomIn, P::None, ""},
    {C::ZoomOut, "btnDecScale", "", "", "Ctrl+-", t::kHintZoomOut, P::None, ""},
    {C::ZoomReset, "btnScale0", "", "", "Ctrl+0", t::kHintZoomReset, P::None, ""},
    {C::Export, "", "", t::kMenuExport, "", t::kHintExport, P::None, ""},
};

}  // namespace

// The span covers the table in its written order, which differs from the enum's order: Export
// comes last here but before the zoom commands in the enum.
std::span<const CommandEntry> LadderCommands() { return kCommands; }

// A linear scan in which the first row with a matching Command wins; every command appears in
// exactly one row, so the order of the rows decides nothing.
const CommandEntry& CommandOf(LadderCommand command) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.Command == command) return entry;
  }
  // A command with no row would get the OpenContact row, with its F5 shortcut and its LD preview,
  // rather than an error.
  return kCommands[0];  // every command has a row; a test checks it
}

std::string HintWithShortcut(const CommandEntry& entry) {
  // A row with no hint falls back to its menu text: DeleteInstruction gives its menu text followed
  // by " (Ctrl+Del)".
  std::string hint(entry.Hint.empty() ? entry.MenuText : entry.Hint);
  // Without a shortcut the hint stands alone, as it does for AppendRow.
  if (!entry.Shortcut.empty()) hint += " (" + std::string(entry.Shortcut) + ")";
  return hint;
}

}  // namespace quarn::ladder
