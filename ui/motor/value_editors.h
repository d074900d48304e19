// The value editors of the motor pages, each a line edit with its up-down, bound to the editing
// rules of motor/value_editing.h; and the binding that keeps a selector's choice valid.
#pragma once

#include <QWidget>
#include <functional>

#include "motor/value_editing.h"

class QComboBox;
class QLineEdit;

namespace quarn::ui {

class UpDown;

// A parameter editor: limited to its group's range of the selected model when it is left or
// finished, and stepped by its up-down within that range. Sends nothing.
class ParameterEditor : public QWidget {
  Q_OBJECT

 public:
  // The edit is named `name` ("EditSettingsACCEL"), its up-down with "UpDown" in place of
  // "Edit" ("UpDownSettingsACCEL").
  ParameterEditor(const char* name, motor::TEditorGroup group, const QString& text,
                  QWidget* parent = nullptr);

  QLineEdit* Edit() const { return edit_; }
  QString Text() const;
  void SetText(const QString& text);
  void Normalise();

 private:
  motor::TEditorGroup group_;
  QLineEdit* edit_;
  UpDown* upDown_;
};

// The step and coordinate editors: a signed 32-bit number, stepped by its up-down.
class SignedEditor : public QWidget {
  Q_OBJECT

 public:
  SignedEditor(const char* name, const char* upDownName, QWidget* parent = nullptr);
  QLineEdit* Edit() const { return edit_; }
  QString Text() const;

 private:
  QLineEdit* edit_;
};

// Makes the selector editable and keeps its choice valid: a typed text chooses the item with
// exactly that text; leaving it without one brings back the last valid choice. `choice` must
// outlive the selector; it is reset to the selector's items now. `chosen`, when given, hears of
// every choice made.
void KeepValidChoice(QComboBox* selector, motor::TRememberedChoice& choice,
                     std::function<void(int)> chosen = {});

}  // namespace quarn::ui
