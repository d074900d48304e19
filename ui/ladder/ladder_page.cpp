#include "ui/ladder/ladder_page.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "compiler/compile_command.h"
#include "decompiler/il_to_ld.h"
#include "ladder/export_kind.h"
#include "ladder/grid_zoom.h"
#include "ladder/ladder_file.h"
#include "ladder/ladder_texts.h"
#include "ladder/quick_operands.h"
#include "program_model/catalogue.h"
#include "program_model/element_kinds.h"
#include "shell/common_datas.h"
#include "ui/ladder/add_element_dialog.h"
#include "ui/ladder/add_instruction_dialog.h"
#include "ui/ladder/change_box_panel.h"
#include "ui/ladder/ladder_export.h"
#include "ui/ladder/ladder_printer.h"
#include "ui/ladder/ladder_tool_bar.h"
#include "ui/ladder/ldm_grid.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {

using ladder::LadderCommand;
using C = LadderCommand;
namespace texts = ladder::texts;

namespace {

// Under the grid: the buttons that add at the end, those that work at the cursor, and Clear.
constexpr LadderCommand kGridButtons[][4] = {
    {C::AppendRow, C::AddColumnAtEnd},
    {C::InsertRow, C::AddColumnAtCursor, C::DeleteColumn, C::DeleteRow},
    {C::ClearLadder},
};
constexpr std::size_t kGridButtonCount[] = {2, 4, 1};

// The file commands are the main window's too (its File menu): their keys belong to the menu.
bool WindowCarriesKey(LadderCommand command) {
  return command == C::SaveToFile || command == C::ReadFromFile || command == C::Print;
}

QStringList LadderFileFilters() {
  return {ToQt(texts::kLadderFileFilter), ToQt(texts::kAllFilesFilter)};
}

int ScreenWidth(const QWidget* widget) {
  const QScreen* screen = widget->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->size().width() : 1920;
}

}  // namespace

// The ladder model's reports, turned into the page's views and boxes.
class LadderPage::Events final : public ladder::LadderEvents {
 public:
  explicit Events(LadderPage& page) : page_(page) {}

  void ShowMessage(std::string_view text) override { page_.ShowMessage(ToQt(text)); }
  bool AskQuestion(std::string_view text, ladder::QuestionKind kind) override {
    return page_.askQuestion_(ToQt(text), kind);
  }
  void Repaint() override {
    if (page_.view_ != nullptr) page_.view_->GridChanged();
  }
  void ResetEntryAnchor() override {
    if (page_.anchorReset_) page_.anchorReset_();
  }
  void CursorMoved() override {
    if (page_.view_ != nullptr) page_.view_->FollowCursor();
  }
  void ColumnsChanged(bool addedAtEnd) override {
    if (page_.view_ != nullptr) page_.view_->ColumnsChanged(addedAtEnd);
  }
  void DiagramReplaced() override { page_.SetScale(0); }
  void DiagramEdited() override { page_.NoteEdit(); }

 private:
  LadderPage& page_;
};

