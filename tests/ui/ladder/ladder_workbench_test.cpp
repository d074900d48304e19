// From drawing to the controller: a start/stop rung drawn with the tool buttons and the
// add-element dialog only, compiled, uploaded to the in-process simulator, read back; the IL
// editor then holds the compiled program and the ladder page its drawing. Waits are bounds polled
// with QTest::qWaitFor.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "compiler/compile_command.h"
#include "ladder/ladder_file.h"
#include "link/session/link_texts.h"
#include "tests/ui/ladder/ladder_test_support.h"
#include "ui/il/il_editor_page.h"
#include "ui/ladder/add_element_dialog.h"
#include "ui/ladder/ladder_page.h"
#include "ui/ladder/ldm_grid.h"
#include "ui/link/controller_panel.h"
#include "ui/link/link_binding.h"
#include "ui/link/status_panel.h"
#include "ui/shell/main_window.h"

using quarn::ui::AddElementDialog;
using quarn::ui::testing::WhenModal;

namespace {

constexpr int kConnectBound = 15000;
constexpr int kTransferBound = 30000;

class NoPorts final : public quarn::link::TPortScanner {
 public:
  std::vector<std::string> Scan() override { return {}; }
};

}  // namespace

class LadderWorkbenchTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QStringList messages_;

  // A tool button of the ladder page, with the dialog it opens answered.
  void AddElement(quarn::ui::LadderPage* page, const char* button, const QString& letter,
                  const QString& number) {
    bool answered = false;
    WhenModal<AddElementDialog>([&](AddElementDialog* dialog) {
      dialog->Letters()->setCurrentText(letter);
      dialog->Numbers()->setCurrentText(number);
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnAddElement")),
                        Qt::LeftButton);
      answered = true;
    });
    QTest::mouseClick(page->findChild<QAbstractButton*>(QString::fromLatin1(button)),
                      Qt::LeftButton);
    QVERIFY(answered);
  }

  void ClickCell(quarn::ui::LadderPage* page, int row, int col) {
    QTest::mouseClick(page->View()->viewport(), Qt::LeftButton, {},
                      page->View()->CellRect(row, col).center());
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void drawnRungReachesTheControllerAndComesBack() {
    quarn::ui::TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString(),
                                std::make_unique<NoPorts>());
    quarn::ui::LinkBinding::Dialogs dialogs;
    dialogs.message = [this](const QString& text) { messages_ << text; };
    dialogs.askYesCancel = [](const QString&) { return true; };
    dialogs.askYesNo = dialogs.askYesCancel;
    window.Link()->SetDialogs(std::move(dialogs));
    window.resize(1280, 720);
    window.show();
    quarn::ui::LadderPage* ladder = window.Ladder();
    ladder->SetMessageShower([this](const QString& text) { messages_ << text; });
    QStringList questions;
    ladder->SetQuestionAsker([&questions](const QString& text, quarn::ladder::QuestionKind) {
      questions << text;
      return true;
    });
    ladder->SetDiscardAsker([&questions](const QString& text) {
      questions << text;
      return quarn::shell::DiscardAnswer::Discard;
    });
    window.Pages()->setCurrentWidget(ladder);

    // X0 and the normally closed X1 in series, the coil Y0, and Y0 below X0 joined to the rung
    // by a vertical line: the start/stop rung.
    ClickCell(ladder, 0, 3);
    AddElement(ladder, "BtnAddNOContact", QStringLiteral("X"), QStringLiteral("0"));
    AddElement(ladder, "BtnAddNCContact", QStringLiteral("X"), QStringLiteral("1"));
    AddElement(ladder, "BtnAddCoilOutput", QStringLiteral("Y"), QStringLiteral("0"));
    ClickCell(ladder, 1, 3);
    AddElement(ladder, "BtnAddNOContact", QStringLiteral("Y"), QStringLiteral("0"));
    ClickCell(ladder, 0, 4);
    QTest::mouseClick(ladder->findChild<QAbstractButton*>(QStringLiteral("BtnAddVerticalLine")),
                      Qt::LeftButton);
    QVERIFY(messages_.isEmpty());

    QTest::mouseClick(ladder->findChild<QAbstractButton*>(QStringLiteral("btnCompileLDtoIL")),
                      Qt::LeftButton);
    QCOMPARE(messages_, QStringList{QStringLiteral("Complilation successfull - 1 fragments")});
    quarn::ui::IlEditorPage* editor = window.IlEditor();
    QCOMPARE(window.Pages()->currentWidget(), editor);
    const std::vector<std::string> program = {"LD\tX0", "OR\tY0", "ANI\tX1", "OUT\tY0", "END"};
    QCOMPARE(editor->ProgramLines(), program);

    // Upload to the simulator and read it back.
    const auto& left = window.Controller()->controls();
    left.cbxComPort->setCurrentIndex(0);
    emit left.cbxComPort->activated(0);
    QTest::mouseClick(left.btnConnectComPort, Qt::LeftButton);
    auto& session = window.Link()->Session();
    QVERIFY(QTest::qWaitFor(
        [&] {
          return session.Connected() && !session.Modbus().Identifying() && !session.Modbus().Busy();
        },
        kConnectBound));
    QCoreApplication::sendPostedEvents();
    QTest::mouseClick(editor->UploadButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !window.Link()->UploadRunning(); }, kTransferBound));
    QCOMPARE(
        window.Status()->controls().lblResult->text(),
        QString::fromUtf8(quarn::link::texts::kResultSuccessful.data(),
                          static_cast<qsizetype>(quarn::link::texts::kResultSuccessful.size())));

    editor->SetProgramText(QString());
    QTest::mouseClick(editor->ReadButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !window.Link()->Transfer().Reading(); }, kTransferBound));
    // The pages take input again with the read's last message, after the list is filled.
    QVERIFY(QTest::qWaitFor([&] { return window.Pages()->tabBar()->isEnabled(); }, kTransferBound));
    std::vector<std::string> readBack = editor->ProgramLines();
    QVERIFY(!readBack.empty());
    QVERIFY(readBack.back().starts_with("//"));  // the count of commands read
    readBack.pop_back();
    QCOMPARE(readBack, program);

    // The drawing has unsaved edits: the program read back is not drawn over it, and the user is
    // told how to draw it. "IL to LD" asks about the edits and, after Discard, draws it:
    // compiled, the drawing gives the program back (its END read back is a rung of its own).
    QVERIFY(questions.isEmpty());
    QCOMPARE(messages_.size(), 2);
    QVERIFY(messages_.last().contains(QStringLiteral("\"IL to LD\" draws it")));
    QCOMPARE(ladder->Grid().Text(0, 3), std::string("X0"));
    QTest::mouseClick(ladder->findChild<QAbstractButton*>(QStringLiteral("btnIlToLD")),
                      Qt::LeftButton);
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions[0].contains(QStringLiteral("changes that are not saved")));
    const quarn::compiler::CompileOutcome drawn =
        quarn::compiler::CompileLadder(ladder->Grid(), 1000);
    QCOMPARE(QString::fromStdString(drawn.Message),
             QStringLiteral("Complilation successfull - 2 fragments"));
    QCOMPARE(drawn.Lines, program);
  }

  // A program file named on the command line: an LD file opens in the ladder page, any other
  // in the IL editor.
  void programFilesOpenInTheirPage() {
    quarn::ui::TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString(),
                                std::make_unique<NoPorts>());
    quarn::ladder::LadderGrid grid;
    grid.SetKinds(2, 3, "CommonBus;LD;");
    grid.SetText(2, 3, "X5");
    const QString ld = dir_.filePath(QStringLiteral("rung.LD"));
    QVERIFY(quarn::ladder::SaveLadder(grid, ld.toStdString()));
    window.OpenProgramFile(ld);
    QCOMPARE(window.Pages()->currentWidget(), window.Ladder());
    QCOMPARE(window.Ladder()->Grid().Text(2, 3), std::string("X5"));

    const QString il = dir_.filePath(QStringLiteral("program.il"));
    QFile file(il);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("LD\tX0\nOUT\tY0\n");
    file.close();
    window.OpenProgramFile(il);
    QCOMPARE(window.IlEditor()->ProgramLines(), (std::vector<std::string>{"LD\tX0", "OUT\tY0"}));
  }
};

QTEST_MAIN(LadderWorkbenchTest)
#include "ladder_workbench_test.moc"
