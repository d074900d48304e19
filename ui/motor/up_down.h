// The up-down arrows beside a value editor. They say which way the user stepped; the page
// applies the editor's rules. The Up and Down keys in the editor step as well.
#pragma once

#include <QWidget>

class QLineEdit;

namespace quarn::ui {

class UpDown : public QWidget {
  Q_OBJECT

 public:
  // Named `name`; steps for `editor`, which it sits beside.
  UpDown(const char* name, QLineEdit* editor, QWidget* parent = nullptr);

 signals:
  // +1 for up, -1 for down.
  void stepped(int delta);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quarn::ui
