/*
 * Connects the debugger widgets and the IL editor page to a debugger::TDebug that it owns, and is
 * also that debugger's event sink. User actions arrive through Qt signals; each handler reads the
 * widgets, passes plain strings and numbers to TDebug and applies only the small widget changes
 * the returned outcome asks for. TDebug answers through the report methods at the end (session
 * look, breakpoints, values column, watch list), which only change widgets. layout_ records
 * whether the debug layout is on and gates the scroll and caret forwarding, and breakPointTimer_
 * is a single-shot timer that TDebug starts and whose timeout goes back to it.
 */
#include "ui/debugger/debugger_binding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "debugger/debugger_texts.h"
#include "link/device/current_description.h"
#include "shell/common_datas.h"
#include "ui/debugger/debug_panel.h"
#include "ui/il/il_editor_page.h"
#include "ui/link/link_binding.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {
namespace {

namespace texts = debugger::texts;
using debugger::TLookColour;

// Default has no colour and yields an invalid QColor, which callers read as leaving the style
// alone.
QColor ColorOf(TLookColour colour) {
  switch (colour) {
    case TLookColour::White:
      return Qt::white;
    case TLookColour::SkyBlue:
      return {debugger::kSkyBlue[0], debugger::kSkyBlue[1], debugger::kSkyBlue[2]};
    case TLookColour::Red:
      return {210, 0, 0};
    case TLookColour::Green:
      return {0, 150, 60};
    case TLookColour::Blue:
      return Qt::blue;
    case TLookColour::Black:
      return Qt::black;
    case TLookColour::Default:
      break;
  }
  return {};
}

QString TextColourStyle(TLookColour colour) {
  const QColor color = ColorOf(colour);
  // Red gives "color: #d20000;"; Default gives an empty sheet, which restores the widget's own
  // text colour.
  return color.isValid() ? QStringLiteral("color: %1;").arg(color.name()) : QString();
}

void SetLineBox(QLineEdit* box, bool enabled, TLookColour colour) {
  box->setEnabled(enabled);
  box->setStyleSheet(TextColourStyle(colour));
}

}  // namespace

DebuggerBinding::DebuggerBinding(LinkBinding& link, Parts parts, QObject* parent)
    : QObject(parent), link_(link), parts_(parts) {
  setObjectName(QStringLiteral("DebuggerBinding"));
  // An information box over the IL editor's top-level window, titled with that window's title.
  showMessage_ = [this](const QString& text) {
    QWidget* window = parts_.ilEditor->window();
    QMessageBox::information(window, window->windowTitle(), text);
  };
  breakPointTimer_ = new QTimer(this);
  breakPointTimer_->setObjectName(QStringLiteral("TimerUpdateBreakPoints"));
  // Single-shot: each StartBreakPointTimer call gives one BreakPointTimerFired after the shared
  // refresh interval.
  breakPointTimer_->setSingleShot(true);
  breakPointTimer_->setInterval(shell::TCommonDatas::BreakpointRefreshInterval);
  // Parented to the IL editor and handed to it by SetDebugLayout; its actions are added in
  // BindBreakPoints.
  breakPointMenu_ = new QMenu(parts_.ilEditor);
  breakPointMenu_->setObjectName(QStringLiteral("PopupMenuBreakPoints"));
  debugger::TDebugEvents& events = *this;
  // The debugger gets the link's session and transfer and this object as its events; it is created
  // before ApplyModel below, which calls into it.
  debug_ = std::make_unique<debugger::TDebug>(link_.Session(), link_.Transfer(), events);
  BindToolBar();
  BindBreakPoints();
  BindOperands();
  KindChanged();  // the index list of the first kind
  // Enables as many breakpoints as the current device description has.
  ApplyModel();
}

DebuggerBinding::~DebuggerBinding() { Shutdown(); }

void DebuggerBinding::Shutdown() {
  // The timer is stopped before debug_ is destroyed, so it cannot fire into a debugger being torn
  // down.
  breakPointTimer_->stop();
  debug_.reset();
}

