/*
 * The IL editor page: it builds the file bar, the transfer bar and a splitter holding the program
 * and values columns, and turns the page's commands into actions tied to its buttons. Line numbers
 * follow the program through editor_ and the single-shot TimerUpdateNum_: a text change goes to
 * editor_.TextChanged, which either empties the numbers or starts the timer, and the timeout
 * renumbers from the line editor_ chooses. document_ holds the file path and modified flag and
 * follows the QTextDocument's modification state. Load, save, clear and clean-up work on vectors
 * of lines and write back through one cursor edit, and the hooks at the end let the debugger add
 * panels, switch the page into its read-only layout and fill the values column.
 */
#include "ui/il/il_editor_page.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "program_model/il_editor_texts.h"
#include "program_model/il_parser.h"
#include "shell/common_datas.h"
#include "ui/il/edit_context_menu.h"
#include "ui/il/il_column_sync.h"
#include "ui/il/il_printer.h"
#include "ui/il/il_program_edit.h"
#include "ui/widgets/command_action.h"
#include "ui/widgets/named_widgets.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {
namespace {

namespace il_texts = program_model::il_texts;
using program_model::ClearAnswer;

const QColor kProgramBackground{255, 255, 255};
// The program column is greyed with this while Enumerate runs and the column is disabled.
const QColor kEnumeratingBackground{192, 192, 192};
const QColor kValuesText{128, 128, 128};

// The lines of a column, one per text block. The raw text keeps every character as typed (the
// plain-text form would turn non-breaking spaces into blanks), and one conversion of the whole
// text is far quicker than one per block on a large program.
std::vector<std::string> ColumnLines(const QPlainTextEdit* column) {
  const QTextDocument* document = column->document();
  std::vector<std::string> lines;
  // An empty document gives no lines at all, not one empty line, even though its block count is 1.
  if (document->isEmpty()) return lines;
  QString raw = document->toRawText();
  // toRawText separates blocks with U+2029; turning them into '\n' lets a single byte scan split
  // the UTF-8 text, which cannot cut a character because no multi-byte UTF-8 sequence contains
  // that byte.
  raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  const QByteArray utf8 = raw.toUtf8();
  lines.reserve(static_cast<std::size_t>(document->blockCount()));
  qsizetype begin = 0;
  // Runs up to at == size, so the text after the last separator becomes the last line; e.g.
  // "A\nB\n" gives "A", "B" and a final empty line.
  for (qsizetype at = 0; at <= utf8.size(); ++at) {
    if (at < utf8.size() && utf8[at] != '\n') continue;
    lines.emplace_back(utf8.constData() + begin, static_cast<std::size_t>(at - begin));
    begin = at + 1;
  }
  return lines;
}

void ReplaceBlock(QPlainTextEdit* column, int index, const std::string& text) {
  const QTextBlock block = column->document()->findBlockByNumber(index);
  // An index past the last block changes nothing.
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  // The selection stops at the end of the block, so the block's line break stays and the line
  // count does not change.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(ToQt(text));
}

int ColumnLineCount(const QPlainTextEdit* column) {
  // 0 for an empty document, where blockCount would still report 1.
  return column->document()->isEmpty() ? 0 : column->document()->blockCount();
}

// No trailing break is added, so n lines make n blocks; an empty vector gives empty text, which
// clears a column when inserted.
QString JoinLines(const std::vector<std::string>& lines) {
  QString text;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (index > 0) text += QLatin1Char('\n');
    text += ToQt(lines[index]);
  }
  return text;
}

void SetBackground(QPlainTextEdit* column, const QColor& color) {
  QPalette palette = column->palette();
  palette.setColor(QPalette::Base, color);
  column->setPalette(palette);
}

// A template, so the program column can be built as IlProgramEdit and the values column as a plain
// QPlainTextEdit with the same settings.
template <typename Column>
Column* MakeColumn(const char* name, bool readOnly, QWidget* parent) {
  auto* column = new Column(parent);
  column->setObjectName(QString::fromLatin1(name));
  column->setReadOnly(readOnly);
  column->setLineWrapMode(QPlainTextEdit::NoWrap);
  column->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Equal viewport heights keep line k of every column at the same height down to the last line.
  column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  column->setContextMenuPolicy(Qt::CustomContextMenu);
  // The column is the connection's context object, so the connection ends with the column;
  // SetDebugLayout removes it and connects it again for the program column.
  QObject::connect(column, &QPlainTextEdit::customContextMenuRequested, column,
                   [column](const QPoint& position) { ShowEditContextMenu(column, position); });
  return column;
}

ClearAnswer AskClearProgram(QWidget* parent) {
  const auto button = QMessageBox::question(
      parent, ToQt(il_texts::kClearQuestionTitle), ToQt(il_texts::kClearQuestion),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  if (button == QMessageBox::Yes) return ClearAnswer::Yes;
  if (button == QMessageBox::No) return ClearAnswer::No;
  // Every result other than Yes or No, such as closing the box, counts as Cancel.
  return ClearAnswer::Cancel;
}

QStringList ProgramFileFilters() {
  return {ToQt(il_texts::kFileFilterPrograms), ToQt(il_texts::kFileFilterAll)};
}

}  // namespace

