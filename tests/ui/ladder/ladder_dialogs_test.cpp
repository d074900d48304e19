// The add-element and add-instruction dialogs driven through their controls.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "ladder/ladder_editor.h"
#include "program_model/element_kinds.h"
#include "tests/ladder/ladder_fixture.h"
#include "ui/ladder/add_element_dialog.h"
#include "ui/ladder/add_instruction_dialog.h"

using quarn::ladder::LadderEditor;
using quarn::ladder::LadderGrid;
using quarn::ladder::NoRegisterNames;
using quarn::ui::AddElementDialog;
using quarn::ui::AddInstructionDialog;

namespace {

// Copies each entry text of the box in index order, so a whole offered list can be checked with
// one QCOMPARE; an empty box gives an empty list.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// Members initialise in declaration order: grid is built from events, and editor from grid and
// registers. Moving editor above them would hand unbuilt objects to its constructor.
struct Model {
  quarn::ladder::testing::RecordingEvents events;
  LadderGrid grid{events};
  NoRegisterNames registers;
  LadderEditor editor{grid, registers};
};

// An add-instruction dialog with its messages recorded.
struct InstructionDialog {
  // The shower is replaced before show(), so every text the dialog passes to it lands in messages,
  // where tests compare it.
  InstructionDialog() : dialog(model.editor) {
    dialog.SetMessageShower([this](const QString& text) { messages << text; });
    dialog.show();
  }
  template <typename Widget>
  Widget* Find(const QString& name) {
    return dialog.findChild<Widget*>(name);
  }
  // Picks the first item, nested ones included, whose text starts with the given text; "MOV: "
  // with its colon matches the MOV entry only by its prefix. A failed QVERIFY returns from this
  // helper alone, so the calling test still records the failure but goes on.
  void ClickTree(const QString& text) {
    auto* tree = Find<QTreeWidget>(QStringLiteral("TreeViewInstructions"));
    const auto found = tree->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    tree->setCurrentItem(found.first());
  }
  // setCurrentIndex does not emit activated, so the helper emits it to run the dialog's reaction
  // to a chosen kind before the value is typed. If the index text is not in the box, findText
  // gives -1 and no index entry is current.
  void SetValue(int slot, const QString& kind, const QString& value, const QString& index = {}) {
    const AddInstructionDialog::OperandControls& c = dialog.Operand(slot);
    c.Kind->setCurrentIndex(c.Kind->findText(kind));
    emit c.Kind->activated(c.Kind->currentIndex());
    c.Value->setText(value);
    c.Index->setCurrentIndex(c.Index->findText(index));
  }
  void Add() {
    QTest::mouseClick(Find<QPushButton>(QStringLiteral("BtnAddInstruction")), Qt::LeftButton);
  }

  // model must stay declared above dialog, because the constructor passes model.editor to dialog.
  Model model;
  AddInstructionDialog dialog;
  QStringList messages;
};

}  // namespace

