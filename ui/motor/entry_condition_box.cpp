/*
 * Shows one entry condition as a group box: a picture, three editable selectors (contact, operand
 * letter, operand number) and, on request, a joint checkbox. The user's choices go to the
 * condition through ChooseContact, ChooseLetter and ChooseNumber. The box registers as the
 * condition's observer, and EntryConditionChanged redraws the title, selectors and picture
 * entirely from the condition. The observer is removed in the destructor, which is why the
 * condition must outlive the box.
 */
#include "ui/motor/entry_condition_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include "motor/motor_texts.h"
#include "ui/ladder/element_painter.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {
namespace {

constexpr QSize kPicture(56, 40);

QComboBox* Selector(const char* name, QWidget* parent) {
  auto* selector = new QComboBox(parent);
  selector->setObjectName(QString::fromLatin1(name));
  // Editable lets the user type a choice; NoInsert stops typed text from ever becoming a new item,
  // since Bind resolves it against the existing items.
  selector->setEditable(true);
  selector->setInsertPolicy(QComboBox::NoInsert);
  selector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return selector;
}

// Items and choice as the entry condition has them; the items only when they changed, so that
// an open list is not rebuilt under the user.
void Show(QComboBox* selector, const motor::TSelectorState& state) {
  // Keeps the clear, add and setCurrentIndex calls from emitting the selector's signals while it
  // is being refilled.
  const QSignalBlocker quiet(selector);
  // Example: with three items and three equal texts, `same` stays true and the list is left alone;
  // a different count skips the text check entirely.
  bool same = selector->count() == static_cast<int>(state.Items.size());
  for (int i = 0; same && i < selector->count(); ++i) {
    same = selector->itemText(i) == ToQt(state.Items[static_cast<std::size_t>(i)]);
  }
  if (!same) {
    selector->clear();
    for (const std::string& item : state.Items) selector->addItem(ToQt(item));
  }
  // The edit line is set after the index, so ChosenText replaces whatever the user had typed.
  selector->setCurrentIndex(state.Chosen);
  selector->setEditText(ToQt(state.ChosenText()));
}

}  // namespace

EntryConditionBox::EntryConditionBox(motor::TEntryCondition& entry, bool withJoint, QWidget* parent)
    : QGroupBox(parent), entry_(entry) {
  setObjectName(QStringLiteral("grpEntryCondition"));
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("imgEntryCondition"));
  picture_->setFixedSize(kPicture);
  cbxEntryContact_ = Selector("cbxEntryContact", this);
  cbxEntryOperandType_ = Selector("cbxEntryOperandType", this);
  cbxEntryOperandValue_ = Selector("cbxEntryOperandValue", this);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->addWidget(picture_, 0, 0, 2, 1);
  layout->addWidget(cbxEntryContact_, 0, 1);
  layout->addWidget(cbxEntryOperandType_, 1, 1);
  layout->addWidget(cbxEntryOperandValue_, 1, 2);
  // Without withJoint the checkbox stays null, so Joint() returns null. It starts checked and is
  // not connected to the condition here.
  if (withJoint) {
    chbxJoinConditions_ = new QCheckBox(ToQt(motor::texts::kJoint), this);
    chbxJoinConditions_->setObjectName(QStringLiteral("chbxJoinConditions"));
    chbxJoinConditions_->setChecked(true);
    layout->addWidget(chbxJoinConditions_, 0, 2);
  }
  Bind(cbxEntryContact_, [this](int index) { entry_.ChooseContact(index); });
  Bind(cbxEntryOperandType_, [this](int index) { entry_.ChooseLetter(index); });
  Bind(cbxEntryOperandValue_, [this](int index) { entry_.ChooseNumber(index); });
  // After registering, the box fills itself once from the condition's current state.
  entry_.AddObserver(this);
  EntryConditionChanged();
}

EntryConditionBox::~EntryConditionBox() { entry_.RemoveObserver(this); }

// Choosing an item is the selector's editing done; a typed text chooses the item with exactly
// that text, and anything else brings the last choice back.
void EntryConditionBox::Bind(QComboBox* selector, std::function<void(int)> choose) {
  // activated is emitted only when the user picks an item, so refilling the list never makes a
  // choice.
  connect(selector, &QComboBox::activated, this, [choose](int index) { choose(index); });
  connect(selector->lineEdit(), &QLineEdit::editingFinished, this, [this, selector, choose] {
    // Only an exact match chooses an item. Either way EntryConditionChanged then rewrites the
    // selector, so unmatched text is replaced by the last choice.
    const int typed = selector->findText(selector->currentText(), Qt::MatchExactly);
    if (typed >= 0) choose(typed);
    EntryConditionChanged();
  });
}

void EntryConditionBox::EntryConditionChanged() {
  setTitle(ToQt(entry_.Caption()));
  Show(cbxEntryContact_, entry_.Contacts());
  Show(cbxEntryOperandType_, entry_.Letters());
  Show(cbxEntryOperandValue_, entry_.Numbers());
  cbxEntryOperandType_->setVisible(entry_.OperandSelectorsShown());
  cbxEntryOperandValue_->setVisible(entry_.OperandSelectorsShown());
  ShowPicture();
}

// The contact's element, or a blank wire while there is no entry condition.
void EntryConditionBox::ShowPicture() {
  // The pixmap is drawn at the device pixel ratio so it stays sharp on high-DPI screens while
  // keeping its 56×40 logical size.
  const qreal ratio = devicePixelRatioF();
  QPixmap pixmap(kPicture * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  if (const auto kind = entry_.PictureKind()) {
    ElementKindIcon(*kind).paint(&painter, QRect(QPoint(0, 0), kPicture));
  } else {
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), kPicture), Qt::AlignCenter,
                     ToQt(motor::texts::kEntryNonePicture));
  }
  // Painting is ended before the pixmap is handed to the label.
  painter.end();
  picture_->setPixmap(pixmap);
}

}  // namespace quarn::ui