void DebuggerBinding::BindToolBar() {
  DebugToolBar* bar = parts_.toolBar;
  // The IL page's own Debug button goes to DebugClicked, apart from the tool bar's Start button.
  connect(parts_.ilEditor->DebugButton(), &QPushButton::clicked, this,
          &DebuggerBinding::DebugClicked);
  connect(bar->btnStartDebug, &QPushButton::clicked, this, [this] {
    if (Alive()) debug_->StartStopClicked();
  });
  connect(bar->btnDebugResume, &QPushButton::clicked, this, [this] {
    if (Alive()) debug_->SuspendResumeClicked();
  });
  connect(bar->btnDebugNext, &QPushButton::clicked, this, [this] {
    if (Alive()) debug_->NextClicked();
  });
  connect(bar->btnEndDebug, &QPushButton::clicked, this, [this] {
    if (Alive()) debug_->ExitDebug();
  });
  QPlainTextEdit* program = parts_.ilEditor->ProgramColumn();
  // Scrolling reports the visible lines through ShowLinesInView, which acts only while the debug
  // layout is on.
  connect(program->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &DebuggerBinding::ShowLinesInView);
  connect(program, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    // Caret moves reach the debugger only in the debug layout, as the line the caret is on.
    if (Alive() && layout_) debug_->ProgramClicked(parts_.ilEditor->CaretLine());
  });
}

void DebuggerBinding::BindBreakPoints() {
  for (int k = 0; k < kBreakPointBoxes; ++k) {
    // k counts from 0 for the widget arrays; the debugger calls made here take k + 1.
    const auto index = static_cast<std::size_t>(k);
    // `clicked` comes from the user alone: what the program ticks sends nothing.
    connect(parts_.info->chbxBreakPoint[index], &QCheckBox::clicked, this,
            [this, k](bool checked) { BreakPointBoxClicked(k, checked); });
    // Actions are added in box order, so ApplyModel's actions()[k] is the item of breakpoint k +
    // 1.
    QAction* item =
        breakPointMenu_->addAction(ToQt(texts::kSetBreakPoint) + QString::number(k + 1));
    item->setObjectName(QStringLiteral("MenuItemSetBP") + QString::number(k + 1));
    connect(item, &QAction::triggered, this, [this, k] {
      if (Alive()) debug_->MenuSetBreakPoint(k + 1, parts_.ilEditor->CaretLine());
    });
  }
  connect(breakPointTimer_, &QTimer::timeout, this, [this] {
    if (Alive()) debug_->BreakPointTimerFired();
  });
}

void DebuggerBinding::BindOperands() {
  DebugInfoPanel* info = parts_.info;
  // idClicked carries the 0..2 id given in BuildProgramFormat.
  connect(info->programFormat, &QButtonGroup::idClicked, this, [this](int id) {
    if (Alive()) debug_->SetInstructionFormat(id);
  });
  connect(info->cbxDebugOperandTypes, &QComboBox::currentIndexChanged, this,
          &DebuggerBinding::KindChanged);
  connect(info->btnAddDebugOperand, &QPushButton::clicked, this, &DebuggerBinding::AddClicked);
  connect(info->listBoxDebugOperands, &QListWidget::customContextMenuRequested, this,
          &DebuggerBinding::WatchMenuRequested);
  // Both a new list row and the from-list tick change which operand a force applies to, so both
  // re-run FollowOperandToForce; their int and bool arguments are dropped.
  connect(info->listBoxDebugOperands, &QListWidget::currentRowChanged, this,
          &DebuggerBinding::FollowOperandToForce);
  connect(info->chbxChangeOperandFromList, &QCheckBox::toggled, this,
          &DebuggerBinding::FollowOperandToForce);
  connect(info->btnSetOperandSignalValue, &QPushButton::clicked, this,
          &DebuggerBinding::ForceClicked);
  // true marks the signal group's cancel, false the value group's.
  connect(info->btnCancelOperandSignal, &QPushButton::clicked, this,
          [this] { CancelClicked(true); });
  connect(info->btnCancelOperandValue, &QPushButton::clicked, this,
          [this] { CancelClicked(false); });
}

