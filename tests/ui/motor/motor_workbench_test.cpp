// Motor control across the whole workbench, against its in-process simulator: motor-control
// blocks behind an entry condition drawn from the "Motor control commands" page, compiled,
// uploaded, switched to RUN and started by the input — the motor moves as the blocks say; then
// the direct-control page drives it by hand. Waits are bounds polled with QTest::qWaitFor.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "link/session/link_texts.h"
#include "simulator/simulator.h"
#include "ui/il/il_editor_page.h"
#include "ui/ladder/ladder_page.h"
#include "ui/ladder/ladder_tool_bar.h"
#include "ui/link/controller_panel.h"
#include "ui/link/link_binding.h"
#include "ui/link/status_panel.h"
#include "ui/motor/direct_control_page.h"
#include "ui/motor/entry_condition_box.h"
#include "ui/motor/motor_binding.h"
#include "ui/motor/motor_commands_page.h"
#include "ui/motor/parameter_group_box.h"
#include "ui/motor/value_editors.h"
#include "ui/shell/main_window.h"

using quarn::ui::MotorCommandsPage;
using quarn::ui::ParameterGroupBox;
namespace sim = quarn::simulator;

namespace {

constexpr int kConnectBound = 15000;
constexpr int kTransferBound = 30000;
constexpr int kMotionBound = 15000;

class NoPorts final : public quarn::link::TPortScanner {
 public:
  std::vector<std::string> Scan() override { return {}; }
};

void Choose(QComboBox* selector, const QString& item) {
  const int index = selector->findText(item);
  QVERIFY2(index >= 0, qPrintable(item));
  selector->setCurrentIndex(index);
  emit selector->activated(index);
}

void Type(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  emit edit->textEdited(text);
  emit edit->editingFinished();
}

// One parameter of a group, with its value (and the target for MOVE), added at the cursor.
void AddBlock(ParameterGroupBox* group, const QString& caption, const QString& value,
              const QString& target = {}) {
  Choose(group->Selector(), caption);
  if (!value.isEmpty()) Type(group->ValueEditor(), value);
  if (!target.isEmpty()) Type(group->TargetEditor(), target);
  QTest::mouseClick(group->AddButton(), Qt::LeftButton);
}

}  // namespace

class MotorWorkbenchTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QStringList messages_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // The simulator keeps its memory in the per-user data folder: this test's own.
    qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
  }

  void blocksDrawnCompiledAndUploadedMoveTheMotor() {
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

    // Connected to the simulator, the model is its KLEM-B and the pages are filled for it.
    const auto& left = window.Controller()->controls();
    left.cbxComPort->setCurrentIndex(0);
    emit left.cbxComPort->activated(0);
    QTest::mouseClick(left.btnConnectComPort, Qt::LeftButton);
    quarn::link::TConnectionSession& session = window.Link()->Session();
    QVERIFY(QTest::qWaitFor(
        [&] {
          return session.Connected() && !session.Modbus().Identifying() && !session.Modbus().Busy();
        },
        kConnectBound));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(window.Pages()->tabText(2), QStringLiteral("KLEM-B Direct Control"));

    // The entry condition LDP X0, and one rung: speed, acceleration, the move of 200, SPIN.
    window.Pages()->setCurrentWidget(ladder);
    MotorCommandsPage* commands = window.Motor()->CommandsPage();
    ladder->ToolBar()->setCurrentWidget(commands);
    Choose(commands->Entry()->LetterSelector(), QStringLiteral("X"));
    Choose(commands->Entry()->NumberSelector(), QStringLiteral("0"));
    QCOMPARE(commands->Entry()->title(), QStringLiteral("Entry condition - LDP"));
    ParameterGroupBox* speed = commands->Group(MotorCommandsPage::kSpeedGroup);
    ParameterGroupBox* movement = commands->Group(MotorCommandsPage::kMovementGroup);
    AddBlock(speed, QStringLiteral("MAX SPEED"), QStringLiteral("2000"));
    AddBlock(speed, QStringLiteral("ACCEL"), QStringLiteral("1000"));
    AddBlock(speed, QStringLiteral("DECEL"), QStringLiteral("1000"));
    AddBlock(movement, QStringLiteral("MOVE"), {}, QStringLiteral("200"));
    AddBlock(movement, QStringLiteral("SPIN"), {});
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(QLatin1Char('\n'))));

    QTest::mouseClick(commands->findChild<QAbstractButton*>(QStringLiteral("btnCompileLDtoIL1")),
                      Qt::LeftButton);
    QCOMPARE(messages_, QStringList{QStringLiteral("Complilation successfull - 1 fragments")});
    messages_.clear();
    quarn::ui::IlEditorPage* editor = window.IlEditor();
    const std::vector<std::string> lines = editor->ProgramLines();
    QVERIFY(!lines.empty());
    QCOMPARE(lines.front(), std::string("LDP\tX0"));
    for (const char* block : {"DMOV\tK2000\tD357", "MOV\tK1000\tD361", "MOV\tK1000\tD362",
                              "DMOV\tK200\tD372", "MOV\tK1\tD376", "SPIN"}) {
      QVERIFY2(std::find(lines.begin(), lines.end(), block) != lines.end(), block);
    }

    QTest::mouseClick(editor->UploadButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !window.Link()->UploadRunning(); }, kTransferBound));
    QCOMPARE(window.Status()->controls().lblResult->text(),
             QString::fromUtf8(quarn::link::texts::kResultSuccessful.data()));

    // RUN, then the input: the program's rung moves the motor to 200.
    sim::TSimulator* simulator = window.Link()->Simulator();
    QVERIFY(simulator != nullptr);
    const auto position = [simulator] {
      return simulator->WithController([](sim::TController& c) { return c.Position(); });
    };
    simulator->WithController([](sim::TController& c) { c.SetRunning(true); });
    QVERIFY(QTest::qWaitFor([&] { return position() == 0; }, 100));
    simulator->WithController([](sim::TController& c) { c.SetInput(0, true); });
    QVERIFY(QTest::qWaitFor([&] { return position() == 200; }, kMotionBound));

    // The direct-control page, uncovered in RUN, moves it back by hand.
    quarn::ui::DirectControlPage* direct = window.Motor()->DirectPage();
    window.Pages()->setCurrentWidget(direct);
    QVERIFY(QTest::qWaitFor([&] { return !direct->WarningShown(); }, kConnectBound));
    const quarn::ui::DirectControlPage::Controls& c = direct->controls();
    Type(c.editMoveValue->Edit(), QStringLiteral("150"));
    QTest::mouseClick(c.btnMoveBackward, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return position() == 50; }, kMotionBound));
    QVERIFY(QTest::qWaitFor([&] { return c.lblPosition->text() == QStringLiteral("Position: 50"); },
                            kConnectBound));
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(MotorWorkbenchTest)
#include "motor_workbench_test.moc"
