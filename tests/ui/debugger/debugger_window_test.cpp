// The debugger in the workbench window against the in-process simulator, on the offscreen
// platform: Debug, Start Debug, Next twice, a breakpoint, Resume, Exit debug.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include "debugger/debugger_texts.h"
#include "simulator/simulator.h"
#include "ui/debugger/debug_panel.h"
#include "ui/debugger/debugger_binding.h"
#include "ui/il/il_editor_page.h"
#include "ui/link/controller_panel.h"
#include "ui/link/link_binding.h"
#include "ui/link/status_panel.h"
#include "ui/shell/main_window.h"

using quarn::ui::LinkBinding;
using quarn::ui::TFormMain;
namespace sim = quarn::simulator;
namespace texts = quarn::debugger::texts;

namespace {

// Milliseconds each qWaitFor below may wait for the window and the simulator to catch up.
constexpr int kBound = 15000;

// Uses the view's explicit size, so the text needs no terminating NUL.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A scanner that reports no ports, so the window lists no serial ports.
class NoPorts final : public quarn::link::TPortScanner {
 public:
  std::vector<std::string> Scan() override { return {}; }
};

}  // namespace

class DebuggerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void debugAProgramOnTheSimulator() {
    QTemporaryDir dir;
    // The path lies in a temporary directory that is removed with the test; nothing here creates
    // the file.
    TFormMain window(dir.filePath(QStringLiteral("none.txt")).toStdString(),
                     std::make_unique<NoPorts>());
    QStringList messages;
    // The dialogs are replaced: messages are recorded and every question is answered yes. The test
    // ends by requiring that no message was shown.
    LinkBinding::Dialogs dialogs;
    dialogs.message = [&](const QString& text) { messages << text; };
    dialogs.askYesCancel = [](const QString&) { return true; };
    dialogs.askYesNo = dialogs.askYesCancel;
    window.Link()->SetDialogs(std::move(dialogs));
    window.Debugger()->SetMessageShower([&](const QString& text) { messages << text; });
    window.resize(1400, 800);
    window.show();
    LinkBinding& link = *window.Link();
    link.ConnectSimulator();
    // Waits until the link is connected and identification and any other Modbus work are over, so
    // the upload starts on an idle link.
    QVERIFY(QTest::qWaitFor(
        [&] {
          return link.Session().Connected() && !link.Session().Modbus().Identifying() &&
                 !link.Session().Modbus().Busy();
        },
        kBound));

    quarn::ui::IlEditorPage* il = window.IlEditor();
    il->SetProgramText(QStringLiteral("LD\tX0\nOUT\tY0\nMOV\tK3000\tD10\nLD\tM1\nOUT\tY1\nEND"));
    QTest::mouseClick(il->UploadButton(), Qt::LeftButton);
    // The upload must finish before the Debug button is pressed.
    QVERIFY(QTest::qWaitFor([&] { return !link.UploadRunning(); }, kBound));

    QVERIFY(il->DebugButton()->isVisible());
    QTest::mouseClick(il->DebugButton(), Qt::LeftButton);
    auto* bar = window.findChild<quarn::ui::DebugToolBar*>();
    QVERIFY(bar != nullptr);
    QVERIFY(QTest::qWaitFor([&] { return bar->isVisible(); }, kBound));
    // While the debug toolbar is shown, the program text is read-only.
    QVERIFY(il->ProgramColumn()->isReadOnly());

    // The controller is set running before Start Debug, and the session is then expected to reach
    // the suspended state.
    link.Simulator()->WithController([](sim::TController& c) { c.SetRunning(true); });
    QTest::mouseClick(bar->btnStartDebug, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor(
        [&] { return bar->lblProgramState->text() == Text(texts::kStateSuspended); }, kBound));
    QCOMPARE(bar->btnStartDebug->text(), Text(texts::kStopDebug));
    QVERIFY(window.Status()->controls().lblDebugging->isVisible());

    // Next twice: the marker and the caret on line 2.
    QPlainTextEdit* values = il->ValuesColumn();
    const auto valuesLine = [values](int line) {
      return values->document()->findBlockByNumber(line).text();
    };
    for (int step = 1; step <= 2; ++step) {
      // Next is clicked only once it is enabled again, and each click must move the instruction
      // shown on by one, to 1 and then to 2.
      QVERIFY(QTest::qWaitFor([&] { return bar->btnDebugNext->isEnabled(); }, kBound));
      QTest::mouseClick(bar->btnDebugNext, Qt::LeftButton);
      QVERIFY(QTest::qWaitFor(
          [&] {
            return bar->lblCurrentInstruction->text() ==
                   QStringLiteral("Current instruction = %1").arg(step);
          },
          kBound));
    }
    QVERIFY(QTest::qWaitFor([&] { return valuesLine(2).startsWith(QStringLiteral("\t-->\t2\t")); },
                            kBound));
    QCOMPARE(il->CaretLine(), 2);
    QVERIFY(!valuesLine(0).contains(QStringLiteral("-->")));

    // A breakpoint on line 4 from the list's menu, with the caret there.
    QTextCursor cursor(il->ProgramColumn()->document()->findBlockByNumber(4));
    il->ProgramColumn()->setTextCursor(cursor);
    QMenu* menu = window.Debugger()->BreakPointMenu();
    menu->findChild<QAction*>(QStringLiteral("MenuItemSetBP1"))->trigger();
    auto* info = window.findChild<quarn::ui::DebugInfoPanel*>();
    QVERIFY(info->chbxBreakPoint[0]->isChecked());
    QCOMPARE(info->EditBreakPoint[0]->text(), QStringLiteral("4"));
    QVERIFY(!info->EditBreakPoint[0]->isEnabled());

    // Resume: the program runs on to the breakpoint.
    QVERIFY(QTest::qWaitFor([&] { return window.Debugger()->Debug().GetBreakPoint(0).Active; },
                            kBound));
    QCOMPARE(bar->btnDebugResume->text(), Text(texts::kResume));
    QTest::mouseClick(bar->btnDebugResume, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor(
        [&] {
          return bar->lblCurrentInstruction->text() == QStringLiteral("Current instruction = 4");
        },
        kBound));
    QVERIFY(QTest::qWaitFor([&] { return valuesLine(4).startsWith(QStringLiteral("\t-->\t4\t")); },
                            kBound));
    QCOMPARE(il->CaretLine(), 4);
    QCOMPARE(bar->lblProgramState->text(), Text(texts::kStateSuspended));

    // Exit debug: the session ends on the controller, the page is the editor again.
    QTest::mouseClick(bar->btnEndDebug, Qt::LeftButton);
    // Ending debug hides the toolbar and makes the text editable at once. The controller leaves
    // debugging somewhat later, which is why that is waited for.
    QVERIFY(!bar->isVisible());
    QVERIFY(!il->ProgramColumn()->isReadOnly());
    QVERIFY(QTest::qWaitFor(
        [&] {
          return !link.Simulator()->WithController(
              [](sim::TController& c) { return c.Runner().Debugging(); });
        },
        kBound));
    QVERIFY(messages.isEmpty());
  }
};

// The .moc include that follows is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(DebuggerWindowTest)
#include "debugger_window_test.moc"
