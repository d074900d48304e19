/*
 * A dialog that picks a contact or coil operand as a letter, then a number, shows the element's
 * picture, and hands the choice to ladder::AddElementForm, which supplies the lists and decides
 * the outcome. The letter list is filled once from the form. Each change of letter refills the
 * number list for that letter. A file-level pointer records the newest dialog for Current. Add
 * closes the dialog only when the form answers Close; any other outcome leaves it open with its
 * entries.
 */
#include "ui/ladder/add_element_dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ladder/ladder_texts.h"
#include "program_model/element_kinds.h"
#include "ui/ladder/element_painter.h"
#include "ui/widgets/named_widgets.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {

namespace texts = ladder::texts;

namespace {

// Set by each constructor and cleared only by the destructor of the dialog it still points at. A
// newer dialog replaces it, and destroying the older one afterwards leaves it alone.
AddElementDialog* current = nullptr;

// The element's picture, drawn over the whole control like a grid cell.
class ElementPictureView final : public QWidget {
 public:
  // The picture is looked up once from the kind's image name and painted over the whole widget
  // rectangle on every repaint.
  ElementPictureView(std::uint8_t kind, QWidget* parent)
      : QWidget(parent),
        picture_(ladder::PictureOfImageName(program_model::ElementImageOfCode(kind))) {
    setObjectName(QStringLiteral("InstrImage"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    PaintElement(painter, QRectF(rect()), picture_, ladder::PictureTone::Plain);
  }

 private:
  ladder::ElementPicture picture_;
};

QComboBox* EditableList(const char* name, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setEditable(true);
  // NoInsert keeps typed text out of the item list. kUnfilledList is only the starting edit text.
  list->setInsertPolicy(QComboBox::NoInsert);
  list->setEditText(ToQt(texts::kUnfilledList));
  return list;
}

}  // namespace

AddElementDialog::AddElementDialog(std::uint8_t kind, ladder::LadderEditor& editor, QWidget* parent)
    : QDialog(parent), form_(kind), editor_(editor) {
  current = this;
  setObjectName(QStringLiteral("FormAddLDMElement"));
  setWindowTitle(ToQt(texts::kAddElementCaption));
  setMinimumSize(450, 200);
  resize(447, 197);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(13);
  setFont(font);

  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("Shape1"));
  frame->setGeometry(8, 8, 433, 184);
  auto* picture = new ElementPictureView(kind, this);
  picture->setGeometry(33, 15, 136, 66);
  auto* caption = MakeNamed<QLabel>("lblContactName", texts::kContactName, this);
  caption->move(32, 99);
  cboxContactName_ = EditableList("cboxContactName", this);
  cboxContactName_->setGeometry(144, 96, 145, cboxContactName_->sizeHint().height());
  cbxParameterNumbers_ = EditableList("cbxParameterNumbers", this);
  cbxParameterNumbers_->setGeometry(144, 144, 145, cbxParameterNumbers_->sizeHint().height());
  BtnAddElement_ = MakeNamed<QPushButton>("BtnAddElement", texts::kAdd, this);
  BtnAddElement_->setGeometry(336, 15, 75, 25);
  BtnCancel_ = MakeNamed<QPushButton>("BtnCancel", texts::kCancel, this);
  BtnCancel_->setGeometry(336, 56, 75, 25);
  BtnAddElement_->setDefault(true);
  setTabOrder(cboxContactName_, cbxParameterNumbers_);
  setTabOrder(cbxParameterNumbers_, BtnAddElement_);
  setTabOrder(BtnAddElement_, BtnCancel_);

  // Letters are added and the first one selected before any signal is connected, so this setup
  // never reaches LetterChanged. FillNumbers is therefore called directly for the first letter.
  for (const std::string& letter : form_.Letters()) cboxContactName_->addItem(ToQt(letter));
  cboxContactName_->setCurrentIndex(0);
  FillNumbers();
  connect(cboxContactName_, &QComboBox::currentIndexChanged, this,
          &AddElementDialog::LetterChanged);
  // A letter typed in full chooses that letter.
  connect(cboxContactName_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    // Only an exact match chooses a letter; a partial text leaves the selection as it is.
    // Comparing with the current index avoids re-choosing the letter already selected.
    const int at = cboxContactName_->findText(text, Qt::MatchExactly);
    if (at >= 0 && at != cboxContactName_->currentIndex()) cboxContactName_->setCurrentIndex(at);
  });
  connect(BtnAddElement_, &QPushButton::clicked, this, &AddElementDialog::AddClicked);
  connect(BtnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  // The letter starts chosen, so focus goes straight to the number.
  cbxParameterNumbers_->setFocus();
}

AddElementDialog::~AddElementDialog() {
  if (current == this) current = nullptr;
}

AddElementDialog* AddElementDialog::Current() { return current; }

void AddElementDialog::LetterChanged() {
  // An index of -1 while letters exist falls back to the first letter, so the numbers always
  // belong to a listed letter. Setting it re-enters this method through the signal before the
  // FillNumbers below runs.
  if (cboxContactName_->currentIndex() < 0 && cboxContactName_->count() > 0) {
    cboxContactName_->setCurrentIndex(0);
  }
  FillNumbers();
}

void AddElementDialog::FillNumbers() {
  // Cleared first, so a letter with no numbers, or no letter at all, leaves an empty list.
  cbxParameterNumbers_->clear();
  if (cboxContactName_->currentIndex() < 0) return;
  // The letter is read from the selected item, not the edit text, so half-typed text never selects
  // numbers.
  const QString letter = cboxContactName_->itemText(cboxContactName_->currentIndex());
  for (const std::string& number : form_.Numbers(ToStd(letter))) {
    cbxParameterNumbers_->addItem(ToQt(number));
  }
  if (cbxParameterNumbers_->count() > 0) cbxParameterNumbers_->setCurrentIndex(0);
}

void AddElementDialog::AddClicked() {
  const int letter = cboxContactName_->currentIndex();
  // With no letter selected the form receives an empty letter. The number is the edit text, so a
  // number typed outside the list reaches the form as typed.
  const std::string chosen =
      letter >= 0 ? ToStd(cboxContactName_->itemText(letter)) : std::string();
  const auto outcome = form_.Add(editor_, chosen, ToStd(cbxParameterNumbers_->currentText()));
  // Any other outcome keeps the dialog open so the entries can be corrected.
  if (outcome == ladder::AddElementForm::Outcome::Close) accept();
}

}  // namespace quarn::ui
