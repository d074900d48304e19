/*
 * Ties the program and values columns together through event filters and scroll-bar signals. A
 * move of either column's bar calls Follow, which copies the value to the other column and uses
 * following_ to ignore the echo. Keys pressed in the values column are resent to the program
 * column, and navigation keys in the program column are resent once before the scroll position is
 * set to the step program_model::FirstVisibleAfterKey returns. A left click in the values column
 * moves the program caret to the same line, and paused_ counts nested Pause objects so that the
 * last one to end realigns the columns.
 */
#include "ui/il/il_column_sync.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <optional>

#include "program_model/il_editor.h"

namespace quarn::ui {
namespace {

using program_model::NavigationKey;

const QColor kCaretLineColor{226, 238, 252};

// Only PageUp, PageDown, Up and Down map to a key; any other key, or any of these with Ctrl or
// Alt, gives nothing and the event goes on untouched.
std::optional<NavigationKey> NavigationKeyOf(const QKeyEvent* event) {
  // With Ctrl or Alt the keys do something else than move the caret line by line or page.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return std::nullopt;
  switch (event->key()) {
    case Qt::Key_PageUp:
      return NavigationKey::PageUp;
    case Qt::Key_PageDown:
      return NavigationKey::PageDown;
    case Qt::Key_Up:
      return NavigationKey::Up;
    case Qt::Key_Down:
      return NavigationKey::Down;
    default:
      return std::nullopt;
  }
}

// Keys the read-only column keeps: copying its own selection. Tabs go to the program like any
// other character; Ctrl+Tab moves the focus on, as in the program column.
bool StaysInReadOnlyColumn(const QKeyEvent* event) {
  // The filter returns false for these, so the values column handles them itself.
  return event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll) ||
         ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
          (event->modifiers() & Qt::ControlModifier));
}

}  // namespace

IlColumnSync::IlColumnSync(QPlainTextEdit* program, QPlainTextEdit* values, QObject* parent)
    : QObject(parent), program_(program), values_(values), columns_{program, values} {
  for (QPlainTextEdit* column : columns_) {
    connect(column->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this, column](int value) { Follow(column, value); });
    column->installEventFilter(this);
    // Mouse presses arrive at the viewport, not at the editor, so the viewport is filtered as
    // well.
    column->viewport()->installEventFilter(this);
  }
  connect(program_, &QPlainTextEdit::cursorPositionChanged, this,
          &IlColumnSync::HighlightCaretLine);
  HighlightCaretLine();
}

IlColumnSync::Pause::Pause(IlColumnSync& sync) : sync_(sync) { ++sync_.paused_; }

IlColumnSync::Pause::~Pause() {
  // Only the outermost Pause realigns: with two nested pauses, the first destructor takes paused_
  // from 2 to 1 and does nothing more.
  if (--sync_.paused_ == 0) sync_.AlignToProgram();
}

void IlColumnSync::AlignToProgram() {
  Follow(program_, program_->verticalScrollBar()->value());
  HighlightCaretLine();
}

int IlColumnSync::VisibleLines(const QPlainTextEdit* column) {
  // Never below 1, so a viewport shorter than one line still counts one line; e.g. 200 pixels at
  // 16 per line gives 12.
  return std::max(1, column->viewport()->height() / column->fontMetrics().lineSpacing());
}

bool IlColumnSync::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (watched == values_) return ForwardToProgram(key);
      // Releases in the program column, and every other event, go on to the editor unchanged.
      if (watched == program_ && event->type() == QEvent::KeyPress) return NavigateProgram(key);
      return false;
    }
    case QEvent::MouseButtonPress:
      // The filter returns false, so the values column still gets the press and places its own
      // caret.
      if (watched == values_->viewport()) MoveProgramCaretTo(event);
      return false;
    default:
      return false;
  }
}

void IlColumnSync::Follow(const QPlainTextEdit* leader, int value) {
  // Setting the other bar emits valueChanged, which calls Follow again with that column as the
  // leader; following_ ends that recursion at once.
  if (paused_ > 0 || following_) return;
  following_ = true;
  for (QPlainTextEdit* column : columns_) {
    if (column != leader) column->verticalScrollBar()->setValue(value);
  }
  following_ = false;
}

bool IlColumnSync::ForwardToProgram(QKeyEvent* event) {
  if (StaysInReadOnlyColumn(event)) return false;
  // The values column takes no input: what is typed there belongs to the program, and the
  // program column keeps the focus for the keys that follow.
  program_->setFocus(Qt::OtherFocusReason);
  QCoreApplication::sendEvent(program_, event);
  return true;
}

bool IlColumnSync::NavigateProgram(QKeyEvent* event) {
  if (navigating_) return false;
  const std::optional<NavigationKey> key = NavigationKeyOf(event);
  if (!key) return false;
  // Computed before the key moves anything, from the caret line and first visible line as they
  // stand before the key.
  const std::optional<int> firstVisible = program_model::FirstVisibleAfterKey(
      *key, program_->textCursor().blockNumber(), program_->verticalScrollBar()->value(),
      VisibleLines(program_));
  navigating_ = true;
  // The resent event passes this filter again; navigating_ lets it through to the editor instead
  // of recursing.
  QCoreApplication::sendEvent(program_, event);
  navigating_ = false;
  if (firstVisible) {
    program_->verticalScrollBar()->setValue(*firstVisible);
    // The bar is set after the editor has handled the key, so this step overrides the editor's own
    // scrolling; the caret is then brought back into view if the step left it outside.
    program_->ensureCursorVisible();
  }
  return true;
}

void IlColumnSync::MoveProgramCaretTo(QEvent* event) {
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return;
  // The values line number is used as the program line number, which relies on both columns
  // keeping line k at the same height.
  const int line = values_->cursorForPosition(mouse->position().toPoint()).blockNumber();
  const QTextBlock block = program_->document()->findBlockByNumber(line);
  // A click below the program's last line finds no block and leaves the program caret where it
  // was.
  if (block.isValid()) program_->setTextCursor(QTextCursor(block));
}

void IlColumnSync::HighlightCaretLine() {
  const int line = program_->textCursor().blockNumber();
  for (QPlainTextEdit* column : columns_) {
    const QTextBlock block = column->document()->findBlockByNumber(line);
    if (!block.isValid()) {
      // A column shorter than the caret's line is left without a highlight rather than
      // highlighting some other line.
      column->setExtraSelections({});
      continue;
    }
    QTextEdit::ExtraSelection selection;
    selection.format.setBackground(kCaretLineColor);
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    selection.cursor = QTextCursor(block);
    column->setExtraSelections({selection});
  }
}

}  // namespace quarn::ui