void DebuggerBinding::ApplyModel() {
  if (!Alive()) return;
  // A count of 2 enables boxes, lines and menu items 1 and 2 and unticks those boxes, while 3 and
  // 4 are disabled and keep their tick; the debugger receives the count unclamped.
  const int count = link::CurrentDescription().BreakpointCount;
  const QList<QAction*> items = breakPointMenu_->actions();
  for (int k = 0; k < kBreakPointBoxes; ++k) {
    const auto index = static_cast<std::size_t>(k);
    const bool present = k < count;
    parts_.info->chbxBreakPoint[index]->setEnabled(present);
    parts_.info->EditBreakPoint[index]->setEnabled(present);
    items[k]->setEnabled(present);
    if (present) parts_.info->chbxBreakPoint[index]->setChecked(false);
  }
  debug_->SetBreakPointCount(count);
}

// ---- Actions

void DebuggerBinding::DebugClicked() {
  if (!Alive()) return;
  // The view is asked for first, so that a read already running or one started by ReadClicked
  // finds it set; it is withdrawn only when no read happens.
  debug_->SetDebugView(true);
  // A read already running opens the view when it ends. Nothing read (the list was kept, or
  // the firmware cannot): no debug view will follow.
  if (!link_.Transfer().Reading() && !link_.ReadClicked()) debug_->SetDebugView(false);
}

void DebuggerBinding::BreakPointBoxClicked(int index, bool checked) {
  if (!Alive()) return;
  const auto k = static_cast<std::size_t>(index);
  QLineEdit* line = parts_.info->EditBreakPoint[k];
  // Boxes count from 0 here and from 1 in the debugger; the outcome decides whether the box is
  // unticked, the line reset to "0", and the line's state and colour.
  const debugger::TBreakPointClick click =
      debug_->BreakPointBoxClicked(index + 1, checked, ToStd(line->text()));
  if (click.ClearBox) parts_.info->chbxBreakPoint[k]->setChecked(false);
  if (click.ResetLine) line->setText(QStringLiteral("0"));
  SetLineBox(line, click.LineEnabled, click.LineColour);
}

void DebuggerBinding::KindChanged() {
  DebugInfoPanel* info = parts_.info;
  // The index list is cleared and the size group disabled first, so a kind the debugger refuses
  // leaves both empty and off after its message.
  info->cbxDebugOperandIndex->clear();
  info->gbOperandSize->setEnabled(false);
  const debugger::TKindView view =
      debugger::SelectKind(ToStd(info->cbxDebugOperandTypes->currentText()));
  if (!view.Message.empty()) {
    MessageBox(view.Message);
    return;
  }
  for (const std::string& item : view.IndexItems) info->cbxDebugOperandIndex->addItem(ToQt(item));
  info->cbxDebugOperandIndex->setCurrentIndex(0);
  // The size group is on only when the chosen kind has sizes; the force groups then follow the
  // kind.
  info->gbOperandSize->setEnabled(view.Groups.Size);
  FollowOperandToForce();
}

void DebuggerBinding::AddClicked() {
  if (!Alive()) return;
  DebugInfoPanel* info = parts_.info;
  const debugger::TAddOutcome outcome = debug_->AddOperand(
      ToStd(info->cbxDebugOperandTypes->currentText()),
      ToStd(info->cbxDebugOperandIndex->currentText()), info->rbSize32->isChecked());
  // A full list disables Add until a Delete from the watch menu enables it again; a successful add
  // makes choosing the operand from the list possible.
  if (outcome == debugger::TAddOutcome::ListFull) info->btnAddDebugOperand->setEnabled(false);
  if (outcome == debugger::TAddOutcome::Added) info->chbxChangeOperandFromList->setEnabled(true);
}

void DebuggerBinding::WatchMenuRequested(const QPoint& at) {
  if (!Alive()) return;
  QListWidget* list = parts_.info->listBoxDebugOperands;
  // exec blocks until the menu closes and gives nullptr when it is dismissed; with no current row
  // no command is sent.
  const QAction* chosen = parts_.info->watchMenu->exec(list->viewport()->mapToGlobal(at));
  if (chosen == nullptr || list->currentRow() < 0) return;
  // The action's data is its position in texts::kWatchMenu, read as a TWatchCommand.
  const auto command = static_cast<debugger::TWatchCommand>(chosen->data().toInt());
  const auto position = static_cast<std::size_t>(list->currentRow());
  debug_->WatchCommand(command, position);
  // The selection moves with the entry: moving row 3 up selects row 2; at the top or bottom the
  // selection stays.
  if (command == debugger::TWatchCommand::Delete) {
    parts_.info->btnAddDebugOperand->setEnabled(true);
  } else if (command == debugger::TWatchCommand::MoveUp && position > 0) {
    list->setCurrentRow(static_cast<int>(position) - 1);
  } else if (command == debugger::TWatchCommand::MoveDown &&
             static_cast<int>(position) + 1 < list->count()) {
    list->setCurrentRow(static_cast<int>(position) + 1);
  }
}