LadderPage::LadderPage(const shell::TCommonDatas& datas, const ladder::RegisterNames& registers,
                       QWidget* parent)
    : QWidget(parent),
      datas_(datas),
      events_(std::make_unique<Events>(*this)),
      grid_(*events_),
      journal_(grid_),
      editor_(grid_, registers),
      changeBox_(editor_) {
  setObjectName(QStringLiteral("TabSheetLD"));
  showMessage_ = [this](const QString& text) { QMessageBox::information(this, QString(), text); };
  askQuestion_ = [this](const QString& text, ladder::QuestionKind kind) {
    if (kind == ladder::QuestionKind::YesNo) {
      return QMessageBox::question(this, QString(), text, QMessageBox::Yes | QMessageBox::No) ==
             QMessageBox::Yes;
    }
    return QMessageBox::critical(this, QString(), text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
  };
  discardAsker_ = [this](const QString& question) { return AskDiscardQuestion(this, question); };
  chooseFile_ = [this](FileDialogKind kind, const QString& proposed) {
    return ChooseDocumentFile(this,
                              {ToQt(texts::kReadFromFile), ToQt(texts::kSaveAs),
                               LadderFileFilters(), ToQt(texts::kDefaultSuffix)},
                              kind, proposed);
  };

  tools_ = new LadderToolBar(this);
  view_ = new LDMGrid(grid_, this);
  changePanel_ = new ChangeBoxPanel(view_->viewport());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(tools_);
  layout->addWidget(view_, 1);
  layout->addWidget(BuildButtonsUnderGrid());
  BuildActions();

  connect(tools_, &LadderToolBar::commandRequested, this, &LadderPage::Execute);
  connect(tools_, &LadderToolBar::previewShown, this, &LadderPage::ShowPreview);
  connect(tools_, &LadderToolBar::previewHidden, this, &LadderPage::HidePreview);
  connect(view_, &LDMGrid::pressed, this, &LadderPage::HideChangeBox);
  connect(view_, &LDMGrid::cellActivated, this, &LadderPage::OpenChangeBox);
  connect(view_, &LDMGrid::menuRequested, this, &LadderPage::ShowMenuAt);
  connect(changePanel_, &ChangeBoxPanel::accepted, this, &LadderPage::ApplyChangeBox);
  connect(changePanel_, &ChangeBoxPanel::cancelled, this, &LadderPage::HideChangeBox);
  SetScale(0);
}

LadderPage::~LadderPage() {
  // The children outlive the model (Qt deletes them after the page's members): nothing they
  // report from here on may reach the page, and the view goes before the grid it shows.
  for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
  delete view_;
  view_ = nullptr;
}

QWidget* LadderPage::BuildButtonsUnderGrid() {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("pnlLadderRows"));
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  for (std::size_t group = 0; group < std::size(kGridButtons); ++group) {
    if (group > 0) {
      auto* line = new QFrame(bar);
      line->setFrameShape(QFrame::VLine);
      line->setFrameShadow(QFrame::Sunken);
      layout->addWidget(line);
    }
    for (std::size_t k = 0; k < kGridButtonCount[group]; ++k) {
      const LadderCommand command = kGridButtons[group][k];
      const ladder::CommandEntry& entry = ladder::CommandOf(command);
      auto* button = new QPushButton(ToQt(entry.Caption), bar);
      button->setObjectName(ToQt(entry.ControlName));
      button->setToolTip(ToQt(ladder::HintWithShortcut(entry)));
      button->setAutoDefault(false);
      connect(button, &QPushButton::clicked, this, [this, command] { Execute(command); });
      layout->addWidget(button);
    }
  }
  layout->addSpacing(12);
  chbxVericalsAtRight_ = new QCheckBox(ToQt(texts::kVerticalsAtRight), bar);
  chbxVericalsAtRight_->setObjectName(QStringLiteral("chbxVericalsAtRight"));
  connect(chbxVericalsAtRight_, &QCheckBox::toggled, this,
          [this](bool atRight) { editor_.SetVerticalsAtRight(atRight); });
  layout->addWidget(chbxVericalsAtRight_);
  layout->addStretch();
  return bar;
}

void LadderPage::AddBarWidget(QWidget* widget) {
  auto* bar = findChild<QWidget*>(QStringLiteral("pnlLadderRows"));
  auto* layout = qobject_cast<QBoxLayout*>(bar->layout());
  widget->setParent(bar);
  // Before the closing stretch.
  layout->insertWidget(layout->count() - 1, widget);
}

