// The "Ladder Diagram Mode" page: the element tool bar, the ladder grid's view, the change box,
// the popup menu and the buttons under the grid, bound to the ladder model. The model, the
// editing rules and the compiler decide; the page forwards the user's actions and shows what they
// say.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ladder/change_box.h"
#include "ladder/edit_journal.h"
#include "ladder/ladder_commands.h"
#include "ladder/ladder_editor.h"
#include "ladder/ladder_grid.h"
#include "ladder/region_clipboard.h"
#include "shell/document_state.h"
#include "ui/widgets/document_dialogs.h"

class QCheckBox;
class QMenu;
class QPrinter;

namespace quarn::compiler {
class CompileTrace;
}
namespace quarn::shell {
struct TCommonDatas;
}

namespace quarn::ui {

class ChangeBoxPanel;
class LDMGrid;
class LadderToolBar;

class LadderPage : public QWidget {
  Q_OBJECT

 public:
  using MessageShower = std::function<void(const QString&)>;
  // Answers a question: true for Yes / OK.
  using QuestionAsker = std::function<bool(const QString&, ladder::QuestionKind)>;
  // Receives the IL of a successful compilation.
  using CompiledHandler = std::function<void(const std::vector<std::string>&)>;
  // Asks what becomes of unsaved edits before they would be lost.
  using DiscardAsker = std::function<shell::DiscardAnswer(const QString& question)>;
  // The file dialogs: the file chosen, empty when cancelled.
  using FileDialogKind = ui::FileDialogKind;
  using FileChooser = ui::FileChooser;

  // The settings give the compiler's block limit; the register names label operand cells. Both
  // must outlive the page.
  LadderPage(const shell::TCommonDatas& datas, const ladder::RegisterNames& registers,
             QWidget* parent = nullptr);
  ~LadderPage() override;

  void SetMessageShower(MessageShower shower) { showMessage_ = std::move(shower); }
  void SetQuestionAsker(QuestionAsker asker) { askQuestion_ = std::move(asker); }
  void SetCompiledHandler(CompiledHandler handler) { compiled_ = std::move(handler); }
  void SetDiscardAsker(DiscardAsker asker) { discardAsker_ = std::move(asker); }
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  // The trace of the compiler in debug.log; may be null.
  void SetCompileTrace(compiler::CompileTrace* trace) { trace_ = trace; }
  // Called whenever the grid changes under the motor-control blocks.
  void SetEntryAnchorReset(std::function<void()> reset) { anchorReset_ = std::move(reset); }
  // Where "IL to LD" takes the instruction list from (the IL editor's program).
  using IlProgramSource = std::function<std::vector<std::string>()>;
  void SetIlProgramSource(IlProgramSource source) { ilProgram_ = std::move(source); }

  ladder::LadderGrid& Grid() { return grid_; }
  ladder::LadderEditor& Editor() { return editor_; }
  // Every edit of the grid is a step to undo.
  ladder::EditJournal& Journal() { return journal_; }
  // Takes the last edit back, or does it again; false when there is none.
  bool Undo();
  bool Redo();
  LDMGrid* View() const { return view_; }
  LadderToolBar* ToolBar() const { return tools_; }
  ChangeBoxPanel* ChangePanel() const { return changePanel_; }
  // The grid's popup menu, pMenuLDM, with its items enabled for the cursor as it stands.
  QMenu* PopupMenu();
  // A control of another part of the window (the controller's), at the end of the buttons under
  // the grid.
  void AddBarWidget(QWidget* widget);

  // A command as its button, shortcut or popup item gives it.
  void Execute(ladder::LadderCommand command);
  // The zoom: the number of columns that do not fit into the view.
  int Scale() const { return scale_; }
  void SetScale(int scale);

  // The diagram as a document: its file and whether it holds unsaved edits. Every edit, undo
  // and redo of the grid counts; undoing back to the file's content clears the mark.
  const shell::TDocumentState& Document() const { return document_; }
  // Asks before the unsaved edits of the diagram would be lost; false keeps them.
  bool ConfirmDiscard();

