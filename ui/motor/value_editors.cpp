/*
 * Builds the motor pages' value editors, each a line edit beside an UpDown in a tight row, and
 * binds a combo box so that its choice stays valid. ParameterEditor looks up its group's range
 * from the current device description each time it steps or normalises, so a change of model takes
 * effect without rebuilding the editor. SignedEditor filters keystrokes with a validator and hands
 * stepping to StepSignedEditor. KeepValidChoice sends both picked and typed entries through a
 * TRememberedChoice, which settles the index, and only then tells the caller.
 */
#include "ui/motor/value_editors.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <vector>

#include "link/device/current_description.h"
#include "ui/motor/up_down.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {
namespace {

// Wide enough for the longest number the editor takes, so that a narrow page does not squeeze
// it below that.
QLineEdit* MakeEdit(const QString& name, const QString& text, const QString& widest,
                    QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  // The width is the pixel advance of the widest sample plus 14 for the frame and padding; the
  // maximum lets the edit grow by 40 more, but no further.
  const int width = edit->fontMetrics().horizontalAdvance(widest) + 14;
  edit->setMinimumWidth(width);
  edit->setMaximumWidth(width + 40);
  return edit;
}

QHBoxLayout* Row(QWidget* owner) {
  auto* layout = new QHBoxLayout(owner);
  // No margins and one pixel of spacing, so the edit and its up-down read as one control.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  return layout;
}

}  // namespace

ParameterEditor::ParameterEditor(const char* name, motor::TEditorGroup group, const QString& text,
                                 QWidget* parent)
    : QWidget(parent), group_(group) {
  const QString editName = QString::fromLatin1(name);
  // "1200000" only sizes the edit; the range itself comes from the group.
  edit_ = MakeEdit(editName, text, QStringLiteral("1200000"), this);
  QString upDownName = editName;
  // QString::replace changes every "Edit" in the name, so "EditSettingsACCEL" becomes
  // "UpDownSettingsACCEL".
  upDownName.replace(QStringLiteral("Edit"), QStringLiteral("UpDown"));
  upDown_ = new UpDown(upDownName.toLatin1().constData(), edit_, this);
  QHBoxLayout* layout = Row(this);
  layout->addWidget(edit_);
  layout->addWidget(upDown_);
  connect(edit_, &QLineEdit::editingFinished, this, &ParameterEditor::Normalise);
  connect(upDown_, &UpDown::stepped, this, [this](int delta) {
    // The range is fetched on each step rather than kept from construction, so it follows the
    // model selected at that moment.
    const motor::TValueRange range = motor::GroupRange(group_, link::CurrentDescription());
    edit_->setText(ToQt(motor::StepParameterEditor(ToStd(edit_->text()), range, delta)));
  });
}

QString ParameterEditor::Text() const { return edit_->text(); }

void ParameterEditor::SetText(const QString& text) { edit_->setText(text); }

void ParameterEditor::Normalise() {
  const motor::TValueRange range = motor::GroupRange(group_, link::CurrentDescription());
  // Runs on editingFinished and may also be called by a page, with the same current-model range as
  // stepping.
  edit_->setText(ToQt(motor::NormaliseParameterEditor(ToStd(edit_->text()), range)));
}

SignedEditor::SignedEditor(const char* name, const char* upDownName, QWidget* parent)
    : QWidget(parent) {
  // "-2147483648" is the widest signed 32-bit value, so it sizes the edit.
  edit_ =
      MakeEdit(QString::fromLatin1(name), QStringLiteral("0"), QStringLiteral("-2147483648"), this);
  // The minus sign and the digits, nothing else.
  edit_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), edit_));
  auto* upDown = new UpDown(upDownName, edit_, this);
  QHBoxLayout* layout = Row(this);
  layout->addWidget(edit_);
  layout->addWidget(upDown);
  connect(upDown, &UpDown::stepped, this, [this](int delta) {
    edit_->setText(ToQt(motor::StepSignedEditor(ToStd(edit_->text()), delta)));
  });
}

QString SignedEditor::Text() const { return edit_->text(); }

void KeepValidChoice(QComboBox* selector, motor::TRememberedChoice& choice,
                     std::function<void(int)> chosen) {
  // NoInsert keeps typed text from adding items; Reset records the present item count and current
  // index as the starting choice.
  selector->setEditable(true);
  selector->setInsertPolicy(QComboBox::NoInsert);
  choice.Reset(selector->count(), selector->currentIndex());
  // choice is captured by reference, hence the caller's duty to keep it alive; chosen runs only
  // when Leave returns the picked index itself.
  QObject::connect(selector, &QComboBox::activated, selector, [&choice, chosen](int index) {
    if (choice.Leave(index) == index && chosen) chosen(index);
  });
  QObject::connect(selector->lineEdit(), &QLineEdit::editingFinished, selector,
                   [selector, &choice, chosen] {
                     // The item texts are gathered afresh on each edit, so the list may change
                     // after binding.
                     std::vector<std::string> items;
                     for (int i = 0; i < selector->count(); ++i)
                       items.push_back(ToStd(selector->itemText(i)));
                     const int before = choice.Chosen();
                     const int index = choice.Type(items, ToStd(selector->currentText()));
                     {
                       // Signals are blocked while the index and text are put back, and the edit
                       // text is set to the whole item text so partial typing does not remain.
                       const QSignalBlocker quiet(selector);
                       selector->setCurrentIndex(index);
                       if (index >= 0) selector->setEditText(selector->itemText(index));
                     }
                     // The caller hears only of a real change against the choice held before
                     // typing.
                     if (index != before && chosen) chosen(index);
                   });
}

}  // namespace quarn::ui