// A popup item per command of the popup, its key shown beside it; and a page action per key, so
// that the key works anywhere on the page (a line edit keeps its own editing keys). The two are
// apart: the popup greys its items for the cell it opens on, which must not switch keys off.
void LadderPage::BuildActions() {
  pMenuLDM_ = new QMenu(this);
  pMenuLDM_->setObjectName(QStringLiteral("pMenuLDM"));
  for (const ladder::CommandEntry& entry : ladder::LadderCommands()) {
    const LadderCommand command = entry.Command;
    const QString name = ToQt(entry.ControlName.empty() ? entry.MenuText : entry.ControlName);
    if (!entry.MenuText.empty()) {
      QString text = ToQt(entry.MenuText);
      if (!entry.Shortcut.empty()) text += QLatin1Char('\t') + ToQt(entry.Shortcut);
      QAction* item = pMenuLDM_->addAction(text, this, [this, command] { Execute(command); });
      item->setObjectName(QStringLiteral("mi") + name);
      item->setData(static_cast<int>(command));
      if (command == C::DeleteVerticalLines || command == C::ClearCells) {
        pMenuLDM_->addSeparator();
      }
    }
    if (entry.Shortcut.empty() || WindowCarriesKey(command)) continue;
    auto* key = new QAction(this);
    key->setObjectName(QStringLiteral("key") + name);
    QList<QKeySequence> keys{QKeySequence(ToQt(entry.Shortcut))};
    // "+" is a shifted key on most keyboards: Ctrl and the key itself zoom in as well.
    if (command == C::ZoomIn) keys.append(QKeySequence(Qt::CTRL | Qt::Key_Equal));
    key->setShortcuts(keys);
    key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(key, &QAction::triggered, this, [this, command] { Execute(command); });
    addAction(key);
  }
}

QMenu* LadderPage::PopupMenu() {
  const bool regions = ladder::RegionClipboard::MenuEnabled(grid_);
  for (QAction* action : pMenuLDM_->actions()) {
    const auto command = static_cast<LadderCommand>(action->data().toInt());
    if (command == C::CopyCells || command == C::PasteCells) action->setEnabled(regions);
  }
  return pMenuLDM_;
}

void LadderPage::ShowMenuAt(const QPoint& globalPosition) {
  HideChangeBox();
  PopupMenu()->popup(globalPosition);
}

void LadderPage::ShowMessage(const QString& text) { showMessage_(text); }

// ---- Commands ----

void LadderPage::Execute(LadderCommand command) {
  if (ladder::CommandOf(command).Preview != ladder::PreviewKind::None) {
    RunTool(command);
    return;
  }
  if (RunEditCommand(command) || RunGridCommand(command)) return;
  switch (command) {
    case C::SaveToFile:
      Save();
      break;
    case C::ReadFromFile:
      ReadWithDialog();
      break;
    case C::Compile:
      Compile();
      break;
    case C::IlToLd:
      if (ilProgram_) DrawIlProgram(ilProgram_());
      break;
    case C::Export:
      ExportWithDialog();
      break;
    case C::Print:
      PrintWithDialog();
      break;
    case C::ZoomIn:
      if (zoomIn_) SetScale(scale_ + 1);
      break;
    case C::ZoomOut:
      if (zoomOut_) SetScale(scale_ - 1);
      break;
    case C::ZoomReset:
      SetScale(0);
      break;
    default:
      break;
  }
}

void LadderPage::ShowPreview(LadderCommand command) {
  const ladder::CommandEntry& entry = ladder::CommandOf(command);
  const int row = grid_.CurrentRow();
  const int col = grid_.CurrentCol();
  editor_.ClearPreviewRow(row);
  switch (entry.Preview) {
    case ladder::PreviewKind::Instruction:
      editor_.PreviewInstruction(program_model::FindInstructionByMnemonic(entry.PreviewMnemonic));
      break;
    case ladder::PreviewKind::HorizontalLine:
      editor_.PreviewHorizontalLine(row, col);
      break;
    case ladder::PreviewKind::VerticalLine:
      editor_.ClearPreviewRow(row + 1);
      editor_.PreviewVerticalLine(row, col);
      break;
    case ladder::PreviewKind::None:
      break;
  }
}

void LadderPage::HidePreview(LadderCommand command) {
  editor_.ClearPreviewRow(grid_.CurrentRow());
  if (command == C::VerticalLine) editor_.ClearPreviewRow(grid_.CurrentRow() + 1);
}

