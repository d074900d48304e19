/*
 * Stacks an up and a down tool button, sized from the editor's height, that emit stepped with +1
 * or -1 and repeat while held. It also filters the editor's key presses, so the Up and Down keys
 * emit stepped as well.
 */
#include "ui/motor/up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace quarn::ui {

UpDown::UpDown(const char* name, QLineEdit* editor, QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Each arrow gets half the editor's hint height: a hint of 24 gives 18x12 buttons, two of which
  // stack to the editor's height.
  const int height = editor->sizeHint().height() / 2;
  for (const int delta : {1, -1}) {
    auto* arrow = new QToolButton(this);
    arrow->setObjectName(objectName() +
                         (delta > 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
    arrow->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
    arrow->setFixedSize(height + 6, height);
    arrow->setAutoRepeat(true);
    // A click leaves the focus in the editor; Tab still reaches the arrows.
    arrow->setFocusPolicy(Qt::TabFocus);
    connect(arrow, &QToolButton::clicked, this, [this, delta] { emit stepped(delta); });
    layout->addWidget(arrow);
  }
  editor->installEventFilter(this);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      emit stepped(key == Qt::Key_Up ? 1 : -1);
      // Returning true swallows the key, so the editor does not act on it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quarn::ui
