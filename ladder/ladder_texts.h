// Every text the ladder editor shows to the user, exactly as shown.
#pragma once

#include <string_view>

namespace quarn::ladder::texts {

// Grid structure.
inline constexpr std::string_view kTooManyColumns = "Too many columns in the table.";
// Pairs with kTooManyColumns: the grid's two size limits each have their own text.
inline constexpr std::string_view kTooManyRows = "Too many rows in the table.";

// Placement and removal.
inline constexpr std::string_view kNoSpaceForInstruction =
    "Not enough space to add the Instruction";
// Differs from kNoSpaceForInstruction only in the case of its "i"; the two are separate constants,
// so each caller's text stays exactly as shown.
inline constexpr std::string_view kNoSpaceForApplyInstruction =
    "Not enough space to add the instruction";
// AddInversion shows this when the cursor is in the last column and no column can be appended at
// the end.
inline constexpr std::string_view kNoSpaceForElement = "Not enough space to add the element";
// CanPlaceLine shows this, when asked to, for a cell left of the rail or one that holds a kind
// closed to the wire; a cell off the grid fails without it.
inline constexpr std::string_view kElementImpossibleHere =
    "It is impossible to place this element here";
// Kept apart from kElementImpossibleHere, so instructions and plain elements can be refused in
// different words.
inline constexpr std::string_view kInstructionNotPossibleHere =
    "This instruction is not possible here";

// Editing commands.
inline constexpr std::string_view kImpossibleToPlaceElement =
    "Impossible to place the element here";
// AddInversionAtCursor shows this after AddInversion fails, so it can come right after a message
// from AddInversion itself, such as kElementImpossibleHere.
inline constexpr std::string_view kInversionNotPossible =
    "Inverse logic instruction is not possible here";
// The trailing space separates the slot number that AddQuickInstruction appends, giving for
// example "Wrong parameter 2".
inline constexpr std::string_view kWrongParameter = "Wrong parameter ";  // + 1..4
// Reports a wrong count of parameters, where kWrongParameter names a single slot.
inline constexpr std::string_view kWrongParametersNumber = "Wrong parameters number";
inline constexpr std::string_view kWrongCommand = "Wrong command";

// The ladder page: its tool page, the popup menu, the buttons and the change box.
inline constexpr std::string_view kMainContacts = "Main Contacts";
// Popup menu entries start with kMenu. kMenuClear and kClear hold the same text but are separate
// constants, so the menu item and the button can be changed independently.
inline constexpr std::string_view kMenuOpenContact = "Open contact";
inline constexpr std::string_view kMenuCloseContact = "Close contact";
inline constexpr std::string_view kMenuRisingEdge = "Add rising edge contact";
inline constexpr std::string_view kMenuFallingEdge = "Add falling edge contact";
inline constexpr std::string_view kMenuCoilOutput = "Add coil output";
inline constexpr std::string_view kMenuInverseLogic = "Add logic inversion";
inline constexpr std::string_view kMenuAddInstruction = "Add Instruction";
inline constexpr std::string_view kMenuHorizontalLine = "Add horizontal line";
inline constexpr std::string_view kMenuVerticalLine = "Add vertical line";
inline constexpr std::string_view kMenuDeleteInstruction = "Delete instruction";
inline constexpr std::string_view kMenuDeleteAllLinks = "Delete all  links";
inline constexpr std::string_view kMenuDeleteHorizontalLine = "Delete horizontal line";
inline constexpr std::string_view kMenuDeleteVerticalLines = "Delete vertical lines";
inline constexpr std::string_view kMenuClear = "Clear";
inline constexpr std::string_view kMenuCopyCells = "Copy cells";
inline constexpr std::string_view kMenuPasteCells = "Paste cells";
// Captions of the quick-instruction buttons; for the comparison buttons, QuickMnemonic joins "LD"
// or "DLD" with the chosen comparison to form the full mnemonic.
inline constexpr std::string_view kMov = "MOV";
inline constexpr std::string_view kDMov = "DMOV";
inline constexpr std::string_view kLdCompare = "LD*";
inline constexpr std::string_view kDldCompare = "DLD*";
inline constexpr std::string_view kAddRow = "Add row";
inline constexpr std::string_view kAddColumn = "Add Column";
inline constexpr std::string_view kDeleteColumn = "Delete Column";
inline constexpr std::string_view kDeleteRow = "Delete Row";
inline constexpr std::string_view kClear = "Clear";
inline constexpr std::string_view kVerticalsAtRight = "Vericals at right";
inline constexpr std::string_view kSaveToFile = "Save To File";
inline constexpr std::string_view kReadFromFile = "Read From File";
// The two directions between the diagram and the instruction list; kReadProgramNotDrawn refers the
// user to the second one by its caption.
inline constexpr std::string_view kCompileLdToIl = "Compile LD to IL";
inline constexpr std::string_view kIlToLd = "IL to LD";
inline constexpr std::string_view kMenuExport = "Export...";
inline constexpr std::string_view kPrint = "Print";
// Caption of the change box; the undo step it makes is named with kStepChange.
inline constexpr std::string_view kChangeInstruction = "Change Instruction";
inline constexpr std::string_view kOk = "Ok";
// "Clear" asks first when the diagram holds anything: one click must not lose a whole diagram.
inline constexpr std::string_view kClearQuestion = "The diagram is not empty. Clear it?";

// Hints of the tool buttons and the page's commands (the shortcut follows in brackets).
inline constexpr std::string_view kHintOpenContact = "Normally open contact";
inline constexpr std::string_view kHintCloseContact = "Normally closed contact";
inline constexpr std::string_view kHintRisingEdge = "Rising-edge contact";
inline constexpr std::string_view kHintFallingEdge = "Falling-edge contact";
// PreviewInstruction draws this coil in the last column, with horizontal lines from the cursor, or
// from the rail, up to it.
inline constexpr std::string_view kHintCoilOutput = "Output coil at the end of the row";
inline constexpr std::string_view kHintInverseLogic = "Logic inversion";
inline constexpr std::string_view kHintAddInstruction = "Instruction from the catalogue";
inline constexpr std::string_view kHintHorizontalLine = "Horizontal line";
// AddVerticalLine marks the cursor's row and the row below it, and appends a row when the cursor
// is on the last one.
inline constexpr std::string_view kHintVerticalLine = "Vertical line down to the next row";
inline constexpr std::string_view kHintMov = "MOV with the two operands beside";
inline constexpr std::string_view kHintDMov = "DMOV with the two operands beside";
inline constexpr std::string_view kHintLdCompare = "Comparison contact with the two operands";
inline constexpr std::string_view kHintDldCompare =
    "32-bit comparison contact with the two operands";
// Appending and inserting a row have their own hints and their own undo names, kStepAppendRow and
// kStepInsertRow.
inline constexpr std::string_view kHintAppendRow = "Add a row at the end of the diagram";
inline constexpr std::string_view kHintInsertRow = "Insert a row at the cursor";
inline constexpr std::string_view kHintColumnAtCursor = "Insert a column at the cursor";
inline constexpr std::string_view kHintColumnAtEnd = "Add a column at the right end";
inline constexpr std::string_view kHintDeleteColumn = "Delete the cursor's column";
inline constexpr std::string_view kHintDeleteRow = "Delete the cursor's row";
inline constexpr std::string_view kHintClear = "Clear the whole diagram";
inline constexpr std::string_view kHintZoomIn = "Zoom in";
inline constexpr std::string_view kHintZoomOut = "Zoom out";
inline constexpr std::string_view kHintZoomReset = "Standard zoom";
inline constexpr std::string_view kHintPrint = "Print the diagram";
inline constexpr std::string_view kHintSave = "Save the diagram to an LD file";
inline constexpr std::string_view kHintRead = "Read a diagram from an LD file";
inline constexpr std::string_view kHintCompile = "Compile the diagram into the instruction list";
inline constexpr std::string_view kHintIlToLd = "Draw the instruction list as a ladder diagram";
// Names the same three formats that kExportFilters offers.
inline constexpr std::string_view kHintExport =
    "Save the diagram as printed pages (PDF) or as one picture (PNG, SVG)";
// kLadderFileFilter and kAllFilesFilter are separate entries for the caller to join;
// kDefaultSuffix gives the same "ld" extension.
inline constexpr std::string_view kLadderFileFilter = "Ladder diagrams (*.ld)";
inline constexpr std::string_view kAllFilesFilter = "All files (*)";
inline constexpr std::string_view kPdfFilter = "PDF files (*.pdf)";
// One string holding all three filters, separated by ";;".
inline constexpr std::string_view kExportFilters =
    "PDF files (*.pdf);;PNG pictures (*.png);;SVG pictures (*.svg)";
inline constexpr std::string_view kExportTitle = "Export";

// The add-element dialog.
inline constexpr std::string_view kAddElementCaption = "...";
inline constexpr std::string_view kContactName = "Contact name";
inline constexpr std::string_view kUnfilledList = "...";
inline constexpr std::string_view kAdd = "Add";
inline constexpr std::string_view kCancel = "Cancel";
inline constexpr std::string_view kCheckOperandNumber = "Check operand number!";

// Copy and paste of cell regions.
inline constexpr std::string_view kCannotCopyRegion = "Impossible to copy region";
// Copy refuses a region whose left or right edge falls on an instruction, and each edge has its
// own text.
inline constexpr std::string_view kCannotCopyLeftEdge =
    "Impossible to copy because of an instruction at left edge of the region";
inline constexpr std::string_view kCannotCopyRightEdge =
    "Impossible to copy because of an instruction at right edge of the region";
// Pasting can fail for width alone, or because of where an apply instruction would land.
inline constexpr std::string_view kPasteTooManyColumns =
    "Impossible to insert cells - too many columns";
inline constexpr std::string_view kPasteOutputElsewhere =
    "Impossible to insert cells. Apply instruction can not be placed here.";
// A question rather than a report: pasting over filled cells asks before it replaces their
// content.
inline constexpr std::string_view kCellsNotEmpty = "Cells are not empty. Delete previous content?";

// LD files.
inline constexpr std::string_view kFileError = "File error: ";    // + file name
inline constexpr std::string_view kLineErrorStart = "Line ";      // + 0-based line index
inline constexpr std::string_view kLineErrorMiddle = " error: ";  // + the line
inline constexpr std::string_view kLineErrorEnd = "! Continue?";

// The diagram as a document of the window: "The ladder diagram "conveyor.ld" has changes that
// are not saved. Save them?".
inline constexpr std::string_view kDocumentKind = "ladder diagram";
// The extension without its dot; kLadderFileFilter names the same extension as "*.ld".
inline constexpr std::string_view kDefaultSuffix = "ld";
inline constexpr std::string_view kSaveAs = "Save As";
// Shown after a read from the controller when the diagram has unsaved changes, so those changes
// are not drawn over.
inline constexpr std::string_view kReadProgramNotDrawn =
    "The program read from the controller is in the IL list. It was not drawn on the ladder "
    "page, since the ladder diagram has changes that are not saved; \"IL to LD\" draws it.";

// Undo and redo: the Edit menu shows "Undo " or "Redo " and the name of the edit step.
inline constexpr std::string_view kUndoPrefix = "Undo ";
// The Edit menu joins a prefix with a step name, for example "Undo " and "Place MOV" giving "Undo
// Place MOV".
inline constexpr std::string_view kRedoPrefix = "Redo ";
inline constexpr std::string_view kStepPlace = "Place ";  // + mnemonic
inline constexpr std::string_view kStepHorizontalLine = "Horizontal Line";
inline constexpr std::string_view kStepVerticalLine = "Vertical Line";
// Uses the "Place " form with the mnemonic fixed, so an inversion reads like any other placement
// in the Edit menu.
inline constexpr std::string_view kStepInversion = "Place INV";
inline constexpr std::string_view kStepDelete = "Delete";
inline constexpr std::string_view kStepDeleteInstruction = "Delete Instruction";
// DeleteAllLinks opens this step and then calls DeleteVerticalLines, which opens
// kStepDeleteVerticalLines inside it.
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
// Changing a box to DMOV is named "Change DMOV".
inline constexpr std::string_view kStepChange = "Change ";  // + the new mnemonic
inline constexpr std::string_view kStepReadFile = "Read File";
inline constexpr std::string_view kStepReplaceDiagram = "Replace Diagram";
// Changes made outside any named step (a caller that set cells directly).
inline constexpr std::string_view kStepEdit = "Edit";

// Register annotation of MOV / DMOV boxes.
inline constexpr std::string_view kSetPrefix = "Set ";
// Both pieces carry their own spaces, so callers join them with the register parts without adding
// any.
inline constexpr std::string_view kSetEquals = " = ";

}  // namespace quarn::ladder::texts