void LadderPage::RunTool(LadderCommand command) {
  HideChangeBox();
  // The preview as it stands for the cursor now: a contact or coil goes only where it is green.
  ShowPreview(command);
  const int row = grid_.CurrentRow();
  const int col = grid_.CurrentCol();
  switch (command) {
    case C::OpenContact:
      OpenAddElementDialog(program_model::EkLD);
      break;
    case C::CloseContact:
      OpenAddElementDialog(program_model::EkLDI);
      break;
    case C::RisingEdge:
      OpenAddElementDialog(program_model::EkLDP);
      break;
    case C::FallingEdge:
      OpenAddElementDialog(program_model::EkLDF);
      break;
    case C::CoilOutput: {
      ladder::LadderGrid::UpdateGuard updates(grid_);
      OpenAddElementDialog(program_model::EkOUT);
      break;
    }
    case C::InverseLogic:
      editor_.AddInversionAtCursor();
      break;
    case C::AddInstruction:
      OpenAddInstructionDialog();
      break;
    case C::HorizontalLine:
      editor_.AddHorizontalLine(row, col);
      break;
    case C::VerticalLine:
      editor_.AddVerticalLine(row, col);
      break;
    case C::Mov:
      AddQuick("MOV");
      break;
    case C::DMov:
      AddQuick("DMOV");
      break;
    case C::LdCompare:
      AddQuick("LD");
      break;
    case C::DldCompare:
      AddQuick("DLD");
      break;
    default:
      break;
  }
  // A preview stays while the mouse is on its button; a key's command leaves none behind.
  const QAbstractButton* button = tools_->Button(command);
  if (button == nullptr || !button->underMouse()) HidePreview(command);
}

bool LadderPage::RunEditCommand(LadderCommand command) {
  switch (command) {
    case C::MenuCoilOutput: {
      HideChangeBox();
      // The wires go in first and stay, whatever the dialog then does; with the coil they are
      // one edit.
      ladder::LadderGrid::EditStep step(grid_, texts::kStepPlace, "OUT");
      const int row = grid_.CurrentRow();
      for (int col = std::max(grid_.CurrentCol(), ladder::BusColumn); col <= grid_.ColCount() - 2;
           ++col) {
        editor_.AddHorizontalLine(row, col);
      }
      OpenAddElementDialog(program_model::EkOUT);
      return true;
    }
    case C::DeleteInstruction:
      editor_.DeleteInstruction();
      return true;
    case C::DeleteAllLinks:
      editor_.DeleteAllLinks();
      return true;
    case C::DeleteHorizontalLine:
      editor_.DeleteHorizontalLine();
      return true;
    case C::DeleteVerticalLines:
      editor_.DeleteVerticalLines();
      return true;
    case C::ClearCells:
      grid_.DeleteSelection();
      return true;
    case C::CopyCells:
      if (ladder::RegionClipboard::MenuEnabled(grid_)) clipboard_.CopyRegion(grid_);
      return true;
    case C::PasteCells:
      if (ladder::RegionClipboard::MenuEnabled(grid_)) clipboard_.PasteRegion(grid_);
      return true;
    default:
      return false;
  }
}

bool LadderPage::RunGridCommand(LadderCommand command) {
  switch (command) {
    case C::AppendRow:
      events_->ResetEntryAnchor();
      grid_.AppendRow();
      return true;
    case C::InsertRow:
      events_->ResetEntryAnchor();
      grid_.InsertRow();
      return true;
    case C::AddColumnAtCursor:
      grid_.AddColumn(ladder::ColumnMode::AtCursor);
      return true;
    case C::AddColumnAtEnd:
      grid_.AddColumn(ladder::ColumnMode::AtEnd);
      return true;
    case C::DeleteColumn:
      grid_.DeleteColumn(grid_.CurrentCol());
      return true;
    case C::DeleteRow:
      events_->ResetEntryAnchor();
      grid_.DeleteRow();
      return true;
    case C::ClearLadder:
      ClearWholeLadder();
      return true;
    default:
      return false;
  }
}

void LadderPage::ClearWholeLadder() {
  HideChangeBox();
  // One question: about unsaved edits when there are any (the one that can save them), else the
  // plain one before a diagram that holds anything goes.
  if (document_.Modified()) {
    if (!ConfirmDiscard()) return;
  } else if (grid_.HoldsElements() &&
             !askQuestion_(ToQt(texts::kClearQuestion), ladder::QuestionKind::YesNo)) {
    return;
  }
  grid_.ClearLadder();
  TakeFile(QString());
}

