// The workbench window bound to the controller link, end to end against the in-process
// simulator on a pseudo-terminal, on the offscreen platform. Waits are bounds polled with
// QTest::qWaitFor; nothing sleeps for a fixed time.
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "link/port/pseudo_terminal.h"
#include "link/session/link_texts.h"
#include "simulator/simulator.h"
#include "ui/il/il_editor_page.h"
#include "ui/link/comm_parameters_dialog.h"
#include "ui/link/controller_panel.h"
#include "ui/link/link_binding.h"
#include "ui/link/status_panel.h"
#include "ui/shell/log_window.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/lamp.h"

using quarn::ui::LinkBinding;
using quarn::ui::TFormMain;
namespace sim = quarn::simulator;
namespace lamp_colors = quarn::ui::lamp_colors;

namespace {

// Bounds of the waits: generous, for a loaded machine and the sanitizer builds.
constexpr int kConnectBound = 15000;
constexpr int kTransferBound = 30000;
// The simulator answers at memory speed: a program this long still takes a good second to read,
// long enough for a test to see the read running.
constexpr std::size_t kLongProgram = 20000;

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One serial adapter on this machine; the simulator comes before it in the selector.
class OnePort final : public quarn::link::TPortScanner {
 public:
  std::vector<std::string> Scan() override { return {"/dev/ttyUSB0"}; }
};

// The window with its log window; the user's answers and the messages shown are recorded.
class Workbench {
 public:
  explicit Workbench(const QString& settingsPath)
      : window_(settingsPath.toStdString(), std::make_unique<OnePort>()),
        logs_(window_.CommonDatas(), "/nonexistent") {
    window_.AttachLogWindow(&logs_);
    LinkBinding::Dialogs dialogs;
    dialogs.message = [this](const QString& text) { messages << text; };
    dialogs.warning = [this](const QString& text) { warnings << text; };
    dialogs.askYesCancel = [this](const QString& question) {
      questions << question;
      return yes;
    };
    dialogs.askYesNo = dialogs.askYesCancel;
    window_.Link()->SetDialogs(std::move(dialogs));
    window_.IlEditor()->SetDiscardAsker([this](const QString& question) {
      questions << question;
      return quarn::shell::DiscardAnswer::Discard;
    });
    window_.resize(1280, 720);
    window_.show();
  }

  TFormMain& Window() { return window_; }
  LinkBinding& Link() { return *window_.Link(); }
  const quarn::ui::ControllerPanel::Controls& Left() { return window_.Controller()->controls(); }
  const quarn::ui::StatusPanel::Controls& Bottom() { return window_.Status()->controls(); }
  quarn::ui::TFormLogs& Logs() { return logs_; }

  template <typename Function>
  decltype(auto) Controller(Function&& function) {
    return Link().Simulator()->WithController(std::forward<Function>(function));
  }

  // Chooses "Simulator", connects and waits for the identification to end.
  bool ConnectSimulator() {
    QComboBox* ports = Left().cbxComPort;
    ports->setCurrentIndex(0);
    emit ports->activated(0);
    QTest::mouseClick(Left().btnConnectComPort, Qt::LeftButton);
    quarn::link::TConnectionSession& session = Link().Session();
    const bool identified = QTest::qWaitFor(
        [&] {
          return session.Connected() && !session.Modbus().Identifying() && !session.Modbus().Busy();
        },
        kConnectBound);
    // The link may run ahead of the window: what it posted is shown before the test looks.
    QCoreApplication::sendPostedEvents();
    return identified;
  }

  // Connects to whatever the port selector's edit names now (a path typed by the user).
  void ConnectTyped(const QString& path) {
    Left().cbxComPort->setEditText(path);
    QTest::mouseClick(Left().btnConnectComPort, Qt::LeftButton);
  }

  bool WaitUploadEnded() {
    return QTest::qWaitFor([&] { return !Link().UploadRunning(); }, kTransferBound);
  }

  QStringList messages;
  QStringList warnings;
  QStringList questions;
  bool yes = true;