IlEditorPage::IlEditorPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TabSheetIL"));
  // The asker, message and file-chooser hooks are held as std::function members; these defaults
  // open real dialogs parented to this page.
  clearAsker_ = [this] { return AskClearProgram(this); };
  showMessage_ = [this](const QString& title, const QString& text) {
    QMessageBox::warning(this, title, text);
  };
  discardAsker_ = [this](const QString& question) { return AskDiscardQuestion(this, question); };
  chooseFile_ = [this](FileDialogKind kind, const QString& proposed) {
    return ChooseDocumentFile(this,
                              {ToQt(il_texts::kOpen), ToQt(il_texts::kSaveAs), ProgramFileFilters(),
                               ToQt(il_texts::kDefaultSuffix)},
                              kind, proposed);
  };
  // The order matters: the bars create the buttons that BuildActions ties to actions, and
  // BuildColumns creates the columns and the timer that ConnectSignals connects.
  auto* layout = new QVBoxLayout(this);
  fileBar_ = BuildFileBar();
  layout->addWidget(fileBar_);
  layout->addWidget(BuildTransferBar());
  BuildColumns();
  ConnectSignals();
  BuildActions();
}

IlEditorPage::~IlEditorPage() {
  // Closing the page moves the focus away, and the limit box then reports its edit as done: to a
  // page that is half destroyed by then. Nothing the children say from here on concerns it.
  TimerUpdateNum_->stop();
  // Cuts every connection from a child to this page, the limit box's editingFinished among them,
  // so no slot of the page runs from here on.
  for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
}

QWidget* IlEditorPage::BuildFileBar() {
  auto* bar = new QWidget(this);
  btnLoadProg_ = MakeNamed<QPushButton>("btnLoadProg", il_texts::kOpen, bar);
  btnSaveProg_ = MakeNamed<QPushButton>("btnSaveProg", il_texts::kSave, bar);
  btnClearILP_ = MakeNamed<QPushButton>("btnClearILP", il_texts::kClear, bar);
  btnCleanUpILP_ = MakeNamed<QPushButton>("btnCleanUpILP", il_texts::kCleanUp, bar);
  auto* wrongLines = new QLabel(ToQt(il_texts::kWrongLines), bar);
  rbWrongLinesClear_ =
      MakeNamed<QRadioButton>("rbWrongLinesClear", il_texts::kWrongLinesClear, bar);
  rbWrongLinesComment_ =
      MakeNamed<QRadioButton>("rbWrongLinesComment", il_texts::kWrongLinesComment, bar);
  // Clear is the default choice for what CleanUp does with wrong lines.
  rbWrongLinesClear_->setChecked(true);
  btnPrinterIL_ = MakeNamed<QPushButton>("btnPrinterIL", il_texts::kPrint, bar);
  BtnEnumerate_ = MakeNamed<QPushButton>("BtnEnumerate", il_texts::kEnumerate, bar);
  EditMaxAutoEnumerating_ = new QLineEdit(ToQt(il_texts::kDefaultLimitText), bar);
  EditMaxAutoEnumerating_->setObjectName(QStringLiteral("EditMaxAutoEnumerating"));
  EditMaxAutoEnumerating_->setToolTip(ToQt(il_texts::kLimitHint));
  // Only digits can be typed, but an empty box still passes; ReadLimitBox puts the default text
  // back when ReadRenumberLimit reports that the text was replaced.
  EditMaxAutoEnumerating_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), bar));
  // Wide enough for seven digits plus 16 pixels for the frame.
  EditMaxAutoEnumerating_->setMaximumWidth(
      fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);

  // The radio buttons of "Wrong lines:" form their own group, apart from the program kind.
  auto* wrongLinesGroup = new QWidget(bar);
  auto* wrongLinesLayout = new QHBoxLayout(wrongLinesGroup);
  wrongLinesLayout->setContentsMargins(0, 0, 0, 0);
  wrongLinesLayout->addWidget(wrongLines);
  wrongLinesLayout->addWidget(rbWrongLinesClear_);
  wrongLinesLayout->addWidget(rbWrongLinesComment_);

  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{btnLoadProg_, btnSaveProg_, btnClearILP_, btnCleanUpILP_,
                                       wrongLinesGroup, btnPrinterIL_}) {
    layout->addWidget(widget);
  }
  lblNumberingHint_ = new QLabel(bar);
  lblNumberingHint_->setObjectName(QStringLiteral("lblNumberingHint"));
  lblNumberingHint_->setStyleSheet(QStringLiteral("color: #707070; font-style: italic;"));
  lblNumberingHint_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // It takes the room there is and gives it up first: the buttons never move for it.
  lblNumberingHint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Stretch 1 gives the hint the room between the left-hand buttons and the Enumerate controls.
  layout->addWidget(lblNumberingHint_, 1);
  layout->addWidget(BtnEnumerate_);
  layout->addWidget(EditMaxAutoEnumerating_);
  return bar;
}