void LadderPage::OpenAddElementDialog(std::uint8_t kind) {
  if (!editor_.CanOpenAddElementDialog()) return;
  AddElementDialog dialog(kind, editor_, this);
  dialog.exec();
}

void LadderPage::OpenAddInstructionDialog() {
  AddInstructionDialog dialog(editor_, this);
  dialog.SetMessageShower(showMessage_);
  dialog.exec();
}

void LadderPage::AddQuick(std::string_view button) {
  const ladder::QuickOperands fields = tools_->QuickFields();
  ladder::AddQuickInstruction(editor_, ladder::QuickMnemonic(button, fields), fields);
}

// ---- The change box ----

void LadderPage::OpenChangeBox(int row, int col) {
  if (!changeBox_.Open(row, col)) return;
  changePanel_->ShowAt(ToQt(changeBox_.Text()),
                       view_->CellRect(grid_.CurrentRow(), grid_.CurrentCol()));
}

void LadderPage::ApplyChangeBox() {
  changeBox_.ApplyChangedInstruction(ToStd(changePanel_->Text()));
  if (!changeBox_.Visible()) {
    changePanel_->hide();
    view_->setFocus(Qt::OtherFocusReason);
  }
}

void LadderPage::HideChangeBox() {
  changeBox_.Hide();
  if (changePanel_->isVisible()) changePanel_->hide();
}

// ---- Zoom ----

void LadderPage::SetScale(int scale) {
  scale_ = scale;
  // The room is the grid's own: the page's margins and the grid's frame are no room for cells.
  const int pageWidth = view_->width() - 2 * view_->frameWidth();
  const int standard = ladder::StandardCellWidth(ScreenWidth(this));
  const ladder::ZoomResult zoom =
      ladder::ComputeZoom({scale, pageWidth, style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                           grid_.ColCount(), ladder::WidestCellWidth(pageWidth, standard)});
  view_->SetCellWidth(zoom.CellWidth);
  zoomIn_ = zoom.ZoomInEnabled;
  zoomOut_ = zoom.ZoomOutEnabled;
  tools_->SetZoomEnabled(zoomIn_, zoomOut_);
}

void LadderPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The columns keep filling the page at the chosen zoom.
  SetScale(scale_);
}

void LadderPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  SetScale(scale_);
}

// ---- Files, compilation, printing ----

bool LadderPage::SaveLadderFile(const QString& path) {
  HideChangeBox();
  if (!ladder::SaveLadder(grid_, ToStd(path))) return false;
  TakeFile(path);
  emit FileSaved(path);
  return true;
}

bool LadderPage::LoadLadderFile(const QString& path) {
  HideChangeBox();
  // Replacing the diagram would lose its unsaved edits: the user says first what becomes of them.
  if (!ConfirmDiscard()) return false;
  if (!ladder::ReadLadder(grid_, ToStd(path)).Accepted) return false;
  // Bad lines skipped or a read stopped at one: the file itself is as it was, so the diagram
  // still counts as its content, and leaving it loses nothing.
  TakeFile(path);
  emit FileOpened(path);
  return true;
}

bool LadderPage::Save() {
  if (!document_.HasFile()) return SaveAs();
  return SaveLadderFile(ToQt(document_.Path()));
}

bool LadderPage::SaveAs() {
  const QString folder = lastFolder_.isEmpty() ? QDir::currentPath() : lastFolder_;
  const QString proposed =
      ToQt(shell::ProposedSavePath(document_, ToStd(folder), texts::kDefaultSuffix));
  const QString path = chooseFile_(FileDialogKind::Save, proposed);
  return !path.isEmpty() && SaveLadderFile(path);
}

void LadderPage::ReadWithDialog() {
  const QString path = chooseFile_(FileDialogKind::Open, lastFolder_);
  if (!path.isEmpty()) LoadLadderFile(path);
}

void LadderPage::TakeFile(const QString& path) {
  journal_.MarkSaved();
  if (path.isEmpty()) {
    document_.Reset();
  } else {
    document_.TakeFile(ToStd(path));
    lastFolder_ = QFileInfo(path).absolutePath();
  }
  emit DocumentChanged();
}

