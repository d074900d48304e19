// The "Instructions List Mode" page: the IL program with its numbers and values columns, the
// file, clean-up, numbering and print commands, and the program transfer controls. The rules are
// program_model::IlEditor's; this page holds the text and forwards events.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "program_model/il_editor.h"
#include "shell/document_state.h"
#include "ui/widgets/document_dialogs.h"

class QAction;
class QCheckBox;
class QColor;
class QLabel;
class QMenu;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTimer;

namespace quarn::ui {

class IlColumnSync;
class IlProgramEdit;

class IlEditorPage : public QWidget {
  Q_OBJECT

 public:
  // Answers "The program list is not empty. Clear the list?".
  using ClearAsker = std::function<program_model::ClearAnswer()>;
  // Tells the user about a failure (title, text).
  using MessageShower = std::function<void(const QString&, const QString&)>;
  // Asks what becomes of unsaved edits before they would be lost.
  using DiscardAsker = std::function<shell::DiscardAnswer(const QString& question)>;
  // The file dialogs: the file chosen, empty when cancelled.
  using FileDialogKind = ui::FileDialogKind;
  using FileChooser = ui::FileChooser;

  explicit IlEditorPage(QWidget* parent = nullptr);
  ~IlEditorPage() override;

  void SetClearAsker(ClearAsker asker) { clearAsker_ = std::move(asker); }
  void SetMessageShower(MessageShower shower) { showMessage_ = std::move(shower); }
  void SetDiscardAsker(DiscardAsker asker) { discardAsker_ = std::move(asker); }
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

  // The program as a document: its file and whether it holds unsaved edits.
  const shell::TDocumentState& Document() const { return document_; }
  // Asks before the unsaved edits of the list would be lost; false keeps them.
  bool ConfirmDiscard();

  // The columns' lines: one per text block, none for an empty column.
  std::vector<std::string> ProgramLines() const;
  bool ProgramEmpty() const;
  const std::vector<std::string>& NumberLines() const;
  void SetProgramText(const QString& text);
  // Fills the program column (a program read from the controller) and numbers it afresh.
  void SetProgramLines(const std::vector<std::string>& lines);
  // Replaces one line of the program column (an upload turned it into a comment line).
  void ReplaceLine(int index, const std::string& text);
  // Selects the whole line in the program column and scrolls to it.
  void HighlightLine(int line);

  // Loads a program file into the program column (asking first when it is not empty). Answers
  // whether the file's lines went into the list.
  bool LoadProgramFile(const QString& path);
  // Saves the program column; false (after telling the user) when the file was not written.
  bool SaveProgramFile(const QString& path);
  // Save: into the document's file when it has one, else as Save As.
  bool Save();
  // Save As: the save dialog proposes the document's file, its name and extension.
  bool SaveAs();
  // Empties the list: a new document without a file. ClearClicked asks about unsaved edits first.
  void ClearProgram();
  void ClearClicked();
  void CleanUp();
  // Renumbers the whole program whatever the limit.
  void Enumerate();
  // Recomputes the numbers column from that line on.
  void RenumberLines(int start);
  // Puts the caret at the start of the line in all three columns (line 0 past the end).
  void SetCurrentInstrStr(int line);
  // Prints the listing; answers the pages printed.
  int PrintProgram(QPrinter& printer);

  // Program download progress: the reading panel and its "Commands: " count. While the panel
  // shows, the rest of the page takes no input (SetReadingLock), but the panel stays readable
  // and its Cancel button works.
  void ShowReadingPanel(bool shown);
  void SetReadingLock(bool locked);
  void ShowReadingCount(int count);
  // Upload progress: "Commands transferred: " and the bar.
  void ShowTransferProgress(int transferred, int total);
  // Download progress: the commands read so far; the bar runs without an end while the
  // reading lasts, since the program's length is not known before its end arrives.
  void ShowReadProgress(int count, bool running);
  // Upload and Read need a connected controller.
  void SetTransferEnabled(bool enabled);
  // A button of another part of the window that acts on the controller's program, beside Read.
  void AddTransferButton(QWidget* button);

  // The dialogs behind the buttons and menu items. The status poll pauses while the open
  // dialog is up and until its file is loaded (PollingPaused).
  void OpenWithDialog();
  void PrintWithDialog();
  void PrintToPdfWithDialog();

  // The page's commands, for the window's menus and the keyboard. Each button of the page
  // triggers its action. Upload and Read need a connected controller; while a program is read
  // into the list no command is open.
  struct Actions {
    QAction* open = nullptr;
    QAction* save = nullptr;
    QAction* saveAs = nullptr;
    QAction* print = nullptr;
    QAction* printPdf = nullptr;
    QAction* clear = nullptr;
    QAction* cleanUp = nullptr;
    QAction* enumerate = nullptr;
    QAction* upload = nullptr;
    QAction* read = nullptr;
  };
  const Actions& PageActions() const { return actions_; }

