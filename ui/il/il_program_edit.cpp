/*
 * A plain-text editor for the program column that paints a strip of per-line numbers in its left
 * viewport margin. The strip is a child widget that passes its paint, click and wheel events back
 * to the editor. The editor keeps the numbers list and the strip's width, and reserves that width
 * with viewport margins. Text scrolls and repaints reach the strip through updateRequest, and
 * every cursor move repaints it so the caret-line band follows. SetNumbers replaces the list and
 * may widen or narrow the strip.
 */
#include "ui/il/il_program_edit.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QWheelEvent>
#include <algorithm>

#include "program_model/il_editor_texts.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {
namespace {

const QColor kNumbersBackground{229, 229, 229};
const QColor kCaretLineColor{210, 222, 238};

// Room for five digits and the suffix, so the column does not jump while a program grows.
constexpr int kMinNumberCharacters = 9;
constexpr int kNumberPadding = 6;

}  // namespace

// The strip in the program column's left margin that shows the numbers.
class IlProgramEdit::NumberColumnWidget : public QWidget {
 public:
  explicit NumberColumnWidget(IlProgramEdit* edit) : QWidget(edit), edit_(edit) {
    setObjectName(QStringLiteral("MemoIlNums"));
    setCursor(Qt::ArrowCursor);
  }

  // The width comes from the editor; the height is irrelevant because the editor sets the strip's
  // geometry itself.
  QSize sizeHint() const override { return {edit_->numberColumnWidth_, 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { edit_->PaintNumbers(event); }
  // Only a left press moves the caret. The y is in strip coordinates, which match the viewport's
  // because both start at contentsRect().top() with a zero top margin.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton)
      edit_->NumberColumnPressed(event->position().toPoint().y());
  }
  // The wheel over the numbers scrolls the program, and with it the numbers.
  void wheelEvent(QWheelEvent* event) override {
    QCoreApplication::sendEvent(edit_->viewport(), event);
  }

 private:
  IlProgramEdit* edit_;
};

IlProgramEdit::IlProgramEdit(QWidget* parent)
    : QPlainTextEdit(parent), numberColumn_(new NumberColumnWidget(this)) {
  connect(this, &QPlainTextEdit::updateRequest, this, &IlProgramEdit::FollowUpdate);
  connect(this, &QPlainTextEdit::cursorPositionChanged, numberColumn_,
          qOverload<>(&QWidget::update));
  // Runs with numbers_ still empty, so the first width comes from kMinNumberCharacters and the
  // margin is reserved before any text shows.
  UpdateNumberColumnWidth();
}

void IlProgramEdit::SetNumbers(std::vector<std::string> numbers) {
  numbers_ = std::move(numbers);
  UpdateNumberColumnWidth();
  numberColumn_->update();
}

void IlProgramEdit::UpdateNumberColumnWidth() {
  std::size_t longest = kMinNumberCharacters;
  for (const std::string& number : numbers_) longest = std::max(longest, number.size());
  // Digit advance times the longest text plus padding on both sides: with 8-pixel digits and
  // nine-character numbers, 8 * 9 + 12 = 84.
  const int width = fontMetrics().horizontalAdvance(QLatin1Char('0')) * static_cast<int>(longest) +
                    2 * kNumberPadding;
  // An unchanged width leaves the margins and the geometry alone, so renumbering at the same width
  // costs only the repaint.
  if (width == numberColumnWidth_) return;
  numberColumnWidth_ = width;
  // The viewport moves right so the text never lies under the strip; the strip is in no layout, so
  // it is placed by hand.
  setViewportMargins(numberColumnWidth_, 0, 0, 0);
  const QRect contents = contentsRect();
  numberColumn_->setGeometry(contents.left(), contents.top(), numberColumnWidth_,
                             viewport()->height());
}

void IlProgramEdit::resizeEvent(QResizeEvent* event) {
  // The base class runs first so viewport()->height() is already the new height when the strip is
  // resized.
  QPlainTextEdit::resizeEvent(event);
  const QRect contents = contentsRect();
  numberColumn_->setGeometry(contents.left(), contents.top(), numberColumnWidth_,
                             viewport()->height());
}

void IlProgramEdit::FollowUpdate(const QRect& rect, int dy) {
  // A nonzero dy means the text scrolled: the strip's pixels shift by the same amount. Otherwise
  // only the changed band is repainted, across the strip's whole width.
  if (dy != 0) {
    numberColumn_->scroll(0, dy);
  } else {
    numberColumn_->update(0, rect.y(), numberColumn_->width(), rect.height());
  }
}

void IlProgramEdit::PaintNumbers(QPaintEvent* event) {
  QPainter painter(numberColumn_);
  painter.fillRect(event->rect(), kNumbersBackground);
  painter.setFont(font());
  const int caretLine = textCursor().blockNumber();
  const int right = numberColumn_->width() - kNumberPadding;
  QTextBlock block = firstVisibleBlock();
  // Block tops are in document coordinates; contentOffset turns them into viewport coordinates,
  // which the strip shares.
  qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
  // Walks down from the first visible block and stops once a block starts below the area being
  // repainted.
  while (block.isValid() && top <= event->rect().bottom()) {
    const qreal height = blockBoundingRect(block).height();
    const int line = block.blockNumber();
    if (block.isVisible() && top + height >= event->rect().top()) {
      const QRectF row(0, top, numberColumn_->width(), height);
      if (line == caretLine) painter.fillRect(row, kCaretLineColor);
      // A block's number is its index into numbers_, so lines past the list's end show only the
      // background.
      if (static_cast<std::size_t>(line) < numbers_.size()) {
        // Drawn without its trailing blanks, which only keep the numbers off the program text.
        QString text = ToQt(numbers_[static_cast<std::size_t>(line)]);
        while (text.endsWith(QLatin1Char(' '))) text.chop(1);
        // The text box is one font line tall at the block's top, so a wrapped block shows its
        // number beside its first visual line.
        painter.drawText(QRectF(0, top, right, fontMetrics().height()),
                         Qt::AlignRight | Qt::AlignVCenter, text);
      }
    }
    block = block.next();
    top += height;
  }
}

void IlProgramEdit::NumberColumnPressed(int y) {
  // x = 0 picks the block under the clicked row; a cursor built from that block sits at its start.
  // Focus then goes to the text so typing continues there.
  const QTextCursor at = cursorForPosition(QPoint(0, y));
  QTextCursor cursor(at.block());
  setTextCursor(cursor);
  setFocus(Qt::MouseFocusReason);
}

}  // namespace quarn::ui