// The groups of the box follow the operand to force: the chosen list entry's kind, or the kind
// drop-down's.
void DebuggerBinding::FollowOperandToForce() {
  DebugInfoPanel* info = parts_.info;
  std::uint8_t letter = 0;
  const int row = info->listBoxDebugOperands->currentRow();
  // From the list, the letter is the chosen entry's operand letter, or 0 when no row is chosen;
  // otherwise it is the first character of the kind text, or 0 for an empty text.
  if (info->chbxChangeOperandFromList->isChecked() && Alive()) {
    const std::vector<debugger::TWatchEntry> entries = debug_->Model().WatchEntries();
    if (row >= 0 && static_cast<std::size_t>(row) < entries.size()) {
      letter = entries[static_cast<std::size_t>(row)].Operand.OperandLetter;
    }
  } else {
    const QString kind = info->cbxDebugOperandTypes->currentText();
    letter = kind.isEmpty() ? 0 : static_cast<std::uint8_t>(kind.at(0).toLatin1());
  }
  // GroupsOf decides which groups can be used; one Cancel flag covers both cancel buttons.
  const debugger::TOperandGroups groups = debugger::GroupsOf(letter);
  info->gbOperandSignal->setEnabled(groups.Signal);
  info->gbOperandValue->setEnabled(groups.Value);
  info->btnCancelOperandSignal->setEnabled(groups.Cancel);
  info->btnCancelOperandValue->setEnabled(groups.Cancel);
}

void DebuggerBinding::ForceClicked() {
  if (!Alive()) return;
  DebugInfoPanel* info = parts_.info;
  debugger::TForceInput input;
  input.FromList = info->chbxChangeOperandFromList->isChecked();
  // With no row chosen, or no signal button checked (checkedId is -1), ListPosition and
  // SignalChoice keep their defaults.
  if (info->listBoxDebugOperands->currentRow() >= 0) {
    input.ListPosition = static_cast<std::size_t>(info->listBoxDebugOperands->currentRow());
  }
  input.KindItem = ToStd(info->cbxDebugOperandTypes->currentText());
  input.IndexText = ToStd(info->cbxDebugOperandIndex->currentText());
  if (info->signalChoice->checkedId() >= 0) {
    input.SignalChoice = static_cast<std::size_t>(info->signalChoice->checkedId());
  }
  input.ValueText = ToStd(info->EditOperandValue->text());
  input.Size32 = info->rbSize32->isChecked();
  // When the outcome asks for TickL, "L" (id 0) is checked again.
  if (debug_->ForceClicked(input).TickL) info->signalChoice->button(0)->setChecked(true);
}

void DebuggerBinding::CancelClicked(bool signal) {
  if (!Alive()) return;
  DebugInfoPanel* info = parts_.info;
  const debugger::TCancelOutcome outcome =
      debug_->CancelClicked(ToStd(info->cbxDebugOperandTypes->currentText()),
                            ToStd(info->cbxDebugOperandIndex->currentText()), signal);
  // A refusal disables only the cancel button that was pressed; FollowOperandToForce sets both
  // again on the next kind or row change.
  if (outcome.Action == debugger::TCancelAction::Refuse) {
    (signal ? info->btnCancelOperandSignal : info->btnCancelOperandValue)->setEnabled(false);
  }
}

void DebuggerBinding::ShowLinesInView() {
  if (!Alive() || !layout_) return;
  const auto [first, last] = parts_.ilEditor->LinesInView();
  debug_->SetLinesInView(first, last);
}

// ---- What the debugger reports

void DebuggerBinding::DebugLayout(bool on) {
  // layout_ is set before ShowLinesInView, which returns early while it is false; turning on
  // reports the lines at once, since no scroll has happened yet.
  layout_ = on;
  parts_.ilEditor->SetDebugLayout(on, breakPointMenu_);
  if (on) {
    ShowLinesInView();
  } else {
    // Turning off also hides the debugging label, whatever the last look said.
    parts_.lblDebugging->hide();
  }
}