 private:
  TFormMain window_;
  quarn::ui::TFormLogs logs_;
};

// Without a connection nothing of the last controller may show: the lamps are white as before the
// first answer, the motion texts bare, and the errors cannot be cleared.
void ExpectNothingKnown(Workbench& bench) {
  const auto& left = bench.Left();
  const auto& bottom = bench.Bottom();
  QCOMPARE(left.runStop->Caption(), QStringLiteral("RUN/STOP"));
  QCOMPARE(left.runStop->Color(), lamp_colors::kWhite);
  QCOMPARE(left.errors->Caption(), QStringLiteral("Unknown"));
  QCOMPARE(left.errors->Color(), lamp_colors::kWhite);
  for (std::size_t k = 0; k < left.inputs.size(); ++k) {
    QCOMPARE(left.inputs[k]->Color(), lamp_colors::kWhite);
    QCOMPARE(left.outputs[k]->Color(), lamp_colors::kWhite);
  }
  QVERIFY(!left.btnClearErrors->isEnabled());
  QCOMPARE(left.lblVersion->text(), QString());
  QCOMPARE(bottom.lblDirection->text(), QStringLiteral("Direction: "));
  QCOMPARE(bottom.lblPosition->text(), QStringLiteral("Position: "));
  QCOMPARE(bottom.lblSpeed->text(), QStringLiteral("Speed: "));
  QCOMPARE(bottom.energized->Color(), lamp_colors::kGrey);
  QCOMPARE(bottom.lblReading->text(), QStringLiteral("Reading: "));
  QCOMPARE(bottom.communication->Caption(), QStringLiteral("Not connected"));
  QCOMPARE(left.btnConnectComPort->text(), QStringLiteral("Connect"));
}

// Connects to the simulator and waits until its state and motion show.
bool ConnectAndPoll(Workbench& bench) {
  if (!bench.ConnectSimulator()) return false;
  return QTest::qWaitFor(
      [&] {
        return bench.Left().runStop->Caption() == QStringLiteral("STOP mode") &&
               bench.Left().errors->Caption() == QStringLiteral("No errors") &&
               bench.Bottom().lblPosition->text() == QStringLiteral("Position: 0") &&
               bench.Bottom().lblSpeed->text() == QStringLiteral("Speed: 0") &&
               bench.Bottom().lblDirection->text().startsWith(QStringLiteral("Direction: ")) &&
               bench.Bottom().lblDirection->text() != QStringLiteral("Direction: ");
      },
      kConnectBound);
}

}  // namespace

class WorkbenchLinkTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString settings_;
  std::unique_ptr<QTemporaryDir> data_;

 private slots:
  // Each test has a per-user data folder of its own, where the simulator keeps its memory.
  void init() {
    data_ = std::make_unique<QTemporaryDir>();
    QVERIFY(data_->isValid());
    qputenv("XDG_DATA_HOME", data_->path().toUtf8());
  }

  void initTestCase() {
    QVERIFY(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
    // Faster polling, so that the lamps follow the controller within a second or so.
    settings_ = dir_.filePath(QStringLiteral("quarn-program-modbus.txt"));
    QFile file(settings_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("settings\n<STATE_REQ>=100\n");
  }

  void uploadsAProgramAndReadsItBack() {
    Workbench bench(settings_);
    QCOMPARE(bench.Left().cbxComPort->itemText(0), QStringLiteral("Simulator"));
    QCOMPARE(bench.Left().cbxComPort->currentIndex(), 1);  // the real port comes selected
    QVERIFY(bench.ConnectSimulator());
    QCOMPARE(bench.Left().btnConnectComPort->text(), QStringLiteral("Disconnect"));
    QCOMPARE(bench.Left().lblConnection->text(), QStringLiteral("Simulator connected"));
    QCOMPARE(bench.Left().lblVersion->text(), QStringLiteral("HW3.0  FW2.0   BL1.0"));
    QVERIFY(!bench.Left().cbxComPort->isEnabled());
    // The identification picked the simulated model.
    QCOMPARE(bench.Left().cbxDeviceModel->currentIndex(), 2);
    QCOMPARE(bench.Window().Pages()->tabText(2), QStringLiteral("KLEM-B Direct Control"));
    QVERIFY(QTest::qWaitFor(
        [&] { return bench.Left().runStop->Caption() == QStringLiteral("STOP mode"); },
        kConnectBound));
    QCOMPARE(bench.Left().runStop->Color(), lamp_colors::kGreen);
    QCOMPARE(bench.Bottom().communication->Caption(), QStringLiteral("Com port ready"));

    const std::vector<std::string> program = {
        "LD\tX0", "OUT\tY0", "LDP\tX1", "MOV\tK3000\tD361", "TMR\tT0\tK5", "SPIN", "END"};
    const QString path = dir_.filePath(QStringLiteral("program.il"));
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(
          "// blink and move\nLD\tX0\nOUT\tY0\n\n; edge\nLDP\tX1\nMOV\tK3000\tD361\n"
          "TMR\tT0\tK5\nSPIN\nEND\n");
    }
    quarn::ui::IlEditorPage* editor = bench.Window().IlEditor();
    editor->LoadProgramFile(path);

    QTest::mouseClick(editor->UploadButton(), Qt::LeftButton);
    QVERIFY(bench.Link().UploadRunning());
    // One transfer at a time.
    QVERIFY(!editor->ReadButton()->isEnabled() && !editor->UploadButton()->isEnabled());
    QVERIFY(bench.WaitUploadEnded());
    QVERIFY(editor->ReadButton()->isEnabled());
    QCOMPARE(bench.Bottom().lblResult->text(), Text(quarn::link::texts::kResultSuccessful));
    const auto stored = bench.Controller(
        [](sim::TController& c) { return c.ProgramListing(sim::TProgramSlot::Main); });
    QCOMPARE(stored, program);

    QTest::mouseClick(editor->ReadButton(), Qt::LeftButton);
    QCOMPARE(bench.questions, QStringList{Text(quarn::link::texts::kClearListQuestion)});
    // No editing while the list is being filled.
    QVERIFY(!editor->ProgramColumn()->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return !bench.Link().Transfer().Reading(); }, kTransferBound));
    QVERIFY(QTest::qWaitFor([&] { return editor->ProgramColumn()->isEnabled(); }, kTransferBound));
    std::vector<std::string> expected = program;
    expected.push_back("//Totally 7 commands were read from the controller");
    QCOMPARE(editor->ProgramLines(), expected);
    QVERIFY(bench.messages.isEmpty());

    // Every frame went through the transfer log.
    QVERIFY(bench.Logs().Text().contains(QStringLiteral(" Send: :01")));
    QVERIFY(bench.Logs().Text().contains(QStringLiteral(" Recv: :01")));

    QTest::mouseClick(bench.Left().btnConnectComPort, Qt::LeftButton);
    QCOMPARE(bench.Left().btnConnectComPort->text(), QStringLiteral("Connect"));
    QCOMPARE(bench.Bottom().communication->Caption(), QStringLiteral("Not connected"));
    QVERIFY(!bench.Link().SimulatorConnected());
    QVERIFY(!editor->UploadButton()->isEnabled());
    QVERIFY(bench.Left().cbxComPort->isEnabled());
  }

  void lampsAndErrorsFollowTheController() {
    Workbench bench(settings_);
    QVERIFY(bench.ConnectSimulator());
    bench.Controller([](sim::TController& c) {
      c.SetInput(2, true);
      c.SetOutputs(0x81);
      c.SetErrorFlag(sim::kErrorBattery, true);
      c.SetErrorFlag(sim::kErrorUserProgram, true);
      c.SetErrorCodes(0, 0x12, 1);
      c.SetRunning(true);
    });
    const auto& left = bench.Left();
    // A whole round of polls, one register a tick.
    QVERIFY(QTest::qWaitFor(
        [&] {
          return left.runStop->Caption() == QStringLiteral("RUN mode") &&
                 left.errors->Caption() == QStringLiteral("Error occurred") &&
                 left.lblUserProgramLine->text() == QStringLiteral("line: 1") &&
                 left.lblUserProgramCode->text() == QStringLiteral("code: 0x12") &&
                 left.outputs[7]->Color() == lamp_colors::kYellow &&
                 left.inputs[2]->Color() == lamp_colors::kYellow;
        },
        kConnectBound));
    QCOMPARE(left.runStop->Color(), lamp_colors::kRed);
    QCOMPARE(left.inputs[0]->Color(), lamp_colors::kWhite);
    QCOMPARE(left.outputs[0]->Color(), lamp_colors::kYellow);
    QCOMPARE(left.errors->Color(), lamp_colors::kRed);
    QCOMPARE(left.batteryError->Caption(), QStringLiteral("CR2032 discharged"));
    QVERIFY(left.lblReplaceBattery->isVisible());
    QCOMPARE(left.romError->Caption(), QStringLiteral("ROM - no error"));
    QCOMPARE(left.romError->Color(), lamp_colors::kGreen);
    QVERIFY(!left.lblRomCode->isVisible());
    QVERIFY(left.lblUserProgramCode->isVisible());

    // The code's text from the error table.
    QTest::mouseClick(left.lblUserProgramCode, Qt::LeftButton);
    QCOMPARE(bench.messages.size(), 1);
    QVERIFY(bench.messages[0].startsWith(QStringLiteral("0x12: ")));

    // The controller counts instructions: line 1 is the second instruction, below a comment.
    quarn::ui::IlEditorPage* editor = bench.Window().IlEditor();
    editor->SetProgramText(QStringLiteral("// start\nLD\tX0\n\nOUT\tY0\nEND"));
    QTest::mouseClick(left.lblUserProgramLine, Qt::LeftButton);
    QCOMPARE(bench.questions.last(),
             QStringLiteral("The program in the controller memory and the list may differ. "
                            "Highlight command line 1 in the current list?"));
    QCOMPARE(editor->ProgramColumn()->textCursor().selectedText(), QStringLiteral("OUT\tY0"));

    // An upload into a running controller stops at its first request, and says so.
    QTest::mouseClick(editor->UploadButton(), Qt::LeftButton);
    QVERIFY(bench.WaitUploadEnded());
    QCOMPARE(bench.Bottom().lblResult->text(),
             Text(quarn::link::texts::kTransferNotFinished) + QLatin1Char('0'));
    QCOMPARE(bench.Controller([](sim::TController& c) {
      return c.ProgramListing(sim::TProgramSlot::Main).size();
    }),
             std::size_t{0});

    QTest::mouseClick(left.btnClearErrors, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return left.errors->Caption() == QStringLiteral("No errors"); },
                            kConnectBound));
    QCOMPARE(left.errors->Color(), lamp_colors::kGreen);
    QVERIFY(!left.batteryError->isVisible());
    QVERIFY(!left.lblUserProgramLine->isVisible());
  }

  void communicationParametersAreReadAndApplied() {
    Workbench bench(settings_);
    using quarn::ui::TFormComParameters;
    const auto radio = [](TFormComParameters* dialog, const char* name) {
      return dialog->findChild<QRadioButton*>(QString::fromLatin1(name));
    };
    // Without a controller the dialog reads nothing, and its buttons say why.
    TFormComParameters* dialog = bench.Link().OpenCommParameters();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Communication parameters"));
    QVERIFY(bench.messages.isEmpty());
    QVERIFY(!radio(dialog, "rbNone")->isVisible());
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnReadSettings")),
                      Qt::LeftButton);
    QCOMPARE(bench.messages, QStringList{QStringLiteral("No connection")});
    dialog->close();
    QVERIFY(QTest::qWaitFor(
        [&] { return bench.Window().findChild<TFormComParameters*>() == nullptr; }, 1000));

    QVERIFY(bench.ConnectSimulator());
    bench.Controller([](sim::TController& c) {
      c.Poke(sim::TTable::Holding, 0x8100, 57600 & 0xFFFF);  // low half first
      c.Poke(sim::TTable::Holding, 0x8101, 57600 >> 16);
      c.Poke(sim::TTable::Holding, 0x8102, 1);
      c.Poke(sim::TTable::Holding, 0x8103, 9);
    });
    dialog = bench.Link().OpenCommParameters();
    auto* baud = dialog->findChild<QComboBox*>(QStringLiteral("cbxBaudRate"));
    auto* id = dialog->findChild<QSpinBox*>(QStringLiteral("udId"));
    QCOMPARE(baud->currentText(), QStringLiteral("115200"));  // the dialog's start values
    QVERIFY(QTest::qWaitFor([&] { return id->value() == 9; }, kConnectBound));
    QCOMPARE(baud->currentText(), QStringLiteral("57600"));
    QVERIFY(radio(dialog, "rbOdd")->isChecked());
    QVERIFY(radio(dialog, "rbAscii")->isChecked());

    radio(dialog, "rbEven")->setChecked(true);
    baud->setCurrentIndex(baud->findText(QStringLiteral("38400")));
    id->setValue(7);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnApplySettings")),
                      Qt::LeftButton);
    const auto settings = [&] {
      return bench.Controller([](sim::TController& c) {
        return std::vector<int>{
            c.Peek(sim::TTable::Holding, 0x8100) | c.Peek(sim::TTable::Holding, 0x8101) << 16,
            c.Peek(sim::TTable::Holding, 0x8102), c.Peek(sim::TTable::Holding, 0x8103)};
      });
    };
    QVERIFY(QTest::qWaitFor(
        [&] {
          return settings() == std::vector<int>{38400, 2, 7};
        },
        kConnectBound));
    QVERIFY(radio(dialog, "rbEven")->isChecked());
    QCOMPARE(id->value(), 7);
    QCOMPARE(bench.messages.size(), 1);
  }

  void closingDuringADownloadEndsPromptly() {
    auto bench = std::make_unique<Workbench>(settings_);
    QVERIFY(bench->ConnectSimulator());
    std::vector<std::string> program(kLongProgram, "LD\tX0");
    program.push_back("END");
    std::string error;
    QVERIFY(bench->Controller([&](sim::TController& c) {
      return c.LoadProgram(sim::TProgramSlot::Main, program, error);
    }));
    quarn::ui::IlEditorPage* editor = bench->Window().IlEditor();
    QTest::mouseClick(editor->ReadButton(), Qt::LeftButton);
    auto* counter = editor->findChild<QLabel*>(QStringLiteral("lblProgramReadingCounter"));
    QVERIFY(QTest::qWaitFor([&] { return counter->text() != QStringLiteral("Commands: 0"); },
                            kTransferBound));
    QVERIFY(bench->Link().Transfer().Reading());

    QElapsedTimer closing;
    closing.start();
    bench->Window().close();
    bench.reset();
    QVERIFY2(closing.elapsed() < 2000, qPrintable(QString::number(closing.elapsed())));
  }

  void aReadCountsFromZeroCanBeCancelledAndKnowsAnEmptyController() {
    Workbench bench(settings_);
    QVERIFY(bench.ConnectSimulator());
    quarn::ui::IlEditorPage* editor = bench.Window().IlEditor();
    auto* counter = editor->findChild<QLabel*>(QStringLiteral("lblProgramReadingCounter"));
    auto* panel = editor->findChild<QWidget*>(QStringLiteral("pnlProgramReading"));
    // The pages take input again with the download's last message, after the list is filled.
    const auto readEnded = [&] {
      return QTest::qWaitFor(
          [&] {
            return !bench.Link().Transfer().Reading() && editor->ProgramColumn()->isEnabled() &&
                   !panel->isVisible();
          },
          kTransferBound);
    };

    // A controller nothing was ever written to: said at once, as a comment line.
    QTest::mouseClick(editor->ReadButton(), Qt::LeftButton);
    QVERIFY(readEnded());
    QCOMPARE(editor->ProgramLines(),
             (std::vector<std::string>{"//The controller holds no program."}));

    std::vector<std::string> program(kLongProgram, "LD\tX0");
    program.push_back("END");
    std::string error;
    QVERIFY(bench.Controller([&](sim::TController& c) {
      return c.LoadProgram(sim::TProgramSlot::Main, program, error);
    }));
    for (int round = 0; round < 2; ++round) {
      QTest::mouseClick(editor->ReadButton(), Qt::LeftButton);
      // Each read counts from 0, whatever the last one reached.
      QCOMPARE(counter->text(), QStringLiteral("Commands: 0"));
      QVERIFY(QTest::qWaitFor([&] { return counter->text() != QStringLiteral("Commands: 0"); },
                              kTransferBound));
      // The panel stays readable while the pages take no input.
      QVERIFY(panel->isVisible() && panel->isEnabled());
      QVERIFY(!bench.Window().Pages()->tabBar()->isEnabled());
      QVERIFY(!editor->ProgramColumn()->isEnabled());
      QTest::mouseClick(editor->CancelReadingButton(), Qt::LeftButton);
      QVERIFY(readEnded());
      QVERIFY(editor->ProgramColumn()->isEnabled());
      QVERIFY(bench.Window().Pages()->tabBar()->isEnabled());
      // What was read stays, marked as not complete.
      const std::vector<std::string> lines = editor->ProgramLines();
      QVERIFY(lines.size() > 1 && lines.size() < program.size());
      QCOMPARE(lines.back(), std::string("//The program was not read completely."));
      QCOMPARE(lines.front(), std::string("LD\tX0"));
    }
    // The status poll goes on after the cancelled read.
    QVERIFY(
        QTest::qWaitFor([&] { return bench.Window().StatusTimer()->isActive(); }, kConnectBound));
  }

  void anUploadRefusedAtAWrongLineShowsThatLine() {
    Workbench bench(settings_);
    QVERIFY(bench.ConnectSimulator());
    quarn::ui::IlEditorPage* editor = bench.Window().IlEditor();
    editor->SetProgramText(QStringLiteral("LD\tX0\n// note\nMOV\tK1\nEND"));
    bench.Window().Pages()->setCurrentIndex(0);  // the user is on another page
    QTest::mouseClick(editor->UploadButton(), Qt::LeftButton);
    // A warning whose command reads in one piece, the line turned into a comment and selected.
    QCOMPARE(
        bench.warnings,
        QStringList{QStringLiteral("There is a wrong command in the list: \"MOV K1\". Line: 2")});
    QVERIFY(bench.messages.isEmpty());
    QCOMPARE(bench.Window().Pages()->currentWidget(), editor);
    const QTextCursor caret = editor->ProgramColumn()->textCursor();
    QCOMPARE(caret.blockNumber(), 2);
    QCOMPARE(caret.selectedText(), QStringLiteral("// wrong parameters number: -> MOV\tK1"));
    QVERIFY(!bench.Link().UploadRunning());
  }

  // The status poll rests while the open dialog is up, and goes on after a cancel or a load.
  void openingAFilePausesThePoll() {
    Workbench bench(settings_);
    QVERIFY(bench.ConnectSimulator());
    QVERIFY(
        QTest::qWaitFor([&] { return bench.Window().StatusTimer()->isActive(); }, kConnectBound));
    const QString path = dir_.filePath(QStringLiteral("paused.il"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("LD\tX0\nEND\n");
    file.close();
    quarn::ui::IlEditorPage* editor = bench.Window().IlEditor();
    for (const QString& chosen : {QString(), path}) {
      bool pausedWhileChoosing = false;
      editor->SetFileChooser([&](quarn::ui::IlEditorPage::FileDialogKind, const QString&) {
        // The dialog is open for a while: no poll goes out meanwhile.
        QTest::qWait(500);
        pausedWhileChoosing =
            bench.Link().Session().PollingPaused() && !bench.Window().StatusTimer()->isActive();
        return chosen;
      });
      bench.Window().findChild<QAction*>(QStringLiteral("actOpen"))->trigger();
      QVERIFY(pausedWhileChoosing);
      QVERIFY(!bench.Link().Session().PollingPaused());
      QVERIFY(bench.Window().StatusTimer()->isActive());
    }
    QCOMPARE(editor->ProgramLines(), (std::vector<std::string>{"LD\tX0", "END"}));
  }

  void aProtectedProgramIsReportedInCommentLines() {
    Workbench bench(settings_);
    QVERIFY(bench.ConnectSimulator());
    bench.Controller([](sim::TController& c) {
      std::string error;
      c.LoadProgram(sim::TProgramSlot::Main, {"LD\tX0", "END"}, error);
      c.Memory().Protect(sim::TProgramSlot::Main, false);
    });
    quarn::ui::IlEditorPage* editor = bench.Window().IlEditor();
    QTest::mouseClick(editor->ReadButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !bench.Link().Transfer().Reading(); }, kTransferBound));
    QVERIFY(QTest::qWaitFor([&] { return editor->ProgramColumn()->isEnabled(); }, kTransferBound));
    const std::vector<std::string> lines = editor->ProgramLines();
    QCOMPARE(lines.size(), std::size_t{3});
    for (const std::string& line : lines) QVERIFY2(line.starts_with("//"), line.c_str());
    QVERIFY(lines[0].find("Unable to read the program.") != std::string::npos);
    // Nothing of it is taken for an instruction: the upload refuses nothing and sends the head.
    QTest::mouseClick(editor->UploadButton(), Qt::LeftButton);
    QVERIFY(bench.WaitUploadEnded());
    QVERIFY(bench.messages.isEmpty());
  }

  void writeLogOffKeepsTheTransferLogEmpty() {
    const QString quiet = dir_.filePath(QStringLiteral("quiet.txt"));
    QFile file(quiet);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("settings\n<WRITE_LOG>=0\n");
    file.close();
    Workbench bench(quiet);
    QVERIFY(bench.ConnectSimulator());
    QCOMPARE(bench.Left().cbxDeviceModel->currentIndex(), 2);  // the link did talk
    QCOMPARE(bench.Logs().Text(), QString());
  }

  // Nothing moves while the link works: connecting, an upload, its count and a disconnect.
  void controlsStayWhereTheyAre() {
    Workbench bench(settings_);
    QCoreApplication::processEvents();
    quarn::ui::IlEditorPage* editor = bench.Window().IlEditor();
    // Where each stands; a lamp's caption may grow to its right.
    const std::vector<QWidget*> watched = {
        bench.Bottom().btnShowLogList, bench.Bottom().lblPosition, bench.Bottom().accel,
        bench.Bottom().energized,      bench.Left().EditID,        bench.Left().cbxDeviceModel,
        bench.Left().runStop,          bench.Left().errors};
    QWidget* bar = editor->findChild<QWidget*>(QStringLiteral("pbTransfer"));
    const auto places = [&] {
      QCoreApplication::processEvents();
      std::vector<QRect> rects;
      for (QWidget* widget : watched) {
        rects.emplace_back(widget->mapTo(&bench.Window(), QPoint(0, 0)), QSize());
      }
      rects.emplace_back(bar->mapTo(&bench.Window(), QPoint(0, 0)), bar->size());
      return rects;
    };
    const std::vector<QRect> before = places();
    QVERIFY(ConnectAndPoll(bench));
    QCOMPARE(places(), before);
    std::vector<std::string> program(400, "LD\tX0");
    program.push_back("END");
    editor->SetProgramLines(program);
    QTest::mouseClick(editor->UploadButton(), Qt::LeftButton);
    QVERIFY(bench.WaitUploadEnded());
    QCOMPARE(places(), before);
    QTest::mouseClick(bench.Left().btnConnectComPort, Qt::LeftButton);
    QCOMPARE(places(), before);
  }

  void nothingOfTheLastControllerShowsWithoutAConnection() {
    Workbench bench(settings_);
    QCOMPARE(bench.Left().btnConnectComPort->text(), QStringLiteral("Connect "));
    QVERIFY(!bench.Left().btnClearErrors->isEnabled());
    QCOMPARE(bench.Left().errors->Caption(), QStringLiteral("Unknown"));

    // A plain disconnect.
    QVERIFY(ConnectAndPoll(bench));
    QVERIFY(bench.Left().btnClearErrors->isEnabled());
    QCOMPARE(bench.Bottom().lblResult->text(), Text(quarn::link::texts::kResultSuccessful));
    QTest::mouseClick(bench.Left().btnConnectComPort, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    ExpectNothingKnown(bench);
    QCOMPARE(bench.Bottom().lblResult->text(), QString());
    // Nothing comes back a while later either: no timer of the old connection runs on.
    QTest::qWait(300);
    ExpectNothingKnown(bench);

    // A controller that never answers (a pseudo-terminal nobody serves), after a good one.
    quarn::link::TPseudoTerminal silent;
    QVERIFY(silent.Open());
    QVERIFY(ConnectAndPoll(bench));
    QTest::mouseClick(bench.Left().btnConnectComPort, Qt::LeftButton);
    bench.ConnectTyped(QString::fromStdString(silent.SlavePath()));
    QVERIFY(QTest::qWaitFor([&] { return !bench.Link().Session().Connected(); }, kConnectBound));
    QCoreApplication::sendPostedEvents();
    ExpectNothingKnown(bench);
    QCOMPARE(bench.Bottom().lblResult->text(), Text(quarn::link::texts::kResultFailed));
    QCOMPARE(bench.messages, QStringList{Text(quarn::link::texts::kWrongConnection) +
                                         Text(quarn::link::texts::kCommunicationFailed)});
  }

  // While connected to the simulator the input lamps are its switches and its RUN/STOP switch
  // is offered; the simulator lives on between connections and its memory between runs.
  void simulatorInputsAndSwitchRunTheProgram() {
    std::vector<std::string> stored;
    {
      Workbench bench(settings_);
      QVERIFY(bench.ConnectSimulator());
      const auto& left = bench.Left();
      QVERIFY(left.btnSimulatorRunStop->isVisible());
      QCOMPARE(left.btnSimulatorRunStop->text(), QStringLiteral("Switch: STOP"));
      QVERIFY(left.inputs[0]->Clickable());
      quarn::ui::IlEditorPage* editor = bench.Window().IlEditor();
      editor->SetProgramText(QStringLiteral("LD\tX0\nOUT\tY0\nLDI\tX3\nOUT\tY3\nEND"));
      QTest::mouseClick(editor->UploadButton(), Qt::LeftButton);
      QVERIFY(bench.WaitUploadEnded());
      QCOMPARE(bench.Bottom().lblResult->text(), Text(quarn::link::texts::kResultSuccessful));

      QTest::mouseClick(left.btnSimulatorRunStop, Qt::LeftButton);
      QCOMPARE(left.btnSimulatorRunStop->text(), QStringLiteral("Switch: RUN"));
      QVERIFY(QTest::qWaitFor(
          [&] {
            return left.runStop->Caption() == QStringLiteral("RUN mode") &&
                   left.outputs[3]->Color() == lamp_colors::kYellow;
          },
          kConnectBound));
      QTest::mouseClick(left.inputs[0], Qt::LeftButton);
      QCOMPARE(left.inputs[0]->Color(), lamp_colors::kYellow);
      left.inputs[3]->setFocus();
      QTest::keyClick(left.inputs[3], Qt::Key_Space);
      QVERIFY(QTest::qWaitFor(
          [&] {
            return left.outputs[0]->Color() == lamp_colors::kYellow &&
                   left.outputs[3]->Color() == lamp_colors::kWhite;
          },
          kConnectBound));

      // Disconnect and connect again: the same controller, running the same program.
      QTest::mouseClick(left.btnConnectComPort, Qt::LeftButton);
      QVERIFY(!left.btnSimulatorRunStop->isVisible());
      QVERIFY(!left.inputs[0]->Clickable());
      QVERIFY(bench.ConnectSimulator());
      QCOMPARE(left.btnSimulatorRunStop->text(), QStringLiteral("Switch: RUN"));
      QVERIFY(bench.Controller([](sim::TController& c) { return c.Running(); }));
      stored = bench.Controller(
          [](sim::TController& c) { return c.ProgramListing(sim::TProgramSlot::Main); });
      QCOMPARE(stored.size(), std::size_t{5});
      bench.Window().close();
    }
    // The next run of the workbench finds the program in its data folder.
    QVERIFY(QFile::exists(data_->filePath(QStringLiteral("quarn-workbench/simulator-memory.txt"))));
    Workbench next(settings_);
    QVERIFY(next.ConnectSimulator());
    QCOMPARE(next.Controller(
                 [](sim::TController& c) { return c.ProgramListing(sim::TProgramSlot::Main); }),
             stored);
  }

  void aPortThatDoesNotOpenSaysWhy() {
    Workbench bench(settings_);
    QComboBox* ports = bench.Left().cbxComPort;
    const QString missing = dir_.filePath(QStringLiteral("ttyNONE"));
    ports->setEditText(missing);  // typed by the user
    QTest::mouseClick(bench.Left().btnConnectComPort, Qt::LeftButton);
    QCOMPARE(ports->currentText(), missing);  // it became an item of the list
    QCOMPARE(bench.Bottom().communication->Caption(), QStringLiteral("Not connected"));
    QCOMPARE(bench.Left().btnConnectComPort->text(), QStringLiteral("Connect"));
    QCOMPARE(bench.messages.size(), 1);
    QVERIFY(bench.messages[0].startsWith(QStringLiteral("Cannot open port ") + missing));
    QCOMPARE(bench.Bottom().lblResult->text(), bench.messages[0]);
  }
};

QTEST_MAIN(WorkbenchLinkTest)
#include "workbench_link_test.moc"
