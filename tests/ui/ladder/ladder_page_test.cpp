// The ladder page driven through its widgets, on the offscreen platform: tool buttons and their
// previews, the change box, mouse and keys, copy and paste, zoom, files, compiling and printing.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QXmlStreamReader>

#include "ladder/ladder_editor.h"
#include "ladder/ladder_file.h"
#include "ladder/ladder_texts.h"
#include "program_model/catalogue.h"
#include "program_model/element_kinds.h"
#include "tests/ui/ladder/ladder_test_support.h"
#include "ui/ladder/add_element_dialog.h"
#include "ui/ladder/add_instruction_dialog.h"
#include "ui/ladder/change_box_panel.h"
#include "ui/ladder/ladder_tool_bar.h"

using quarn::ladder::BusColumn;
using quarn::program_model::FindInstructionByMnemonic;
using quarn::ui::AddElementDialog;
using quarn::ui::AddInstructionDialog;
using quarn::ui::LDMGrid;
using quarn::ui::testing::PageFixture;
using quarn::ui::testing::WhenModal;

namespace {

void Place(PageFixture& f, int row, int col, const char* mnemonic,
           quarn::ladder::OperandTexts operands = {}) {
  f.Grid().SetCursor(row, col);
  QVERIFY(f.page.Editor().PlaceInstruction(FindInstructionByMnemonic(mnemonic), operands));
}

void Hover(QWidget* widget, bool enter) {
  if (enter) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(widget, &event);
  } else {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
  }
}

QImage Painted(LDMGrid* view) {
  QImage image(view->viewport()->size(), QImage::Format_RGB32);
  QPainter painter(&image);
  const QPoint offset(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
  painter.translate(-offset);
  view->PaintContent(painter, QRect(offset, image.size()));
  return image;
}

int CountColour(const QImage& image, const QRect& rect, QColor colour) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (image.pixelColor(x, y) == colour) ++count;
    }
  }
  return count;
}

int PdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "));
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

}  // namespace

class LadderPageTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  // Each tool button places its element at the cursor (row 0, column 5); contacts and coils
  // through the add-element dialog, whose letter and number the case chooses.
  void toolButtonsPlaceTheirElementAtTheCursor_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QString>("text");
    QTest::newRow("open") << "BtnAddNOContact"
                          << "X"
                          << "7" << 5 << "LD;"
                          << "X7";
    QTest::newRow("closed") << "BtnAddNCContact"
                            << "M"
                            << "12" << 5 << "LDI;"
                            << "M12";
    QTest::newRow("rising") << "BtnAddRisingEdge"
                            << "T"
                            << "3" << 5 << "LDP;"
                            << "T3";
    QTest::newRow("falling") << "BtnAddFallingEdge"
                             << "C"
                             << "65" << 5 << "LDF;"
                             << "C65";
    QTest::newRow("coil") << "BtnAddCoilOutput"
                          << "Y"
                          << "17" << 14 << "OUT;"
                          << "Y17";
    QTest::newRow("inversion") << "btnAddInverseLogic"
                               << ""
                               << "" << 5 << "INV;"
                               << "";
    QTest::newRow("wire") << "BtnAddHorizontalLine"
                          << ""
                          << "" << 5 << "HLine;"
                          << "";
    QTest::newRow("vertical") << "BtnAddVerticalLine"
                              << ""
                              << "" << 5 << "VLine1;"
                              << "";
    QTest::newRow("mov") << "BtnAddMovInstr"
                         << ""
                         << "" << 12 << "InstrStart;"
                         << "MOV";
    QTest::newRow("dmov") << "BtnAddDMovInstr"
                          << ""
                          << "" << 12 << "InstrStart;"
                          << "DMOV";
    QTest::newRow("ld<>") << "BtnAddLDInstr"
                          << ""
                          << "" << 5 << "TransStart;"
                          << "LD<>";
    QTest::newRow("dld<>") << "BtnAddDLDInstr"
                           << ""
                           << "" << 5 << "TransStart;"
                           << "DLD<>";
  }
  void toolButtonsPlaceTheirElementAtTheCursor() {
    QFETCH(QString, button);
    QFETCH(QString, letter);
    QFETCH(QString, number);
    QFETCH(int, col);
    QFETCH(QString, kinds);
    QFETCH(QString, text);
    PageFixture f;
    f.Grid().SetCursor(0, 5);
    f.Find<QComboBox>("cbxLDInstrSelect")->setCurrentText(QStringLiteral("LD<>"));
    bool dialogSeen = false;
    if (!letter.isEmpty()) {
      WhenModal<AddElementDialog>([&](AddElementDialog* dialog) {
        dialogSeen = true;
        dialog->Letters()->setCurrentText(letter);
        dialog->Numbers()->setCurrentText(number);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnAddElement")),
                          Qt::LeftButton);
      });
    }
    QTest::mouseClick(f.Find<QAbstractButton>(qPrintable(button)), Qt::LeftButton);
    QCOMPARE(dialogSeen, !letter.isEmpty());
    QCOMPARE(QString::fromStdString(f.Kinds(0, col)), kinds);
    QCOMPARE(QString::fromStdString(f.Text(0, col)), text);
    QVERIFY(f.messages.isEmpty());
    // No preview is left behind by a click that came without the mouse over the button.
    for (int c = 0; c < f.Grid().ColCount(); ++c) QVERIFY(f.Grid().Layers(0, c).Preview.empty());
  }

  void addInstructionButtonPlacesTheChosenInstruction() {
    PageFixture f;
    f.Grid().SetCursor(1, 3);
    WhenModal<AddInstructionDialog>([](AddInstructionDialog* dialog) {
      auto* name = dialog->findChild<QComboBox*>(QStringLiteral("cbxApiName"));
      name->setEditText(QStringLiteral("END"));
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnAddInstruction")),
                        Qt::LeftButton);
    });
    QTest::mouseClick(f.Find<QAbstractButton>("BtnAddInstruction"), Qt::LeftButton);
    QCOMPARE(f.Kinds(1, 14), std::string("InstrStart;InstrEnd;"));
    QCOMPARE(f.Text(1, 14), std::string("END"));
  }

  // Entering a button shows where its element would go, in green, or red when it cannot go
  // there; leaving removes it. The view draws the preview in its colour.
  void previewsShowAndVanish() {
    PageFixture f;
    auto* coil = f.Find<QAbstractButton>("BtnAddCoilOutput");
    f.Grid().SetCursor(0, 5);
    Hover(coil, true);
    QCOMPARE(f.Grid().Layers(0, 14).Preview, std::string("OUT;"));
    QCOMPARE(f.Grid().Layers(0, 9).Preview, std::string("HLine;"));
    QVERIFY(f.Grid().PreviewOk());
    Hover(coil, false);
    QVERIFY(f.Grid().Layers(0, 14).Preview.empty());

    Place(f, 0, 14, "OUT", {"Y1"});  // the last column is taken: the coil cannot go
    f.Grid().SetCursor(0, 5);
    Hover(coil, true);
    QVERIFY(!f.Grid().PreviewOk());
    const QRect last = f.View()->CellRect(0, 14);
    const QImage red = Painted(f.View());
    QVERIFY(CountColour(red, last, QColor(225, 0, 0)) > 10);
    // A contact or coil goes only where the preview is green.
    QTest::mouseClick(coil, Qt::LeftButton);
    QCOMPARE(f.messages, QStringList{QStringLiteral("Impossible to place the element here")});
    Hover(coil, false);
    QCOMPARE(CountColour(Painted(f.View()), last, QColor(225, 0, 0)), 0);

    auto* vertical = f.Find<QAbstractButton>("BtnAddVerticalLine");
    f.Grid().SetCursor(2, 6);
    Hover(vertical, true);
    QCOMPARE(f.Grid().Layers(2, 6).Preview, std::string("VLine1;"));
    QCOMPARE(f.Grid().Layers(3, 6).Preview, std::string("VLine2;"));
    QVERIFY(CountColour(Painted(f.View()), f.View()->CellRect(2, 6), QColor(0, 165, 0)) > 3);
    Hover(vertical, false);
    QVERIFY(f.Grid().Layers(3, 6).Preview.empty());
  }

  // Double click opens the change box with the element as text; Ok places the edited element,
  // a wrong one is reported and changes nothing; a press on the grid hides the box.
  void changeBoxEditsAnInstruction() {
    PageFixture f;
    Place(f, 0, 5, "MOV", {"K3000", "D361"});
    quarn::ui::ChangeBoxPanel* panel = f.page.ChangePanel();
    QTest::mouseDClick(f.View()->viewport(), Qt::LeftButton, {}, f.CellCentre(0, 13));
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->Text(), QStringLiteral("MOV K3000 D361"));
    panel->Field()->setText(QStringLiteral("MOV K3000 D362"));
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("btnChangeOk")),
                      Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QCOMPARE(f.Text(0, 12), std::string("MOV"));
    QCOMPARE(f.Text(0, 14), std::string("D362"));

    QTest::mouseDClick(f.View()->viewport(), Qt::LeftButton, {}, f.CellCentre(0, 12));
    QVERIFY(panel->isVisible());
    panel->Field()->setText(QStringLiteral("XYZ K1"));
    QTest::keyClick(panel->Field(), Qt::Key_Return);
    QCOMPARE(f.messages, QStringList{QStringLiteral("Wrong command")});
    QVERIFY(panel->isVisible());
    QCOMPARE(f.Text(0, 14), std::string("D362"));
    QTest::mousePress(f.View()->viewport(), Qt::LeftButton, {}, f.CellCentre(3, 6));
    QVERIFY(!panel->isVisible());

    // A wire is no element: nothing opens.
    QTest::mouseDClick(f.View()->viewport(), Qt::LeftButton, {}, f.CellCentre(0, 8));
    QVERIFY(!panel->isVisible());
  }

  // Press picks the cursor, a drag grows the region right and down, the hint names the cell,
  // the popup copies and the key pastes the region elsewhere.
  void mouseSelectsAndTheRegionIsCopiedAndPasted() {
    PageFixture f;
    Place(f, 0, 3, "LD", {"X0"});
    Place(f, 0, 4, "LDI", {"X1"});
    QWidget* viewport = f.View()->viewport();
    SendMouse(viewport, QEvent::MouseMove, f.CellCentre(0, 3), Qt::NoButton, Qt::NoButton);
    QCOMPARE(f.View()->HintText(), QStringLiteral("R0 C1:  X0"));

    SendMouse(viewport, QEvent::MouseButtonPress, f.CellCentre(0, 3), Qt::LeftButton,
              Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseMove, f.CellCentre(1, 4), Qt::NoButton, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, f.CellCentre(1, 4), Qt::LeftButton,
              Qt::NoButton);
    QCOMPARE(f.Grid().Selection(), (quarn::ladder::TGridRect{0, 3, 1, 4}));
    QCOMPARE(f.Grid().CurrentCol(), 3);

    QMenu* menu = f.page.PopupMenu();
    QAction* copy = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text().startsWith(QStringLiteral("Copy cells"))) copy = action;
    }
    QVERIFY(copy != nullptr && copy->isEnabled());
    QCOMPARE(copy->text(), QStringLiteral("Copy cells\tCtrl+C"));
    copy->trigger();

    // Left of the rail is no place for a region: the items go grey there.
    f.Grid().SetCursor(2, 2);
    f.page.PopupMenu();
    QVERIFY(!copy->isEnabled());

    QTest::mouseClick(viewport, Qt::LeftButton, {}, f.CellCentre(3, 3));
    QCOMPARE(f.Grid().CurrentRow(), 3);
    QVERIFY(f.Activate());
    QTest::keyClick(f.View(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(f.Grid().HasKind(3, 3, quarn::program_model::EkCommonBus));
    QCOMPARE(f.Text(3, 3), std::string("X0"));
    QCOMPARE(f.Kinds(3, 4), std::string("LDI;"));
    QVERIFY(f.questions.isEmpty());  // the target held only the rail
  }

  // The keyboard alone draws the start/stop rung and compiles it; Enter edits an element,
  // Delete removes it, the menu key opens the popup.
  void keyboardDrawsCompilesAndEdits() {
    PageFixture f;
    std::vector<std::string> compiled;
    f.page.SetCompiledHandler([&](const std::vector<std::string>& lines) { compiled = lines; });
    const auto element = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, const char* letter,
                             const char* number) {
      WhenModal<AddElementDialog>([=](AddElementDialog* dialog) {
        dialog->Letters()->lineEdit()->selectAll();  // as Tab into the box leaves it
        QTest::keyClicks(dialog->Letters(), QString::fromLatin1(letter));
        dialog->Numbers()->setFocus();
        dialog->Numbers()->lineEdit()->selectAll();
        QTest::keyClicks(dialog->Numbers(), QString::fromLatin1(number));
        QTest::keyClick(dialog->Numbers(), Qt::Key_Return);  // Add is the default button
      });
      QVERIFY(f.Activate());
      QTest::keyClick(f.View(), key, modifiers);
    };
    QVERIFY(f.Activate());
    QTest::keyClick(f.View(), Qt::Key_Right);
    QTest::keyClick(f.View(), Qt::Key_Down);
    QCOMPARE(f.Grid().CurrentRow(), 1);
    QCOMPARE(f.Grid().CurrentCol(), 4);
    QTest::keyClick(f.View(), Qt::Key_Up);
    QTest::keyClick(f.View(), Qt::Key_Left);
    QTest::keyClick(f.View(), Qt::Key_Left);  // no label: the rail is as far as it goes
    QCOMPARE(f.Grid().CurrentCol(), BusColumn);

    element(Qt::Key_F5, Qt::NoModifier, "X", "0");
    element(Qt::Key_F6, Qt::NoModifier, "X", "1");
    element(Qt::Key_F7, Qt::NoModifier, "Y", "0");
    QCOMPARE(f.Kinds(0, 14), std::string("OUT;"));
    QTest::keyClick(f.View(), Qt::Key_Down);
    QTest::keyClick(f.View(), Qt::Key_Home);
    element(Qt::Key_F5, Qt::NoModifier, "Y", "0");
    QCOMPARE(f.Text(1, 3), std::string("Y0"));
    QCOMPARE(f.Grid().CurrentCol(), 4);  // ready for the next element
    QVERIFY(f.Activate());               // the window is active again once the dialog has gone
    QTest::keyClick(f.View(), Qt::Key_Up);
    QTest::keyClick(f.View(), Qt::Key_F9, Qt::ShiftModifier);
    QCOMPARE(f.Kinds(1, 4), std::string("VLine2;"));
    QTest::keyClick(f.View(), Qt::Key_F4);
    QCOMPARE(compiled, (std::vector<std::string>{"LD\tX0", "OR\tY0", "ANI\tX1", "OUT\tY0", "END"}));
    QCOMPARE(f.messages, QStringList{QStringLiteral("Complilation successfull - 1 fragments")});

    QVERIFY(f.Activate());
    QTest::keyClick(f.View(), Qt::Key_Home);  // the vertical line left the cursor on row 1
    QTest::keyClick(f.View(), Qt::Key_Return);
    QVERIFY(f.page.ChangePanel()->isVisible());
    QCOMPARE(f.page.ChangePanel()->Text(), QStringLiteral("LD Y0"));
    QTest::keyClick(f.page.ChangePanel()->Field(), Qt::Key_Escape);
    QVERIFY(!f.page.ChangePanel()->isVisible());

    QVERIFY(f.Activate());
    QTest::keyClick(f.View(), Qt::Key_Delete);
    QCOMPARE(f.Kinds(1, 3), std::string("CommonBus;"));
    QTest::keyClick(f.View(), Qt::Key_F9);
    QCOMPARE(f.Kinds(1, 3), std::string("CommonBus;HLine;"));
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(1, 1),
                          f.View()->viewport()->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(f.View()->viewport(), &key);
    QVERIFY(QTest::qWaitFor([&] { return f.page.PopupMenu()->isVisible(); }, 2000));
    f.page.PopupMenu()->hide();

    // Tooltips carry the keys.
    QCOMPARE(f.Find<QAbstractButton>("BtnAddNOContact")->toolTip(),
             QStringLiteral("Normally open contact (F5)"));
  }

  // The buttons under the grid: rows, columns, the check box for vertical lines and Clear, which
  // asks before it throws a diagram away.
  void buttonsUnderTheGrid() {
    PageFixture f;
    int anchorResets = 0;
    f.page.SetEntryAnchorReset([&] { ++anchorResets; });
    QTest::mouseClick(f.Find<QPushButton>("BtnAddStringToGrid"), Qt::LeftButton);
    QCOMPARE(f.Grid().RowCount(), 6);
    QCOMPARE(f.View()->RowHeight(5), 49);  // a new row keeps 49 pixels until the next zoom
    Place(f, 2, 3, "LD", {"X0"});
    f.Grid().SetCursor(2, 5);
    QTest::mouseClick(f.Find<QPushButton>("BtnAddStringToMiddle"), Qt::LeftButton);
    QCOMPARE(f.Text(3, 3), std::string("X0"));
    QTest::mouseClick(f.Find<QPushButton>("BtnAddColumnToEnd"), Qt::LeftButton);
    QCOMPARE(f.Grid().ColCount(), 16);
    QTest::mouseClick(f.Find<QPushButton>("BtnDeleteColumn"), Qt::LeftButton);
    QCOMPARE(f.Grid().ColCount(), 15);
    f.Grid().SetCursor(4, 5);
    QTest::mouseClick(f.Find<QPushButton>("BtnDeleteRow"), Qt::LeftButton);
    QCOMPARE(f.Grid().RowCount(), 6);
    QVERIFY(anchorResets >= 3);  // both "Add row" and "Delete Row" reset the anchor first

    f.Find<QCheckBox>("chbxVericalsAtRight")->setChecked(true);
    f.Grid().SetCursor(0, 5);
    QTest::mouseClick(f.Find<QAbstractButton>("BtnAddVerticalLine"), Qt::LeftButton);
    QCOMPARE(f.Kinds(0, 6), std::string("VLine1;"));

    // The diagram's unsaved edits are what Clear asks about, once.
    f.yes = false;
    QTest::mouseClick(f.Find<QPushButton>("BtnClearLadder"), Qt::LeftButton);
    QCOMPARE(f.questions,
             QStringList{QStringLiteral(
                 "The ladder diagram \"Untitled\" has changes that are not saved. Save them?")});
    QCOMPARE(f.Text(3, 3), std::string("X0"));
    f.yes = true;
    QTest::mouseClick(f.Find<QPushButton>("BtnClearLadder"), Qt::LeftButton);
    QCOMPARE(f.Grid().RowCount(), 5);
    QVERIFY(!f.Grid().HoldsElements());
  }

  // Zooming in until the widest cell disables zoom in; the reset enables it again. A new
  // command bar follows the first.
  void zoomButtonsFollowTheCellWidth() {
    PageFixture f;
    auto* zoomIn = f.Find<QAbstractButton>("btnIncScale");
    auto* zoomOut = f.Find<QAbstractButton>("btnDecScale");
    QWidget* second = f.page.ToolBar()->MakeCommandBar(QStringLiteral("1"));
    auto* zoomIn1 = second->findChild<QAbstractButton*>(QStringLiteral("btnIncScale1"));
    QVERIFY(zoomIn1 != nullptr);
    const int start = f.View()->CellWidth();
    QVERIFY(zoomIn->isEnabled());
    int clicks = 0;
    while (zoomIn->isEnabled() && clicks < 40) {
      QTest::mouseClick(zoomIn, Qt::LeftButton);
      ++clicks;
    }
    QVERIFY(clicks > 1 && clicks < 40);
    QVERIFY(!zoomIn1->isEnabled());
    QVERIFY(f.View()->CellWidth() > start);
    QCOMPARE(f.View()->RowHeight(0), f.View()->CellWidth() / 2);
    QTest::mouseClick(second->findChild<QAbstractButton*>(QStringLiteral("btnScale01")),
                      Qt::LeftButton);
    QCOMPARE(f.View()->CellWidth(), start);
    QVERIFY(zoomIn->isEnabled());
    while (zoomOut->isEnabled() && clicks < 80) {
      QTest::mouseClick(zoomOut, Qt::LeftButton);
      ++clicks;
    }
    QCOMPARE(f.View()->CellWidth(), 30);
  }

  void savesReadsAndRefusesFiles() {
    PageFixture f;
    Place(f, 0, 3, "LD", {"X0"});
    Place(f, 1, 5, "MOV", {"K3000", "D361"});
    const QString path = dir_.filePath(QStringLiteral("rungs.ld"));
    QVERIFY(f.page.SaveLadderFile(path));

    PageFixture g;
    g.page.SetScale(3);
    QVERIFY(g.page.LoadLadderFile(path));
    QCOMPARE(quarn::ladder::LadderFileText(g.Grid()), quarn::ladder::LadderFileText(f.Grid()));
    QCOMPARE(g.page.Scale(), 0);  // reading resets the zoom

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(5);
    file.write("X");  // the checksum no longer matches
    file.close();
    QVERIFY(!g.page.LoadLadderFile(path));
    QCOMPARE(g.messages, QStringList{QStringLiteral("File error: ") + path});
    QCOMPARE(g.Text(0, 3), std::string("X0"));
  }

  void compileHandsTheProgramOverOrPointsAtTheFault() {
    PageFixture f;
    std::vector<std::string> compiled;
    f.page.SetCompiledHandler([&](const std::vector<std::string>& lines) { compiled = lines; });
    Place(f, 0, 3, "LD", {"X0"});
    Place(f, 0, 4, "ANI", {"X1"});
    Place(f, 0, 5, "OUT", {"Y0"});
    Place(f, 1, 3, "LD", {"Y0"});
    QVERIFY(f.page.Editor().AddVerticalLine(0, 4));
    QTest::mouseClick(f.Find<QPushButton>("btnCompileLDtoIL"), Qt::LeftButton);
    QCOMPARE(compiled, (std::vector<std::string>{"LD\tX0", "OR\tY0", "ANI\tX1", "OUT\tY0", "END"}));
    QCOMPARE(f.messages, QStringList{QStringLiteral("Complilation successfull - 1 fragments")});

    compiled.clear();
    f.messages.clear();
    Place(f, 3, 3, "LD", {"X2"});  // a rung without an output
    f.Grid().SetCursor(0, 3);
    f.page.Compile();
    QVERIFY(compiled.empty());
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages[0].startsWith(QStringLiteral("Complilation failed")));
    QVERIFY(f.messages[0].contains(QStringLiteral("Fragment #2")));
    QCOMPARE(f.Grid().CurrentRow(), 3);
  }

  void printsToPdfPageByPage() {
    PageFixture f;
    for (int row = 0; row < 120; ++row) f.Grid().AppendRow();
    Place(f, 0, 3, "LD", {"X0"});
    Place(f, 0, 4, "OUT", {"Y0"});
    const QString path = dir_.filePath(QStringLiteral("ladder.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    f.page.SetScale(2);
    const int pages = f.page.PrintTo(printer);
    QVERIFY(pages > 1);
    QCOMPARE(PdfPages(path), pages);
    QCOMPARE(f.page.Scale(), 2);  // the view goes back to its zoom
    QCOMPARE(f.View()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  }

  // Every edit through the page undoes as one step and comes back with redo; the coil of the
  // popup menu is one step with the wires laid for it.
  void undoAndRedoTakeEditsBackOneByOne() {
    PageFixture f;
    const std::string empty = quarn::ladder::LadderFileText(f.Grid());
    Place(f, 0, 3, "LD", {"X0"});
    const std::string contact = quarn::ladder::LadderFileText(f.Grid());
    f.Grid().SetCursor(0, 4);
    WhenModal<AddElementDialog>([](AddElementDialog* dialog) {
      dialog->Numbers()->setCurrentText(QStringLiteral("3"));
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnAddElement")),
                        Qt::LeftButton);
    });
    f.page.Execute(quarn::ladder::LadderCommand::MenuCoilOutput);
    QCOMPARE(f.Kinds(0, 14), std::string("OUT;"));
    QCOMPARE(f.page.Journal().UndoName(), std::string("Place OUT"));

    QVERIFY(f.page.Undo());
    QCOMPARE(quarn::ladder::LadderFileText(f.Grid()), contact);
    QVERIFY(f.page.Undo());
    QCOMPARE(quarn::ladder::LadderFileText(f.Grid()), empty);
    QVERIFY(!f.page.Undo());
    QVERIFY(f.page.Redo());
    QCOMPARE(quarn::ladder::LadderFileText(f.Grid()), contact);
    QCOMPARE(f.Grid().CurrentCol(), 4);  // after the contact
  }

  void ilToLdDrawsTheIlProgramAndAsksBeforeReplacing() {
    PageFixture f;
    std::vector<std::string> program = {"LD\tX0", "MPS",          "AND\tX1", "OUT\tY0",
                                        "MPP",    "MOV\tK5\tD10", "END"};
    f.page.SetIlProgramSource([&program] { return program; });
    std::vector<std::string> compiled;
    f.page.SetCompiledHandler([&](const std::vector<std::string>& lines) { compiled = lines; });
    QTest::mouseClick(f.Find<QPushButton>("btnIlToLD"), Qt::LeftButton);
    QVERIFY(f.questions.isEmpty());  // an empty diagram is replaced without a question
    f.page.Compile();
    QCOMPARE(compiled, program);

    // Not empty now: the question, and No keeps the diagram.
    const std::string drawn = quarn::ladder::LadderFileText(f.Grid());
    program = {"LD\tX2", "OUT\tY2", "END"};
    f.yes = false;
    f.page.Execute(quarn::ladder::LadderCommand::IlToLd);
    QCOMPARE(f.questions.size(), 1);
    QCOMPARE(quarn::ladder::LadderFileText(f.Grid()), drawn);

    // A line that cannot be drawn is named, and the diagram stays.
    f.messages.clear();
    program = {"LD\tX0", "ORB", "OUT\tY0"};
    QVERIFY(!f.page.DrawIlProgram(program));
    QCOMPARE(f.messages,
             QStringList{QStringLiteral("IL to LD failed - line 2 \"ORB\": no block to join")});
    QCOMPARE(quarn::ladder::LadderFileText(f.Grid()), drawn);

    // After an edit, the question about unsaved edits is the only one; the drawing is then a
    // new document without edits.
    Place(f, 4, 3, "LD", {"X7"});
    QVERIFY(f.page.Document().Modified());
    f.questions.clear();
    f.yes = true;
    program = {"LD\tX2", "OUT\tY2", "END"};
    f.page.Execute(quarn::ladder::LadderCommand::IlToLd);
    QCOMPARE(f.questions,
             QStringList{QStringLiteral(
                 "The ladder diagram \"Untitled\" has changes that are not saved. Save them?")});
    QCOMPARE(f.Text(0, 3), std::string("X2"));
    QVERIFY(!f.page.Document().Modified());
  }

  // The three kinds of export are written and read back: the PDF has pages, the PNG is as big as
  // the diagram at the standard zoom, the SVG is well-formed XML.
  void exportsPdfPngAndSvg() {
    PageFixture f;
    for (int row = 0; row < 60; ++row) f.Grid().AppendRow();
    Place(f, 0, 3, "LD", {"X0"});
    Place(f, 0, 4, "MOV", {"K1", "D10"});
    f.page.SetScale(2);

    const QString pdf = dir_.filePath(QStringLiteral("export.pdf"));
    QVERIFY(f.page.ExportTo(pdf));
    QVERIFY(PdfPages(pdf) >= 1);

    const QString png = dir_.filePath(QStringLiteral("export.PNG"));
    QVERIFY(f.page.ExportTo(png));
    QImage picture;
    QVERIFY(picture.load(png));
    QCOMPARE(f.page.Scale(), 2);  // the view goes back to its zoom
    f.page.SetScale(0);
    QCOMPARE(picture.size(), QSize(f.View()->ContentWidth(), f.View()->ContentHeight()));
    QVERIFY(picture.height() > 60 * f.View()->RowHeight(0));

    const QString svg = dir_.filePath(QStringLiteral("export.svg"));
    QVERIFY(f.page.ExportTo(svg));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name().toString(), QStringLiteral("svg"));
    while (!xml.atEnd()) xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    QVERIFY(f.messages.isEmpty());
    const QString nowhere = dir_.filePath(QStringLiteral("no/such/folder.png"));
    QVERIFY(!f.page.ExportTo(nowhere));
    QCOMPARE(f.messages, QStringList{QStringLiteral("File error: ") + nowhere});
  }

  // A few drawing rules on the painted view: the annotation box's colour and a contact's
  // symbol in its cell.
  void paintsCellsFromTheModel() {
    PageFixture f;
    Place(f, 0, 3, "LD", {"X0"});
    f.Grid().SetCmd(1, 12, "Set ACCEL = K3000");
    const QImage image = Painted(f.View());
    const QRect contact = f.View()->CellRect(0, 3);
    QVERIFY(CountColour(image, contact, QColor(25, 25, 25)) > 10);
    QVERIFY(CountColour(image, f.View()->CellRect(1, 12), QColor(229, 255, 241)) > 100);
    QCOMPARE(CountColour(image, f.View()->CellRect(2, 12), QColor(229, 255, 241)), 0);
  }
};

QTEST_MAIN(LadderPageTest)
#include "ladder_page_test.moc"