QWidget* IlEditorPage::BuildTransferBar() {
  auto* panel = new QWidget(this);
  auto* kindGroup = new QWidget(panel);
  rbMainProgram_ = MakeNamed<QRadioButton>("rbMainProgram", il_texts::kMainProgram, kindGroup);
  rbServiceProgram_ =
      MakeNamed<QRadioButton>("rbServiceProgram", il_texts::kServiceProgram, kindGroup);
  rbMainProgram_->setChecked(true);
  auto* kindLayout = new QHBoxLayout(kindGroup);
  kindLayout->setContentsMargins(0, 0, 0, 0);
  kindLayout->addWidget(rbMainProgram_);
  kindLayout->addWidget(rbServiceProgram_);
  chbxReadProtection_ = new QCheckBox(ToQt(il_texts::kReadProtection), panel);
  chbxReadProtection_->setObjectName(QStringLiteral("chbxReadProtection"));
  btnSendToControllerIL_ =
      MakeNamed<QPushButton>("btnSendToControllerIL", il_texts::kUpload, panel);
  btnReadProgFromController_ =
      MakeNamed<QPushButton>("btnReadProgFromController", il_texts::kRead, panel);
  btnDebug_ = MakeNamed<QPushButton>("btnDebug", il_texts::kDebug, panel);
  // Shown while a controller is connected; its room is kept, so nothing moves when it comes.
  QSizePolicy debugRoom = btnDebug_->sizePolicy();
  debugRoom.setRetainSizeWhenHidden(true);
  btnDebug_->setSizePolicy(debugRoom);
  // Shown and hidden by SetTransferEnabled.
  btnDebug_->hide();
  lblCommandsTransferred_ = new QLabel(ToQt(il_texts::kCommandsTransferred), panel);
  lblCommandsTransferred_->setObjectName(QStringLiteral("lblCommandsTransferred"));
  // Room for the count of the longest program: the bar beside it does not shrink as it grows.
  lblCommandsTransferred_->setMinimumWidth(lblCommandsTransferred_->fontMetrics().horizontalAdvance(
      ToQt(il_texts::kCommandsTransferred) + QStringLiteral("000000")));
  pbTransfer_ = new QProgressBar(panel);
  pbTransfer_->setObjectName(QStringLiteral("pbTransfer"));
  // A range of 0 to 1 with value 0 shows an empty bar before any transfer; a range of 0 to 0 would
  // show a busy bar instead.
  pbTransfer_->setRange(0, 1);
  pbTransfer_->setValue(0);

  pnlProgramReading_ = new QWidget(panel);
  pnlProgramReading_->setObjectName(QStringLiteral("pnlProgramReading"));
  pnlProgramReading_->setStyleSheet(QStringLiteral("background-color: #fff4c0;"));
  lblProgramReadingCounter_ =
      new QLabel(ToQt(il_texts::kCommandsCount) + QLatin1Char('0'), pnlProgramReading_);
  lblProgramReadingCounter_->setObjectName(QStringLiteral("lblProgramReadingCounter"));
  btnCancelReading_ =
      MakeNamed<QPushButton>("btnCancelReading", il_texts::kCancelReading, pnlProgramReading_);
  auto* readingLayout = new QHBoxLayout(pnlProgramReading_);
  readingLayout->addWidget(new QLabel(ToQt(il_texts::kProgramReading), pnlProgramReading_));
  readingLayout->addWidget(lblProgramReadingCounter_);
  readingLayout->addStretch();
  readingLayout->addWidget(btnCancelReading_);
  // Shown only while a program is being read, through ShowReadingPanel.
  pnlProgramReading_->hide();

  transferRow_ = new QWidget(panel);
  auto* row = new QHBoxLayout(transferRow_);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(kindGroup);
  row->addWidget(chbxReadProtection_);
  row->addWidget(btnSendToControllerIL_);
  row->addWidget(btnReadProgFromController_);
  row->addWidget(btnDebug_);
  row->addSpacing(12);
  row->addWidget(lblCommandsTransferred_);
  row->addWidget(pbTransfer_, 1);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(transferRow_);
  layout->addWidget(pnlProgramReading_);
  return panel;
}

