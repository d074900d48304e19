/*
 * Shows a framed panel with a bold title, a one-line text field and OK and Cancel buttons, placed
 * over its parent next to a given cell rectangle. The panel starts hidden. ShowAt fills the field,
 * sizes and places the panel, then shows it with the text selected and focused. OK or Enter emits
 * accepted, and Cancel or Escape emits cancelled; the listener decides what happens next and reads
 * the field through Text().
 */
#include "ui/ladder/change_box_panel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ladder/ladder_texts.h"
#include "ui/widgets/named_widgets.h"

namespace quarn::ui {

namespace texts = ladder::texts;

ChangeBoxPanel::ChangeBoxPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("pnlChangeInstruction"));
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
  auto* title = MakeNamed<QLabel>("lblChangeInstruction", texts::kChangeInstruction, this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("EditChangeInstruction"));
  // Wide enough for about 24 letters, so adjustSize in ShowAt never shrinks the field to a short
  // text.
  field_->setMinimumWidth(field_->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 24);
  ok_ = MakeNamed<QPushButton>("btnChangeOk", texts::kOk, this);
  cancel_ = MakeNamed<QPushButton>("btnChangeCancel", texts::kCancel, this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(field_, 1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 6);
  layout->addWidget(title);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &ChangeBoxPanel::accepted);
  connect(field_, &QLineEdit::returnPressed, this, &ChangeBoxPanel::accepted);
  connect(cancel_, &QPushButton::clicked, this, &ChangeBoxPanel::cancelled);
  hide();
}

void ChangeBoxPanel::ShowAt(const QString& text, const QRect& cell) {
  field_->setText(text);
  // The size has to be settled first, because the placement below uses height() and width().
  adjustSize();
  const QRect room = parentWidget()->rect();
  int y = cell.bottom() + 2;
  // With a 400-pixel-high parent, a cell ending at 380 and a 60-pixel panel, 382 + 60 passes the
  // bottom, so the panel goes 62 pixels above the cell's top.
  if (y + height() > room.bottom()) y = cell.top() - height() - 2;
  const int x = std::clamp(cell.left(), 0, std::max(room.width() - width(), 0));
  move(x, std::max(y, 0));
  show();
  raise();
  field_->setFocus(Qt::OtherFocusReason);
  field_->selectAll();
}

QString ChangeBoxPanel::Text() const { return field_->text(); }

void ChangeBoxPanel::keyPressEvent(QKeyEvent* event) {
  // Escape is used up here and does not go on to the frame's own handling.
  if (event->key() == Qt::Key_Escape) {
    emit cancelled();
    return;
  }
  QFrame::keyPressEvent(event);
}

}  // namespace quarn::ui