  const program_model::IlEditor& Editor() const { return editor_; }
  QPlainTextEdit* ProgramColumn() const;
  QPushButton* UploadButton() const { return btnSendToControllerIL_; }
  QPushButton* ReadButton() const { return btnReadProgFromController_; }
  QPushButton* CancelReadingButton() const { return btnCancelReading_; }
  bool ServiceProgramChosen() const;
  bool ReadProtectionChosen() const;

  // ---- What the debugger uses of the page.
  // "Debug", beside Upload and Read; shown while a controller is connected.
  QPushButton* DebugButton() const { return btnDebug_; }
  QPlainTextEdit* ValuesColumn() const { return MemoParamValues_; }
  // The debug tool bar goes above the columns, the debug information panel beside them; both
  // show in the debug layout only.
  void AddDebugPanels(QWidget* toolBar, QWidget* infoPanel);
  // The debug layout: the program column read-only with `menu` as its pop-up menu, the debug
  // panels shown. The normal layout: editable with the edit menu, white, the panels hidden.
  void SetDebugLayout(bool on, QMenu* menu);
  void SetProgramBackground(const QColor& color);
  void SetValuesLines(const std::vector<std::string>& lines);
  void ReplaceValuesLine(int line, const std::string& text);
  // A new last line of the program column (and of the values column with `values`).
  void AppendLine(const std::string& text, bool values);
  int CaretLine() const;
  // The first and the last program line the column shows.
  std::pair<int, int> LinesInView() const;

 signals:
  // The document's file or modified state changed.
  void DocumentChanged();
  // A file was read into the list or the list was written to it.
  void FileOpened(const QString& path);
  void FileSaved(const QString& path);
  // The status poll is to pause (true) and go on (false).
  void PollingPaused(bool paused);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildColumns();
  QWidget* BuildFileBar();
  QWidget* BuildTransferBar();
  void ConnectSignals();
  void BuildActions();
  void UpdateActions();
  void TextChanged();
  void NoteChange(int position);
  void TimerUpdateNumTimer();
  void LimitEditingDone();
  void ReadLimitBox();
  void EmptyNumbers();
  void SetNumbers(std::vector<std::string> numbers);
  void ShowNumberingHint();
  void ReplaceProgramLines(const std::vector<std::string>& lines);
  int ProgramLineCount() const;
  void TakeFile(const QString& path);

  program_model::IlEditor editor_;
  ClearAsker clearAsker_;
  MessageShower showMessage_;
  DiscardAsker discardAsker_;
  FileChooser chooseFile_;
  shell::TDocumentState document_;
  Actions actions_;
  bool transferEnabled_ = false;
  bool readingLocked_ = false;
  bool shownOnce_ = false;

  IlProgramEdit* RichEditILP_ = nullptr;
  QPlainTextEdit* MemoParamValues_ = nullptr;
  IlColumnSync* sync_ = nullptr;
  QTimer* TimerUpdateNum_ = nullptr;

  QPushButton* btnLoadProg_ = nullptr;
  QPushButton* btnSaveProg_ = nullptr;
  QPushButton* btnClearILP_ = nullptr;
  QPushButton* btnCleanUpILP_ = nullptr;
  QRadioButton* rbWrongLinesClear_ = nullptr;
  QRadioButton* rbWrongLinesComment_ = nullptr;
  QPushButton* btnPrinterIL_ = nullptr;
  QPushButton* BtnEnumerate_ = nullptr;
  QLineEdit* EditMaxAutoEnumerating_ = nullptr;
  QLabel* lblNumberingHint_ = nullptr;

  QRadioButton* rbMainProgram_ = nullptr;
  QRadioButton* rbServiceProgram_ = nullptr;
  QCheckBox* chbxReadProtection_ = nullptr;
  QPushButton* btnSendToControllerIL_ = nullptr;
  QPushButton* btnReadProgFromController_ = nullptr;
  QPushButton* btnDebug_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QWidget* debugToolBar_ = nullptr;
  QWidget* debugInfoPanel_ = nullptr;
  QLabel* lblCommandsTransferred_ = nullptr;
  QProgressBar* pbTransfer_ = nullptr;
  QWidget* pnlProgramReading_ = nullptr;
  QLabel* lblProgramReadingCounter_ = nullptr;
  QPushButton* btnCancelReading_ = nullptr;
  // What the reading lock disables.
  QWidget* fileBar_ = nullptr;
  QWidget* transferRow_ = nullptr;
  QWidget* columns_ = nullptr;
};

}  // namespace quarn::ui