void IlEditorPage::BuildColumns() {
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  // splitter_ and columns_ both point at the splitter: SetReadingLock disables columns_, and
  // AddDebugPanels adds the info panel to splitter_ and places the tool bar above it.
  splitter_ = splitter;
  splitter->setObjectName(QStringLiteral("splitterIL"));
  columns_ = splitter;
  splitter->setChildrenCollapsible(false);
  RichEditILP_ = MakeColumn<IlProgramEdit>("RichEditILP", false, splitter);
  MemoParamValues_ = MakeColumn<QPlainTextEdit>("MemoParamValues", true, splitter);
  SetBackground(RichEditILP_, kProgramBackground);
  QPalette valuesPalette = MemoParamValues_->palette();
  valuesPalette.setColor(QPalette::Text, kValuesText);
  MemoParamValues_->setPalette(valuesPalette);
  // The values column takes tabs (they go on to the program column).
  MemoParamValues_->setTabChangesFocus(false);
  // It takes its share of the width only while it has values (when debugging); otherwise the
  // program has the whole width.
  MemoParamValues_->hide();
  connect(MemoParamValues_, &QPlainTextEdit::textChanged, this,
          [this] { MemoParamValues_->setVisible(!MemoParamValues_->document()->isEmpty()); });

  // While both are shown, the program column takes three parts of the width and the values column
  // one.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  // layout() is the QVBoxLayout made in the constructor, so the cast holds; stretch 1 gives the
  // splitter the height the bars leave.
  static_cast<QVBoxLayout*>(layout())->addWidget(splitter, 1);
  // Made only after both columns exist, since its constructor connects and filters them and
  // highlights the caret line at once.
  sync_ = new IlColumnSync(RichEditILP_, MemoParamValues_, this);

  TimerUpdateNum_ = new QTimer(this);
  TimerUpdateNum_->setObjectName(QStringLiteral("TimerUpdateNum"));
  // Single-shot, and start() restarts a running timer, so a burst of edits causes one renumbering
  // after the last edit plus the interval.
  TimerUpdateNum_->setSingleShot(true);
  TimerUpdateNum_->setInterval(shell::TCommonDatas::IlNumberingInterval);
}

void IlEditorPage::ConnectSignals() {
  connect(EditMaxAutoEnumerating_, &QLineEdit::editingFinished, this,
          &IlEditorPage::LimitEditingDone);
  connect(RichEditILP_, &QPlainTextEdit::textChanged, this, &IlEditorPage::TextChanged);
  // Changes of the values column also pass through TextChanged, which does nothing while numbering
  // is off.
  connect(MemoParamValues_, &QPlainTextEdit::textChanged, this, &IlEditorPage::TextChanged);
  connect(RichEditILP_->document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int) { NoteChange(position); });
  connect(TimerUpdateNum_, &QTimer::timeout, this, &IlEditorPage::TimerUpdateNumTimer);
  // Undoing back to the saved text makes the document unmodified again.
  connect(RichEditILP_->document(), &QTextDocument::modificationChanged, this, [this](bool on) {
    // Undoing back to the saved text clears the document's modified flag, and document_ follows
    // it.
    document_.SetModified(on);
    emit DocumentChanged();
  });
}

void IlEditorPage::BuildActions() {
  Actions& a = actions_;
  const auto make = [this](const char* name, std::string_view caption, const QKeySequence& keys,
                           QAbstractButton* button = nullptr, std::string_view hint = {}) {
    // Each action gets its keys, an optional button and hint; the name gives it an object name,
    // e.g. "actSave".
    return MakeCommandAction(this, name, ToQt(caption), keys, button, ToQt(hint));
  };
  a.open = make("actOpen", il_texts::kMenuOpen, QKeySequence::Open, btnLoadProg_);
  a.save = make("actSave", il_texts::kMenuSave, QKeySequence::Save, btnSaveProg_);
  // Not the platform's SaveAs, which some desktops leave without keys.
  a.saveAs =
      make("actSaveAs", il_texts::kMenuSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  a.print = make("actPrint", il_texts::kMenuPrint, QKeySequence::Print, btnPrinterIL_);
  a.printPdf = make("actPrintPdf", il_texts::kMenuPrintPdf, {});
  a.clear = make("actClear", il_texts::kMenuClear, {}, btnClearILP_);
  a.cleanUp = make("actCleanUp", il_texts::kMenuCleanUp,
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), btnCleanUpILP_);
  a.enumerate =
      make("actEnumerate", il_texts::kMenuEnumerate, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
           BtnEnumerate_, il_texts::kEnumerateHint);
  a.upload = make("actUpload", il_texts::kMenuUpload,
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U), btnSendToControllerIL_);
  a.read = make("actRead", il_texts::kMenuRead, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
                btnReadProgFromController_);
  connect(a.open, &QAction::triggered, this, &IlEditorPage::OpenWithDialog);
  connect(a.save, &QAction::triggered, this, &IlEditorPage::Save);
  connect(a.saveAs, &QAction::triggered, this, &IlEditorPage::SaveAs);
  connect(a.print, &QAction::triggered, this, &IlEditorPage::PrintWithDialog);
  connect(a.printPdf, &QAction::triggered, this, &IlEditorPage::PrintToPdfWithDialog);
  connect(a.clear, &QAction::triggered, this, &IlEditorPage::ClearClicked);
  connect(a.cleanUp, &QAction::triggered, this, &IlEditorPage::CleanUp);
  connect(a.enumerate, &QAction::triggered, this, &IlEditorPage::Enumerate);
  // Sets the first enabled state from readingLocked_ and transferEnabled_.
  UpdateActions();
}