void DebuggerBinding::SessionLookChanged(const debugger::TSessionLook& look) {
  DebugToolBar* bar = parts_.toolBar;
  // The list background follows the look only in the debug layout.
  if (layout_) parts_.ilEditor->SetProgramBackground(ColorOf(look.ListBackground));
  bar->btnStartDebug->setText(ToQt(look.StartStopCaption));
  bar->btnDebugResume->setEnabled(look.SuspendResumeEnabled);
  bar->btnDebugResume->setText(ToQt(look.SuspendResumeCaption));
  bar->btnDebugNext->setEnabled(look.NextEnabled);
  bar->lblProgramState->setText(ToQt(look.StateText));
  bar->lblProgramState->setStyleSheet(TextColourStyle(look.StateColour));
  const QColor frame = ColorOf(look.FrameColour);
  // The frame colour is set through an id selector on the tool bar's object name; an invalid
  // colour clears the sheet back to the plain box.
  bar->setStyleSheet(
      frame.isValid()
          ? QStringLiteral("#pnlDebugToolBar { border: 2px solid %1; }").arg(frame.name())
          : QString());
  bar->lblCurrentInstruction->setText(ToQt(look.CurrentLabelText));
  bar->lblCurrentInstruction->setVisible(look.CurrentLabelShown);
  parts_.lblDebugging->setVisible(look.DebuggingLabelShown);
}

void DebuggerBinding::ShowCurrentInstruction(int line) {
  // A line past the end of the program list is ignored.
  if (line < static_cast<int>(parts_.ilEditor->ProgramLines().size())) {
    parts_.ilEditor->SetCurrentInstrStr(line);
  }
}

void DebuggerBinding::ValuesColumn(const std::vector<std::string>& lines) {
  parts_.ilEditor->SetValuesLines(lines);
}

void DebuggerBinding::ValuesLine(int line, const std::string& text) {
  parts_.ilEditor->ReplaceValuesLine(line, text);
}

void DebuggerBinding::AppendLine(const std::string& text, bool values) {
  parts_.ilEditor->AppendLine(text, values);
}

void DebuggerBinding::BreakPointShown(int index, const debugger::TBreakPointView& view) {
  // index is the box position 0..3 here; anything else is dropped.
  if (index < 0 || index >= kBreakPointBoxes) return;
  const auto k = static_cast<std::size_t>(index);
  parts_.info->chbxBreakPoint[k]->setChecked(view.Checked);
  parts_.info->EditBreakPoint[k]->setText(ToQt(view.LineText));
  SetLineBox(parts_.info->EditBreakPoint[k], view.LineEnabled, view.LineColour);
}

// Starting a running single-shot timer restarts its interval, so requests close together give one
// timeout after the last.
void DebuggerBinding::StartBreakPointTimer() { breakPointTimer_->start(); }

void DebuggerBinding::WatchList(const std::vector<std::string>& texts) {
  QListWidget* list = parts_.info->listBoxDebugOperands;
  // The current row is kept across the rebuild, clamped to the new length: row 4 with three
  // entries becomes row 2, and no selection before stays none.
  const int row = list->currentRow();
  list->clear();
  for (const std::string& text : texts) list->addItem(ToQt(text));
  // An empty list unticks and disables choosing from the list, until AddClicked enables it again.
  if (texts.empty()) {
    parts_.info->chbxChangeOperandFromList->setChecked(false);
    parts_.info->chbxChangeOperandFromList->setEnabled(false);
    return;
  }
  list->setCurrentRow(std::min(row, list->count() - 1));
}

void DebuggerBinding::WatchEntry(int position, const std::string& text) {
  QListWidgetItem* item = parts_.info->listBoxDebugOperands->item(position);
  // Only a changed text is set; a position with no item is ignored.
  if (item != nullptr && item->text() != ToQt(text)) item->setText(ToQt(text));
}

void DebuggerBinding::OperandError(bool shown) { parts_.info->lblOperandError->setVisible(shown); }

void DebuggerBinding::MessageBox(const std::string& text) { showMessage_(ToQt(text)); }

}  // namespace quarn::ui
