// Verify in the window, against the in-process simulator: the IL page marks the lines that
// differ, the ladder page compiles the diagram first and puts the cursor on the rung that
// differs, and a program that cannot be read back says why.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ladder/ladder_grid.h"
#include "tests/ui/monitor/workbench_support.h"
#include "ui/ladder/ladder_page.h"
#include "ui/monitor/verify_binding.h"

using quarn::monitor::TVerifyStatus;
using quarn::ui::VerifyBinding;
using quarn::ui::testing::kTransferBound;
using quarn::ui::testing::Workbench;

class VerifyWidgetTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  static bool Finish(VerifyBinding& verify) {
    return QTest::qWaitFor([&] { return !verify.Running() && verify.LastResult(); },
                           kTransferBound);
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void verifiesTheListAndTheDiagram() {
    Workbench bench(dir_.filePath(QStringLiteral("none.txt")));
    VerifyBinding& verify = *bench.window.Verify();
    QStringList shown;
    verify.SetMessageShower([&shown](const QString& text) { shown << text; });
    // Before a controller is there, the buttons wait with Read.
    QVERIFY(!verify.IlButton()->isEnabled());
    QVERIFY(!verify.LadderButton()->isEnabled());

    // The start/stop rung, drawn in rows 0 and 1; a second rung in row 3.
    quarn::ladder::LadderGrid& grid = bench.window.Ladder()->Grid();
    const auto put = [&grid](int row, int col, const char* kinds, const char* text = "") {
      grid.SetKinds(row, col, kinds);
      grid.SetText(row, col, text);
    };
    const auto wire = [&grid](int row, int from) {
      for (int col = from; col < 14; ++col) grid.SetKinds(row, col, "HLine;");
    };
    put(0, 3, "CommonBus;LD;", "X0");
    put(0, 4, "VLine1;LDI;", "X1");
    wire(0, 5);
    put(0, 14, "OUT;", "Y0");
    put(1, 3, "CommonBus;LD;", "Y0");
    put(1, 4, "VLine2;");
    put(3, 3, "CommonBus;LD;", "X2");
    wire(3, 4);
    put(3, 14, "OUT;", "Y1");

    QVERIFY(bench.ConnectSimulator());
    QVERIFY(verify.IlButton()->isEnabled());
    QVERIFY(bench.Upload({"LD\tX0", "OR\tY0", "ANI\tX1", "OUT\tY0", "LD\tX2", "OUT\tY1", "END"}));

    // The IL list with a comment and one changed line.
    bench.window.IlEditor()->SetProgramText(
        QStringLiteral("// start/stop\nLD X0\nOR Y0\nANI X1\nOUT Y0\nLD X3\nOUT Y1\nEND\n"));
    QTest::mouseClick(verify.IlButton(), Qt::LeftButton);
    QVERIFY(Finish(verify));
    QCOMPARE(verify.LastResult()->Status, TVerifyStatus::Different);
    QCOMPARE(shown.last(), QStringLiteral("The controller holds a different program (1 "
                                          "difference):\nInstruction 4: editor \"LD X3\", "
                                          "controller \"LD X2\""));
    QPlainTextEdit* list = bench.window.IlEditor()->ProgramColumn();
    QCOMPARE(list->extraSelections().size(), 1);
    QCOMPARE(list->extraSelections().first().cursor.blockNumber(), 5);
    QCOMPARE(list->textCursor().blockNumber(), 5);  // the first difference is selected
    list->appendPlainText(QStringLiteral("// edited"));
    QCOMPARE(list->extraSelections().size(), 0);  // the marks go with the first edit

    // The diagram compiles to the program the controller holds.
    QTest::mouseClick(verify.LadderButton(), Qt::LeftButton);
    QVERIFY(Finish(verify));
    QCOMPARE(verify.LastResult()->Status, TVerifyStatus::Same);
    QCOMPARE(shown.last(), QStringLiteral("The controller holds this program"));

    // A changed contact in the second rung: the cursor goes to that rung.
    grid.SetText(3, 3, "X4");
    grid.SetCursor(0, 8);
    QTest::mouseClick(verify.LadderButton(), Qt::LeftButton);
    QVERIFY(Finish(verify));
    QCOMPARE(verify.LastResult()->Status, TVerifyStatus::Different);
    QCOMPARE(grid.CurrentRow(), 3);
    QCOMPARE(grid.CurrentCol(), quarn::ladder::BusColumn);

    // A diagram that does not compile is not compared.
    grid.SetKinds(3, 14, "");
    verify.VerifyLadder();
    QVERIFY(!verify.Running());
    QVERIFY(shown.last().startsWith(QStringLiteral("Complilation failed")));

    // In RUN the program cannot be read back.
    bench.SetSimulatorRunning(true);
    verify.VerifyIl();
    QVERIFY(Finish(verify));
    QCOMPARE(verify.LastResult()->Status, TVerifyStatus::NotRead);
    QCOMPARE(shown.last(), QStringLiteral("The program could not be read back: Reading "
                                          "impossible. Change the controller to STOP mode"));
    bench.SetSimulatorRunning(false);
  }
};

QTEST_MAIN(VerifyWidgetTest)
#include "verify_widget_test.moc"