void IlEditorPage::UpdateActions() {
  const Actions& a = actions_;
  for (QAction* action :
       {a.open, a.save, a.saveAs, a.print, a.printPdf, a.clear, a.cleanUp, a.enumerate}) {
    // The file commands are off only while a program is being read; Upload and Read also need
    // transferEnabled_.
    action->setEnabled(!readingLocked_);
  }
  for (QAction* action : {a.upload, a.read})
    action->setEnabled(transferEnabled_ && !readingLocked_);
}

std::vector<std::string> IlEditorPage::ProgramLines() const { return ColumnLines(RichEditILP_); }

bool IlEditorPage::ProgramEmpty() const { return RichEditILP_->document()->isEmpty(); }

const std::vector<std::string>& IlEditorPage::NumberLines() const {
  return RichEditILP_->Numbers();
}

QPlainTextEdit* IlEditorPage::ProgramColumn() const { return RichEditILP_; }

void IlEditorPage::SetProgramText(const QString& text) { RichEditILP_->setPlainText(text); }

void IlEditorPage::SetProgramLines(const std::vector<std::string>& lines) {
  // RenumberLines returns at once while numbering is off, so this only replaces the text then.
  ReplaceProgramLines(lines);
  RenumberLines(0);
}

void IlEditorPage::ReplaceLine(int index, const std::string& text) {
  ReplaceBlock(RichEditILP_, index, text);
}

void IlEditorPage::HighlightLine(int line) {
  const QTextBlock block = RichEditILP_->document()->findBlockByNumber(line);
  // A line outside the program changes nothing, not even the focus.
  if (!block.isValid()) return;
  SetCurrentInstrStr(line);
  QTextCursor cursor(block);
  // The caret is first moved under a Pause by SetCurrentInstrStr; selecting to the end of the
  // block then marks the whole line.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  RichEditILP_->setTextCursor(cursor);
  RichEditILP_->ensureCursorVisible();
  RichEditILP_->setFocus(Qt::OtherFocusReason);
}

int IlEditorPage::ProgramLineCount() const { return ColumnLineCount(RichEditILP_); }

bool IlEditorPage::ServiceProgramChosen() const { return rbServiceProgram_->isChecked(); }

bool IlEditorPage::ReadProtectionChosen() const { return chbxReadProtection_->isChecked(); }

void IlEditorPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;
    // The first show runs one renumbering after the interval, so numbers appear without any edit.
    TimerUpdateNum_->start();
  }
}

void IlEditorPage::ReadLimitBox() {
  // Read again on every text change and when the edit is finished, so editor_ always works with
  // what the box holds.
  const program_model::RenumberLimit limit =
      program_model::ReadRenumberLimit(ToStd(EditMaxAutoEnumerating_->text()));
  if (limit.TextReplaced) EditMaxAutoEnumerating_->setText(ToQt(il_texts::kDefaultLimitText));
  editor_.SetLimit(limit.Value);
}

void IlEditorPage::TextChanged() {
  // Numbering is switched off while LoadProgramFile replaces the text, so the many changes of that
  // one edit are not counted.
  if (!editor_.NumberingEnabled()) return;
  ReadLimitBox();
  switch (editor_.TextChanged(ProgramLineCount())) {
    case program_model::ChangeAction::EmptyNumbers:
      // Stopping the timer keeps a pending renumbering from refilling the numbers that were just
      // emptied.
      TimerUpdateNum_->stop();
      EmptyNumbers();
      break;
    case program_model::ChangeAction::StartTimer:
      TimerUpdateNum_->start();
      break;
    case program_model::ChangeAction::None:
      break;
  }
}

void IlEditorPage::NoteChange(int position) {
  editor_.NoteChange(RichEditILP_->document()->findBlock(position).blockNumber());
}

void IlEditorPage::TimerUpdateNumTimer() {
  // editor_ picks the first line to renumber from the caret line, the line count and whether there
  // are numbers at all.
  const int start = editor_.RenumberStart(RichEditILP_->textCursor().blockNumber(),
                                          ProgramLineCount(), NumberLines().empty());
  RenumberLines(start);
}

void IlEditorPage::LimitEditingDone() {
  ReadLimitBox();
  switch (editor_.LimitChanged(ProgramLineCount(), static_cast<int>(NumberLines().size()))) {
    case program_model::LimitAction::EmptyNumbers:
      EmptyNumbers();
      break;
    case program_model::LimitAction::Enumerate:
      Enumerate();
      break;
    case program_model::LimitAction::None:
      break;
  }
}

void IlEditorPage::RenumberLines(int start) {
  if (!editor_.NumberingEnabled()) return;
  const std::vector<std::string> program = ProgramLines();
  std::vector<std::string> numbers = NumberLines();
  // editor_ updates the copied numbers in place; they are shown only when it returns true.
  if (editor_.RenumberLines(start, program, numbers)) SetNumbers(std::move(numbers));
}

void IlEditorPage::EmptyNumbers() {
  // With no numbers there is nothing to clear, but the hint is still brought up to date;
  // SetNumbers({}) updates it as well.
  if (NumberLines().empty()) {
    ShowNumberingHint();
  } else {
    SetNumbers({});
  }
}

