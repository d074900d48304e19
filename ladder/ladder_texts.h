// Every text the ladder editor shows to the user, exactly as shown.
#pragma once

#include <string_view>

namespace quarn::ladder::texts {

// Grid structure.
inline constexpr std::string_view kTooManyColumns = "Too many columns in the table.";
inline constexpr std::string_view kTooManyRows = "Too many rows in the table.";

// Placement and removal.
inline constexpr std::string_view kNoSpaceForInstruction =
    "Not enough space to add the Instruction";
inline constexpr std::string_view kNoSpaceForApplyInstruction =
    "Not enough space to add the instruction";
inline constexpr std::string_view kNoSpaceForElement = "Not enough space to add the element";
inline constexpr std::string_view kElementImpossibleHere =
    "It is impossible to place this element here";
inline constexpr std::string_view kInstructionNotPossibleHere =
    "This instruction is not possible here";

// Editing commands.
inline constexpr std::string_view kImpossibleToPlaceElement =
    "Impossible to place the element here";
inline constexpr std::string_view kInversionNotPossible =
    "Inverse logic instruction is not possible here";
inline constexpr std::string_view kWrongParameter = "Wrong parameter ";  // + 1..4
inline constexpr std::string_view kWrongParametersNumber = "Wrong parameters number";
inline constexpr std::string_view kWrongCommand = "Wrong command";

// Copy and paste of cell regions.
inline constexpr std::string_view kCannotCopyRegion = "Impossible to copy region";
inline constexpr std::string_view kCannotCopyLeftEdge =
    "Impossible to copy because of an instruction at left edge of the region";
inline constexpr std::string_view kCannotCopyRightEdge =
    "Impossible to copy because of an instruction at right edge of the region";
inline constexpr std::string_view kPasteTooManyColumns =
    "Impossible to insert cells - too many columns";
inline constexpr std::string_view kPasteOutputElsewhere =
    "Impossible to insert cells. Apply instruction can not be placed here.";
inline constexpr std::string_view kCellsNotEmpty = "Cells are not empty. Delete previous content?";

// LD files.
inline constexpr std::string_view kFileError = "File error: ";    // + file name
inline constexpr std::string_view kLineErrorStart = "Line ";      // + 0-based line index
inline constexpr std::string_view kLineErrorMiddle = " error: ";  // + the line
inline constexpr std::string_view kLineErrorEnd = "! Continue?";

// Undo and redo: the Edit menu shows "Undo " or "Redo " and the name of the edit step.
inline constexpr std::string_view kUndoPrefix = "Undo ";
inline constexpr std::string_view kRedoPrefix = "Redo ";
inline constexpr std::string_view kStepPlace = "Place ";  // + mnemonic
inline constexpr std::string_view kStepHorizontalLine = "Horizontal Line";
inline constexpr std::string_view kStepVerticalLine = "Vertical Line";
inline constexpr std::string_view kStepInversion = "Place INV";
inline constexpr std::string_view kStepDelete = "Delete";
inline constexpr std::string_view kStepDeleteInstruction = "Delete Instruction";
inline constexpr std::string_view kStepDeleteAllLinks = "Delete All Links";
inline constexpr std::string_view kStepDeleteVerticalLines = "Delete Vertical Lines";
inline constexpr std::string_view kStepDeleteHorizontalLine = "Delete Horizontal Line";
inline constexpr std::string_view kStepAppendRow = "Append Row";
inline constexpr std::string_view kStepInsertRow = "Insert Row";
inline constexpr std::string_view kStepDeleteRow = "Delete Row";
inline constexpr std::string_view kStepAddColumn = "Add Column";
inline constexpr std::string_view kStepDeleteColumn = "Delete Column";
inline constexpr std::string_view kStepClear = "Clear";
inline constexpr std::string_view kStepPaste = "Paste";
inline constexpr std::string_view kStepChange = "Change ";  // + the new mnemonic
inline constexpr std::string_view kStepReadFile = "Read File";
inline constexpr std::string_view kStepReplaceDiagram = "Replace Diagram";
// Changes made outside any named step (a caller that set cells directly).
inline constexpr std::string_view kStepEdit = "Edit";

// Register annotation of MOV / DMOV boxes.
inline constexpr std::string_view kSetPrefix = "Set ";
inline constexpr std::string_view kSetEquals = " = ";

}  // namespace quarn::ladder::texts