// QTest runs each private slot as a test case in declaration order. Each case builds its own Model
// or InstructionDialog, so no grid state carries between cases.
class LadderDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Contact numbers are listed in 128 entries whose last is "177", so X counts 0 to 177 in octal.
  // After choosing M, the list is rebuilt to end at "127" and the current index goes back to 0.
  void addElementDialogOffersTheElementsOperands() {
    Model model;
    AddElementDialog coil(quarn::program_model::EkOUT, model.editor);
    QCOMPARE(Items(coil.Letters()), (QStringList{"Y", "M"}));
    QCOMPARE(coil.windowTitle(), QStringLiteral("..."));

    AddElementDialog contact(quarn::program_model::EkLD, model.editor);
    QCOMPARE(Items(contact.Letters()), (QStringList{"X", "Y", "M", "T", "C"}));
    QCOMPARE(contact.Numbers()->count(), 128);
    QCOMPARE(contact.Numbers()->currentText(), QStringLiteral("0"));
    QCOMPARE(contact.Numbers()->itemText(127), QStringLiteral("177"));
    contact.Letters()->setCurrentText(QStringLiteral("M"));
    QCOMPARE(contact.Numbers()->itemText(contact.Numbers()->count() - 1), QStringLiteral("127"));
    QCOMPARE(contact.Numbers()->currentIndex(), 0);
    QVERIFY(contact.findChild<QWidget*>(QStringLiteral("InstrImage")) != nullptr);
  }

  // The block destroys the first dialog before the second is built, so Current() then names the
  // second. "017" is refused with a message and the dialog stays open. Cancel rejects and leaves
  // (0,3) holding only the common bus. With untouched defaults, Add places X0.
  void addElementDialogAddsChecksAndCancels() {
    Model model;
    {
      AddElementDialog dialog(quarn::program_model::EkLD, model.editor);
      dialog.show();
      dialog.Numbers()->setEditText(QStringLiteral("017"));
      QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnAddElement")),
                        Qt::LeftButton);
      QCOMPARE(model.events.messages, (std::vector<std::string>{"Check operand number!"}));
      QVERIFY(dialog.isVisible());
      QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnCancel")),
                        Qt::LeftButton);
      QCOMPARE(dialog.result(), int{QDialog::Rejected});
      QCOMPARE(model.grid.Kinds(0, 3), std::string("CommonBus;"));
    }
    AddElementDialog dialog(quarn::program_model::EkLD, model.editor);
    QVERIFY(AddElementDialog::Current() == &dialog);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnAddElement")),
                      Qt::LeftButton);
    QCOMPARE(dialog.result(), int{QDialog::Accepted});
    QCOMPARE(model.grid.Text(0, 3), std::string("X0"));
  }

  // Only chosen entries change the dialog. MOV shows its S and D groups and hides the third. ANB
  // leaves Add disabled. The entry found by its number text brings MOV back by name. A typed
  // unknown name hides the operands and disables Add, so the click places nothing at (0,14).
  void instructionDialogShowsTheChosenInstruction() {
    InstructionDialog d;
    QCOMPARE(d.dialog.windowTitle(), QStringLiteral("Add Instruction to Ladder Diagram"));
    QCOMPARE(d.Find<QComboBox>(QStringLiteral("cbxApiName"))->currentText(), QStringLiteral("LD"));
    d.ClickTree(QStringLiteral("MOV: "));
    const auto& source = d.dialog.Operand(1);
    QVERIFY(source.Group->isVisible());
    QCOMPARE(source.Group->title(), QStringLiteral("S: Source"));
    QCOMPARE(Items(source.Kind),
             (QStringList{"K", "H", "F", "X", "Y", "M", "T", "C", "A", "B", "D"}));
    QCOMPARE(source.Value->text(), QStringLiteral("0"));
    QVERIFY(source.IndexPanel->isVisible());
    QCOMPARE(d.dialog.Operand(2).Group->title(), QStringLiteral("D: Destination"));
    QVERIFY(!d.dialog.Operand(3).Group->isVisible());
    QCOMPARE(d.Find<QLabel>(QStringLiteral("lblInstructionDescription"))->text(),
             QStringLiteral("MOV: Data transfer"));

    d.ClickTree(QStringLiteral("AND: "));
    QCOMPARE(d.Find<QLabel>(QStringLiteral("LabelOrAnd"))->text(),
             QStringLiteral("LD contact will be added to the diagram"));
    d.ClickTree(QStringLiteral("ANB: "));
    QVERIFY(!d.Find<QPushButton>(QStringLiteral("BtnAddInstruction"))->isEnabled());

    auto* numbers = d.Find<QComboBox>(QStringLiteral("cbxApiNum"));
    const int mov = numbers->findText(QStringLiteral("0x2018"));
    numbers->setCurrentIndex(mov);
    emit numbers->activated(mov);
    QCOMPARE(d.Find<QComboBox>(QStringLiteral("cbxApiName"))->currentText(), QStringLiteral("MOV"));
    QVERIFY(d.Find<QPushButton>(QStringLiteral("BtnAddInstruction"))->isEnabled());

    auto* names = d.Find<QComboBox>(QStringLiteral("cbxApiName"));
    names->setEditText(QStringLiteral("XYZ"));
    emit names->lineEdit()->editingFinished();
    QCOMPARE(d.Find<QLabel>(QStringLiteral("lblInstructionDescription"))->text(),
             QStringLiteral("Unknown: Unknown"));
    QVERIFY(!d.dialog.Operand(1).Group->isVisible());
    QVERIFY(!d.Find<QPushButton>(QStringLiteral("BtnAddInstruction"))->isEnabled());
    QCOMPARE(names->currentText(), QStringLiteral("XYZ"));  // the typed text stays to be mended
    d.Add();
    QCOMPARE(d.model.grid.Kinds(0, 14), std::string());
  }

  // D392 is reported but its text is kept, and Add then refuses with the operand number while the
  // dialog stays open. On X the step skips digits 8 and 9: 7 up gives 10, and 10 down gives 7.
  // Down from 0 stays at 0. H 0F up gives 10, padded to eight digits. An unreadable K value is
  // reported and reset to 0.
  void instructionDialogChecksAndStepsValues() {
    InstructionDialog d;
    d.ClickTree(QStringLiteral("MOV: "));
    d.SetValue(2, QStringLiteral("D"), QStringLiteral("392"));
    emit d.dialog.Operand(2).Value->editingFinished();
    QCOMPARE(d.messages, QStringList{QStringLiteral("Invalid parameter value")});
    QCOMPARE(d.dialog.Operand(2).Value->text(), QStringLiteral("392"));
    d.Add();
    QCOMPARE(d.messages.last(), QStringLiteral("Check operand 2 !"));
    QVERIFY(d.dialog.isVisible());

    const auto& source = d.dialog.Operand(1);
    d.SetValue(1, QStringLiteral("X"), QStringLiteral("7"));
    QTest::mouseClick(source.Up, Qt::LeftButton);
    QCOMPARE(source.Value->text(), QStringLiteral("10"));
    QTest::mouseClick(source.Down, Qt::LeftButton);
    QCOMPARE(source.Value->text(), QStringLiteral("7"));
    d.SetValue(1, QStringLiteral("X"), QStringLiteral("0"));
    QTest::mouseClick(source.Down, Qt::LeftButton);
    QCOMPARE(source.Value->text(), QStringLiteral("0"));
    d.SetValue(1, QStringLiteral("H"), QStringLiteral("0F"));
    QTest::mouseClick(source.Up, Qt::LeftButton);
    QCOMPARE(source.Value->text(), QStringLiteral("00000010"));
    d.SetValue(1, QStringLiteral("K"), QStringLiteral("x1"));
    emit source.Value->editingFinished();
    QCOMPARE(d.messages.last(), QStringLiteral("Check operand 1 value!"));
    QCOMPARE(source.Value->text(), QStringLiteral("0"));
  }

  // With the cursor at column 5, MOV lands at column 12 and its operands at 13 and 14. The two
  // texts differ in form: K with A3 is written K100@A3, while D with B1 is written D5B1.
  void instructionDialogPlacesIndexedOperands() {
    InstructionDialog d;
    d.model.grid.SetCursor(0, 5);
    d.ClickTree(QStringLiteral("MOV: "));
    d.SetValue(1, QStringLiteral("K"), QStringLiteral("100"), QStringLiteral("A3"));
    d.SetValue(2, QStringLiteral("D"), QStringLiteral("5"), QStringLiteral("B1"));
    d.Add();
    QVERIFY(d.messages.isEmpty());
    QCOMPARE(d.dialog.result(), int{QDialog::Accepted});
    QCOMPARE(d.model.grid.Text(0, 12), std::string("MOV"));
    QCOMPARE(d.model.grid.Text(0, 13), std::string("K100@A3"));
    QCOMPARE(d.model.grid.Text(0, 14), std::string("D5B1"));
  }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp, not in a header.
QTEST_MAIN(LadderDialogsTest)
#include "ladder_dialogs_test.moc"