void IlEditorPage::SetNumbers(std::vector<std::string> numbers) {
  RichEditILP_->SetNumbers(std::move(numbers));
  ShowNumberingHint();
}

void IlEditorPage::ShowNumberingHint() {
  const program_model::NumberingHint hint =
      program_model::NumberingHintFor(ProgramLineCount(), editor_.Limit(), !NumberLines().empty());
  lblNumberingHint_->setText(ToQt(hint.Short));
  lblNumberingHint_->setToolTip(ToQt(hint.Details));
  // The numbers column inside the program column shows the same details as its tool tip.
  RichEditILP_->findChild<QWidget*>(QStringLiteral("MemoIlNums"))->setToolTip(ToQt(hint.Details));
}

void IlEditorPage::ReplaceProgramLines(const std::vector<std::string>& lines) {
  // Through a cursor, so the change is one step the user can undo.
  QTextCursor cursor(RichEditILP_->document());
  // Selecting the whole document and inserting over it makes one undoable step; with no lines it
  // clears the program.
  cursor.select(QTextCursor::Document);
  cursor.insertText(JoinLines(lines));
}

void IlEditorPage::Enumerate() {
  // A second call while one runs returns at once.
  if (editor_.EnumerateRunning()) return;
  editor_.SetEnumerateRunning(true);
  const bool hadFocus = RichEditILP_->hasFocus();
  SetBackground(RichEditILP_, kEnumeratingBackground);
  // The column is disabled and greyed for the run, and the button is off so it cannot start
  // another.
  RichEditILP_->setEnabled(false);
  BtnEnumerate_->setEnabled(false);
  RenumberLines(0);
  BtnEnumerate_->setEnabled(true);
  SetBackground(RichEditILP_, kProgramBackground);
  RichEditILP_->setEnabled(true);
  // Disabling the column took its focus; it gets the focus back only if it had it before.
  if (hadFocus) RichEditILP_->setFocus(Qt::OtherFocusReason);
  editor_.SetEnumerateRunning(false);
}

bool IlEditorPage::LoadProgramFile(const QString& path) {
  const bool wasEmpty = RichEditILP_->document()->isEmpty();
  ClearAnswer answer = ClearAnswer::No;
  // An empty program asks nothing; the answer stays No, which the comment below treats as
  // appending to the list.
  if (!wasEmpty) answer = clearAsker_();
  if (answer == ClearAnswer::Cancel) return false;
  // Replacing the list would lose its unsaved edits: the user says first what becomes of them.
  if (answer == ClearAnswer::Yes && !ConfirmDiscard()) return false;
  // The file is read before anything is cleared: a file that cannot be read costs no program.
  program_model::ProgramFile file = program_model::ReadProgramFile(ToStd(path));
  if (!file.Read) {
    showMessage_(ToQt(il_texts::kFileErrorTitle), ToQt(file.Error));
    return false;
  }
  std::vector<std::string> program = ProgramLines();
  // The loaded lines are merged into the current ones according to the answer, and the result is
  // written back in one edit.
  program_model::ApplyLoadedLines(program, std::move(file.Lines), answer);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  editor_.SetNumberingEnabled(false);
  ReplaceProgramLines(program);
  editor_.SetNumberingEnabled(true);
  RenumberLines(0);
  QGuiApplication::restoreOverrideCursor();
  // Appended to a list, the file's lines become edits of that list's document.
  if (wasEmpty || answer == ClearAnswer::Yes) TakeFile(path);
  emit FileOpened(path);
  return true;
}

bool IlEditorPage::SaveProgramFile(const QString& path) {
  const program_model::SaveResult result =
      program_model::SaveProgramFile(ToStd(path), ProgramLines());
  // On failure the document keeps its old path and modified state.
  if (!result.Saved) {
    showMessage_(ToQt(il_texts::kFileErrorTitle), ToQt(result.Error));
    return false;
  }
  TakeFile(path);
  emit FileSaved(path);
  return true;
}

void IlEditorPage::TakeFile(const QString& path) {
  document_.TakeFile(ToStd(path));
  // Clearing the modified flag emits modificationChanged when it changes, which also clears
  // document_'s flag; document_ takes the path first.
  RichEditILP_->document()->setModified(false);
  emit DocumentChanged();
}

bool IlEditorPage::Save() {
  // A document without a file asks for a path, so Save can end in a dialog and return false when
  // it is cancelled.
  if (!document_.HasFile()) return SaveAs();
  return SaveProgramFile(ToQt(document_.Path()));
}

bool IlEditorPage::SaveAs() {
  const QString proposed = ToQt(
      shell::ProposedSavePath(document_, ToStd(QDir::currentPath()), il_texts::kDefaultSuffix));
  const QString path = chooseFile_(FileDialogKind::Save, proposed);
  // An empty path means the dialog was cancelled, and the result is false without any saving.
  return !path.isEmpty() && SaveProgramFile(path);
}

