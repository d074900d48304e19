// The "Change Instruction" panel: an element of the diagram edited as one line of instruction
// text, shown over the grid next to the element.
#pragma once

#include <QFrame>

class QLineEdit;
class QPushButton;

namespace quarn::ui {

class ChangeBoxPanel : public QFrame {
  Q_OBJECT

 public:
  explicit ChangeBoxPanel(QWidget* parent);

  // Shows the text below (or, without room there, above) the cell, within the parent, and
  // gives the text field the focus.
  void ShowAt(const QString& text, const QRect& cell);
  QString Text() const;
  QLineEdit* Field() const { return field_; }

 signals:
  void accepted();
  void cancelled();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLineEdit* field_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace quarn::ui