  // Files, compilation and printing; the ...WithDialog forms ask for the file or printer.
  // Writes the diagram; the file becomes the document's.
  bool SaveLadderFile(const QString& path);
  // Reads a diagram in place of this one, asking first about unsaved edits. Answers whether the
  // file was read.
  bool LoadLadderFile(const QString& path);
  // Save: into the document's file when it has one, else as Save As.
  bool Save();
  // Save As: the save dialog proposes the document's file, its name and extension.
  bool SaveAs();
  void ReadWithDialog();
  void Compile();
  // "IL to LD": draws the program in place of the diagram, asking first when the diagram is not
  // empty (about its unsaved edits when it has any); a line that cannot be drawn changes nothing
  // and is told unless quiet (a program read back, which the user did not ask to draw). True
  // when it was drawn; the drawing is then a new document.
  bool DrawIlProgram(const std::vector<std::string>& lines, bool quiet = false);
  // A program read back from the controller: drawn as DrawIlProgram quietly does, unless the
  // diagram has unsaved edits (then it stays, and a message says how to draw the program).
  bool DrawReadProgram(const std::vector<std::string>& lines);
  // "Export...": the printed pages as a PDF, or the whole diagram as a PNG or SVG picture.
  bool ExportTo(const QString& path);
  void ExportWithDialog();
  // Prints at the standard zoom; answers the pages printed.
  int PrintTo(QPrinter& printer);
  void PrintWithDialog();
  void PrintToPdfWithDialog();

 signals:
  // The document's file or modified state changed.
  void DocumentChanged();
  // A file was read into the page or the diagram was written to it.
  void FileOpened(const QString& path);
  void FileSaved(const QString& path);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  class Events;

  QWidget* BuildButtonsUnderGrid();
  void BuildActions();
  void ShowPreview(ladder::LadderCommand command);
  void HidePreview(ladder::LadderCommand command);
  // A tool command: its preview decides whether a contact or coil may go at the cursor.
  void RunTool(ladder::LadderCommand command);
  bool RunEditCommand(ladder::LadderCommand command);
  bool RunGridCommand(ladder::LadderCommand command);
  void OpenAddElementDialog(std::uint8_t kind);
  void OpenAddInstructionDialog();
  void AddQuick(std::string_view button);
  void ClearWholeLadder();
  void OpenChangeBox(int row, int col);
  void ApplyChangeBox();
  void HideChangeBox();
  void ShowMenuAt(const QPoint& globalPosition);
  void ShowMessage(const QString& text);
  // The diagram as it stands is the document of that file from now on; none: a new document.
  void TakeFile(const QString& path);
  // An edit, undo or redo: the modified mark follows the journal's saved point.
  void NoteEdit();

  const shell::TCommonDatas& datas_;
  std::unique_ptr<Events> events_;
  ladder::LadderGrid grid_;
  ladder::EditJournal journal_;
  ladder::LadderEditor editor_;
  ladder::InstructionChangeBox changeBox_;
  ladder::RegionClipboard clipboard_;
  compiler::CompileTrace* trace_ = nullptr;
  MessageShower showMessage_;
  QuestionAsker askQuestion_;
  CompiledHandler compiled_;
  DiscardAsker discardAsker_;
  FileChooser chooseFile_;
  shell::TDocumentState document_;
  std::function<void()> anchorReset_;
  IlProgramSource ilProgram_;
  int scale_ = 0;
  bool zoomIn_ = true;
  bool zoomOut_ = true;
  QString lastFolder_;

  LadderToolBar* tools_ = nullptr;
  LDMGrid* view_ = nullptr;
  ChangeBoxPanel* changePanel_ = nullptr;
  QMenu* pMenuLDM_ = nullptr;
  QCheckBox* chbxVericalsAtRight_ = nullptr;
};

}  // namespace quarn::ui