bool IlEditorPage::ConfirmDiscard() {
  // MayDiscard gets a way to ask the user and a way to save; that save can itself open the Save As
  // dialog.
  return shell::MayDiscard(
      document_, il_texts::kDocumentKind,
      [this](const std::string& question) { return discardAsker_(ToQt(question)); },
      [this] { return Save(); });
}

void IlEditorPage::ClearProgram() {
  // The values column and document_ are cleared with the program, and the new empty text counts as
  // unmodified.
  ReplaceProgramLines({});
  MemoParamValues_->clear();
  document_.Reset();
  RichEditILP_->document()->setModified(false);
  emit DocumentChanged();
}

void IlEditorPage::ClearClicked() {
  if (ConfirmDiscard()) ClearProgram();
}

void IlEditorPage::CleanUp() {
  std::vector<std::string> lines = ProgramLines();
  // The radio buttons choose whether wrong lines are commented out or cleared.
  program_model::CleanUpProgram(lines, rbWrongLinesComment_->isChecked()
                                           ? program_model::WrongLines::Comment
                                           : program_model::WrongLines::Clear);
  ReplaceProgramLines(lines);
}

void IlEditorPage::SetCurrentInstrStr(int line) {
  QTextDocument* document = RichEditILP_->document();
  if (document->isEmpty()) return;
  if (line < 0 || line >= document->blockCount()) line = 0;
  // If the caret is already on that line nothing happens, not even a change of focus.
  if (RichEditILP_->textCursor().blockNumber() == line) return;
  // Moving the carets scrolls the columns; the pause keeps the other column from following, and
  // when it ends the values column takes the program's scroll position.
  IlColumnSync::Pause pause(*sync_);
  RichEditILP_->setTextCursor(QTextCursor(document->findBlockByNumber(line)));
  const QTextBlock valuesBlock = MemoParamValues_->document()->findBlockByNumber(line);
  if (valuesBlock.isValid()) MemoParamValues_->setTextCursor(QTextCursor(valuesBlock));
  RichEditILP_->setFocus(Qt::OtherFocusReason);
}

int IlEditorPage::PrintProgram(QPrinter& printer) {
  // The result is used as a success count: PrintToPdfWithDialog reports a failure when it is 0.
  return PrintIlListing(printer, NumberLines(), ProgramLines(), RichEditILP_->font());
}

void IlEditorPage::ShowReadingPanel(bool shown) {
  pnlProgramReading_->setVisible(shown);
  btnCancelReading_->setEnabled(shown);
}

void IlEditorPage::SetReadingLock(bool locked) {
  // The reading panel is outside these three parts, so its Cancel button stays usable while
  // everything else is locked.
  for (QWidget* part : {fileBar_, transferRow_, columns_}) part->setEnabled(!locked);
  readingLocked_ = locked;
  UpdateActions();
}

void IlEditorPage::ShowReadingCount(int count) {
  lblProgramReadingCounter_->setText(ToQt(il_texts::kCommandsCount) + QString::number(count));
}

void IlEditorPage::ShowTransferProgress(int transferred, int total) {
  lblCommandsTransferred_->setText(ToQt(il_texts::kCommandsTransferred) +
                                   QString::number(transferred));
  // max(total, 1) keeps the range from being 0 to 0, which shows a busy bar; e.g. with total 0 and
  // transferred 0 the bar is 0 of 1.
  pbTransfer_->setRange(0, std::max(total, 1));
  pbTransfer_->setValue(std::clamp(transferred, 0, std::max(total, 1)));
}

void IlEditorPage::ShowReadProgress(int count, bool running) {
  lblCommandsTransferred_->setText(ToQt(il_texts::kCommandsTransferred) + QString::number(count));
  if (running) {
    // While reading, the total is unknown, so a 0 to 0 range shows a busy bar.
    pbTransfer_->setRange(0, 0);
  } else {
    // When reading ends, the count becomes the maximum and the bar is full; a count of 0 gives 0
    // of 1.
    pbTransfer_->setRange(0, std::max(count, 1));
    pbTransfer_->setValue(count);
  }
}

void IlEditorPage::SetTransferEnabled(bool enabled) {
  transferEnabled_ = enabled;
  UpdateActions();
  // The Debug button keeps its room in the row while hidden, so nothing moves when it appears.
  btnDebug_->setVisible(enabled);
}

void IlEditorPage::AddTransferButton(QWidget* button) {
  // Into the row that holds Read, right after it.
  QWidget* row = btnReadProgFromController_->parentWidget();
  auto* layout = qobject_cast<QBoxLayout*>(row->layout());
  // The button moves into the Read button's row, which takes ownership of it.
  button->setParent(row);
  layout->insertWidget(layout->indexOf(btnReadProgFromController_) + 1, button);
}

void IlEditorPage::OpenWithDialog() {
  // The poll goes on after the file is loaded or the dialog was cancelled.
  emit PollingPaused(true);
  const QString folder =
      document_.HasFile() ? QFileInfo(ToQt(document_.Path())).absolutePath() : QString();
  const QString path = chooseFile_(FileDialogKind::Open, folder);
  if (!path.isEmpty()) LoadProgramFile(path);
  emit PollingPaused(false);
}