void LadderPage::NoteEdit() {
  const bool modified = !journal_.AtSavedPoint();
  if (modified == document_.Modified()) return;
  document_.SetModified(modified);
  emit DocumentChanged();
}

bool LadderPage::ConfirmDiscard() {
  return shell::MayDiscard(
      document_, texts::kDocumentKind,
      [this](const std::string& question) { return discardAsker_(ToQt(question)); },
      [this] { return Save(); });
}

void LadderPage::Compile() {
  HideChangeBox();
  const compiler::CompileOutcome outcome =
      compiler::CompileLadder(grid_, datas_.MaxFragmentBlocks, trace_);
  if (outcome.Success && compiled_) compiled_(outcome.Lines);
  ShowMessage(ToQt(outcome.Message));
  if (outcome.Cursor) {
    grid_.SetCursor(outcome.Cursor->Row, outcome.Cursor->Col);
    grid_.SelectCursorCell();
    view_->FollowCursor();
  }
}

bool LadderPage::DrawIlProgram(const std::vector<std::string>& lines, bool quiet) {
  HideChangeBox();
  // Unsaved edits are asked about in place of the plain question: one question, the one that
  // can save them.
  decompiler::ReplaceConsent consent;
  if (document_.Modified()) consent = [this] { return ConfirmDiscard(); };
  const decompiler::IlToLdOutcome outcome =
      decompiler::ConvertIlToLadder(lines, editor_.Registers(), grid_, consent);
  // A No to the question leaves no message; a line that cannot be drawn is named.
  if (!quiet && !outcome.Success && !outcome.Message.empty()) ShowMessage(ToQt(outcome.Message));
  // The drawing is no file's content, and no edit either: its program lives in the IL list (or
  // the controller), which keeps its own unsaved edits. Left unchanged, it goes without a
  // question, and a later read-back may draw over it.
  if (outcome.Success) TakeFile(QString());
  return outcome.Success;
}

bool LadderPage::DrawReadProgram(const std::vector<std::string>& lines) {
  // The read itself goes on whatever the diagram holds; only drawing it would cost the user's
  // unsaved edits, so those stay and the user is told how to draw the program when wanted.
  if (document_.Modified()) {
    ShowMessage(ToQt(texts::kReadProgramNotDrawn));
    return false;
  }
  return DrawIlProgram(lines, true);
}

bool LadderPage::Undo() {
  HideChangeBox();
  return journal_.Undo();
}

bool LadderPage::Redo() {
  HideChangeBox();
  return journal_.Redo();
}

bool LadderPage::ExportTo(const QString& path) {
  HideChangeBox();
  if (ExportDiagram(*this, path)) return true;
  ShowMessage(ToQt(texts::kFileError) + path);
  return false;
}

void LadderPage::ExportWithDialog() {
  QString filter;
  QString path = QFileDialog::getSaveFileName(this, ToQt(texts::kExportTitle), lastFolder_,
                                              ToQt(texts::kExportFilters), &filter);
  if (path.isEmpty()) return;
  // A name without a known ending takes the chosen filter's.
  if (!ladder::ExportKindOf(ToStd(path))) {
    const qsizetype star = filter.indexOf(QStringLiteral("*."));
    if (star >= 0) path += filter.mid(star + 1, 4);
  }
  lastFolder_ = QFileInfo(path).absolutePath();
  ExportTo(path);
}

int LadderPage::PrintTo(QPrinter& printer) {
  HideChangeBox();
  // The diagram is printed as the standard zoom shows it, across the whole view.
  const int scale = scale_;
  SetScale(0);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int pages = PrintLadder(printer, *view_);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  SetScale(scale);
  return pages;
}

void LadderPage::PrintWithDialog() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) PrintTo(printer);
}

void LadderPage::PrintToPdfWithDialog() {
  const QString path =
      QFileDialog::getSaveFileName(this, ToQt(texts::kPrint), lastFolder_, ToQt(texts::kPdfFilter));
  if (path.isEmpty()) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  PrintTo(printer);
}

}  // namespace quarn::ui