void IlEditorPage::PrintWithDialog() {
  // An empty program prints nothing and opens no dialog.
  if (RichEditILP_->document()->isEmpty()) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) PrintProgram(printer);
}

void IlEditorPage::PrintToPdfWithDialog() {
  if (RichEditILP_->document()->isEmpty()) return;
  QFileDialog dialog(this, ToQt(il_texts::kPrint));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(ToQt(il_texts::kFileFilterPdf));
  dialog.setDefaultSuffix(ToQt(il_texts::kPdfSuffix));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().constFirst();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  // The output file is named in the message with the failure text.
  if (PrintProgram(printer) == 0) {
    showMessage_(ToQt(il_texts::kFileErrorTitle), ToQt(il_texts::kPrintFailed) + path);
  }
}

// ---- The debugger's hooks

void IlEditorPage::AddDebugPanels(QWidget* toolBar, QWidget* infoPanel) {
  // Kept so that SetDebugLayout can show and hide them.
  debugToolBar_ = toolBar;
  debugInfoPanel_ = infoPanel;
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  // The tool bar goes into the page's layout just above the splitter.
  layout->insertWidget(layout->indexOf(splitter_), toolBar);
  splitter_->addWidget(infoPanel);
  // The info panel becomes the splitter's third pane and takes no share of the extra width.
  splitter_->setStretchFactor(2, 0);
  // The values column is rewritten every cycle of the debug reader: nothing there to undo. Its
  // tabs part an index from its operands, narrow enough for a column beside the program.
  MemoParamValues_->setUndoRedoEnabled(false);
  // A tab is four digits wide.
  MemoParamValues_->setTabStopDistance(
      MemoParamValues_->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
  // Both stay hidden until SetDebugLayout(true).
  toolBar->hide();
  infoPanel->hide();
}

void IlEditorPage::SetDebugLayout(bool on, QMenu* menu) {
  // The program cannot be edited while the debug layout is on.
  RichEditILP_->setReadOnly(on);
  if (debugToolBar_ != nullptr) debugToolBar_->setVisible(on);
  if (debugInfoPanel_ != nullptr) debugInfoPanel_->setVisible(on);
  // Removes every handler of the program column's context-menu signal, including the one
  // MakeColumn connected, so one request opens one menu.
  disconnect(RichEditILP_, &QPlainTextEdit::customContextMenuRequested, nullptr, nullptr);
  QPlainTextEdit* program = RichEditILP_;
  if (on && menu != nullptr) {
    // The menu is the context object, so this connection ends when the menu is destroyed.
    connect(program, &QPlainTextEdit::customContextMenuRequested, menu,
            [program, menu](const QPoint& at) { menu->popup(program->mapToGlobal(at)); });
  } else {
    connect(program, &QPlainTextEdit::customContextMenuRequested, program,
            [program](const QPoint& at) { ShowEditContextMenu(program, at); });
  }
  if (!on) {
    SetProgramBackground(kProgramBackground);
    // The values belong to the session; without them the column gives its room back.
    MemoParamValues_->clear();
  }
}

void IlEditorPage::SetProgramBackground(const QColor& color) { SetBackground(RichEditILP_, color); }

void IlEditorPage::SetValuesLines(const std::vector<std::string>& lines) {
  // setPlainText sends the values column to the top; the pause keeps the program from following it
  // and realigns the values column when it ends.
  IlColumnSync::Pause pause(*sync_);
  MemoParamValues_->setPlainText(JoinLines(lines));
}

void IlEditorPage::ReplaceValuesLine(int line, const std::string& text) {
  ReplaceBlock(MemoParamValues_, line, text);
}

void IlEditorPage::AppendLine(const std::string& text, bool values) {
  const auto append = [&text](QPlainTextEdit* column) {
    QTextCursor cursor(column->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document takes the text on its one block; otherwise a new block is added first.
    if (!column->document()->isEmpty()) cursor.insertBlock();
    cursor.insertText(ToQt(text));
  };
  append(RichEditILP_);
  if (values) {
    // The values column may be shorter (no line beside the comments): level it first.
    while (ColumnLineCount(MemoParamValues_) + 1 < ProgramLineCount()) {
      QTextCursor end(MemoParamValues_->document());
      end.movePosition(QTextCursor::End);
      end.insertBlock();
    }
    append(MemoParamValues_);
  }
}

int IlEditorPage::CaretLine() const { return RichEditILP_->textCursor().blockNumber(); }

std::pair<int, int> IlEditorPage::LinesInView() const {
  const int first = RichEditILP_->cursorForPosition(QPoint(0, 0)).blockNumber();
  // The first block at the viewport's top-left corner plus the number of visible lines; e.g. a top
  // line of 40 with 25 visible lines gives {40, 65}.
  return {first, first + IlColumnSync::VisibleLines(RichEditILP_)};
}

}  // namespace quarn::ui
