// The main window, the transfer-log window and the "Program Settings" dialog, on the offscreen
// platform.
#include "ui/shell/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ladder/ladder_file.h"
#include "program_model/catalogue.h"
#include "shell/shell_texts.h"
#include "ui/il/il_editor_page.h"
#include "ui/ladder/ladder_page.h"
#include "ui/ladder/ldm_grid.h"
#include "ui/link/comm_parameters_dialog.h"
#include "ui/link/link_binding.h"
#include "ui/shell/log_window.h"
#include "ui/shell/program_settings_dialog.h"

using quarn::ui::IlEditorPage;
using quarn::ui::LadderPage;
using quarn::ui::TFormLogs;
using quarn::ui::TFormMain;
using quarn::ui::TFormProgramSettings;

namespace {

// A log clock that always reports the same six time fields, so the file name a TFormLogs gives a
// saved log is known in advance; logSavesItselfWhenFull looks for exactly the name built from
// them.
class FixedClock final : public quarn::shell::LogClock {
 public:
  quarn::shell::LogTimestamp Now() const override { return {2025, 12, 9, 14, 3, 27}; }
};

// Creates or truncates the file and writes the bytes. QVERIFY in a void helper returns only from
// this helper on failure, so the calling test still runs on and fails later. The QFile destructor
// closes and flushes the file before the caller reads it back.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A machine with two ports. Scan also runs on the background scan's thread; the list is fixed.
class TwoPorts final : public quarn::link::TPortScanner {
 public:
  // Returns the same two paths on every call, in this order; portsAreListedAtStartAndWhenPublished
  // relies on the first one landing right after the simulator entry.
  std::vector<std::string> Scan() override { return {"/dev/ttyUSB0", "/dev/ttyS0"}; }
};

// Converts with the view's explicit length rather than relying on a terminating null, so the text
// constants of the shell can be compared with widget texts.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Qt Test runs each private slot as one test, in declaration order, after initTestCase. Every test
// writes into the same temporary folder, so files from earlier slots, such as conveyor.il, are
// still there for later ones.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Removed together with everything in it when the test object is destroyed; every window, log
  // and settings file of the tests lives here.
  QTemporaryDir dir_;

  // Always writes to the same file name, so each call replaces the previous content; the returned
  // path is what a TFormMain reads its settings from when it is built.
  QString SettingsFile(const QByteArray& content) {
    const QString path = dir_.filePath(QStringLiteral("quarn-program-modbus.txt"));
    WriteFile(path, content);
    return path;
  }

 private slots:
  // Runs once before the first test. The environment variable must be set before any TFormMain is
  // built, because the windows read and write the recent-files list from that folder.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // The recent-files list goes to a folder of the test, not to the user's configuration.
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
  }

  // The settings path handed to every window here does not exist, so the window starts from its
  // defaults. The file chooser counts its calls so the test can show that Save on a file-backed
  // list never opens a dialog.
  void titleFollowsTheFileAndItsEdits() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    window.show();
    IlEditorPage* il = window.IlEditor();
    int chosen = 0;
    // An empty answer acts as a cancelled dialog, as saveAsProposesTheDocumentsFile shows.
    il->SetFileChooser([&chosen](IlEditorPage::FileDialogKind, const QString&) {
      ++chosen;
      return QString();
    });
    const QString base = QStringLiteral("Quarn-Program-Modbus, ver. 3.0.5  -  Brevik");
    const QString path = dir_.filePath(QStringLiteral("blink.il"));
    WriteFile(path, "LD\tX0\nOUT\tY0\n");
    QVERIFY(il->LoadProgramFile(path));
    QCOMPARE(window.windowTitle(), QStringLiteral("blink.il - ") + base);

    QTest::keyClicks(il->ProgramColumn(), "// note ");
    QCOMPARE(window.windowTitle(), QStringLiteral("*blink.il - ") + base);
    // The mark clears again once undo brings the text back to the file's content, so the modified
    // state tracks the text against what was saved, not merely whether any edit happened.
    il->ProgramColumn()->undo();  // back to the text of the file
    QCOMPARE(window.windowTitle(), QStringLiteral("blink.il - ") + base);

    QTest::keyClicks(il->ProgramColumn(), "// note ");
    // The title follows the page in front: the ladder page has no file loaded here, so only the
    // base is shown, and switching back restores the list's marked title.
    window.Pages()->setCurrentWidget(window.Ladder());  // the ladder page shows its own document
    QCOMPARE(window.windowTitle(), base);
    window.Pages()->setCurrentWidget(il);
    QCOMPARE(window.windowTitle(), QStringLiteral("*blink.il - ") + base);
    // Save writes the file it came from, asking for no name.
    QAction* save = window.findChild<QAction*>(QStringLiteral("actSave"));
    // actSave belongs to the IL list; the ladder page saves through actFileSave in
    // ladderDiagramIsADocumentOfTheWindow.
    save->trigger();
    QCOMPARE(chosen, 0);
    QCOMPARE(window.windowTitle(), QStringLiteral("blink.il - ") + base);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The expected bytes record both where the second typing landed and that the trailing newline
    // of the file survives the save.
    QCOMPARE(file.readAll(), QByteArray("LD\tX0\nOUT\tY0// note \n"));
  }

  // Only Save dialogs are recorded, each with the start path the page proposes; the answer starts
  // empty, which cancels the first Save.
  void saveAsProposesTheDocumentsFile() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    IlEditorPage* il = window.IlEditor();
    QStringList proposed;
    QString answer;
    il->SetFileChooser([&](IlEditorPage::FileDialogKind kind, const QString& start) {
      if (kind == IlEditorPage::FileDialogKind::Save) proposed << start;
      return answer;
    });
    QTest::keyClicks(il->ProgramColumn(), "LD X0");
    // Without a file: "untitled.txt"; cancelled, nothing is written and the edits stay marked.
    QVERIFY(!il->Save());
    QCOMPARE(QFileInfo(proposed.last()).fileName(), QStringLiteral("untitled.txt"));
    QVERIFY(il->Document().Modified());

    answer = dir_.filePath(QStringLiteral("conveyor.il"));
    QVERIFY(il->Save());
    QVERIFY(QFile::exists(answer));
    QCOMPARE(il->Document().Path(), answer.toStdString());
    // Once the list has a file, Save As starts from that full path instead of the untitled name.
    window.findChild<QAction*>(QStringLiteral("actSaveAs"))->trigger();
    QCOMPARE(proposed.last(), answer);  // its folder, name and extension
  }

  // The asker starts out answering Cancel and records every question it is given, so the test can
  // count how many actions asked.
  void unsavedEditsAreAskedAboutBeforeTheyGo() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    window.show();
    IlEditorPage* il = window.IlEditor();
    QStringList questions;
    quarn::shell::DiscardAnswer answer = quarn::shell::DiscardAnswer::Cancel;
    il->SetDiscardAsker([&](const QString& question) {
      questions << question;
      return answer;
    });
    // The Clear button's own confirmation always answers Yes, so only the discard question decides
    // whether the list goes.
    il->SetClearAsker([] { return quarn::program_model::ClearAnswer::Yes; });
    const QString other = dir_.filePath(QStringLiteral("other.il"));
    WriteFile(other, "END\n");
    il->SetProgramText(QStringLiteral("LD\tX0"));
    QTest::keyClicks(il->ProgramColumn(), "// typed ");
    QVERIFY(il->Document().Modified());

    // Cancel keeps the edits: the window stays, Clear and Open leave the list.
    window.close();
    QVERIFY(window.isVisible());
    QVERIFY(!window.ApplicationClosing());
    // Close, Clear and Open each ask once, which gives the three questions; the typed text sits in
    // front of the loaded line because typing starts at the start of the text.
    QTest::mouseClick(il->findChild<QPushButton*>(QStringLiteral("btnClearILP")), Qt::LeftButton);
    QVERIFY(!il->LoadProgramFile(other));
    QCOMPARE(il->ProgramLines(), (std::vector<std::string>{"// typed LD\tX0"}));
    QCOMPARE(questions.size(), 3);
    QCOMPARE(questions[0],
             QStringLiteral("The IL list \"Untitled\" has changes that are not saved. Save them?"));

    // Discard lets Open replace the list; an unchanged list is not asked about.
    answer = quarn::shell::DiscardAnswer::Discard;
    // The fourth question is answered Discard, so Open now replaces the list with the one-line
    // file.
    QVERIFY(il->LoadProgramFile(other));
    QCOMPARE(il->ProgramLines(), (std::vector<std::string>{"END"}));
    QCOMPARE(questions.size(), 4);
    // The freshly loaded list has no edits, so closing asks nothing (the count stays at four) and
    // the window accepts the close.
    window.close();
    QCOMPARE(questions.size(), 4);
    QVERIFY(window.ApplicationClosing());
  }

  // The ladder diagram is a document of the window like the list: its title, the question
  // before Open and quitting lose its edits (Cancel keeps them, Discard and Save let them go),
  // Save into its file.
  void ladderDiagramIsADocumentOfTheWindow() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    window.show();
    LadderPage* ladder = window.Ladder();
    QStringList questions;
    quarn::shell::DiscardAnswer answer = quarn::shell::DiscardAnswer::Cancel;
    ladder->SetDiscardAsker([&](const QString& question) {
      questions << question;
      return answer;
    });
    QStringList proposed;
    ladder->SetFileChooser([&proposed](LadderPage::FileDialogKind, const QString& start) {
      proposed << start;
      return QString();
    });
    const QString base = QStringLiteral("Quarn-Program-Modbus, ver. 3.0.5  -  Brevik");
    const QString conveyor = dir_.filePath(QStringLiteral("conveyor.ld"));
    const QString other = dir_.filePath(QStringLiteral("other.LD"));
    // A one-row diagram with an LD contact at row 0, column 3, saved twice. The second copy has an
    // upper-case extension, and the title check later shows that OpenProgramFile still opens it on
    // the ladder page.
    quarn::ladder::LadderGrid rung;
    rung.SetKinds(0, 3, "CommonBus;LD;");
    rung.SetText(0, 3, "X5");
    QVERIFY(quarn::ladder::SaveLadder(rung, conveyor.toStdString()));
    QVERIFY(quarn::ladder::SaveLadder(rung, other.toStdString()));

    QVERIFY(window.OpenProgramFile(conveyor));
    QCOMPARE(window.windowTitle(), QStringLiteral("conveyor.ld - ") + base);
    // Appending a row marks the diagram as modified, and undoing it clears the mark, just as undo
    // does for the list.
    ladder->Execute(quarn::ladder::LadderCommand::AppendRow);
    QCOMPARE(window.windowTitle(), QStringLiteral("*conveyor.ld - ") + base);
    QVERIFY(ladder->Undo());  // back to the file's diagram
    QCOMPARE(window.windowTitle(), QStringLiteral("conveyor.ld - ") + base);
    // Redo brings the edit back, so the diagram is modified again for the questions that follow;
    // rows records the size that Cancel must keep.
    QVERIFY(ladder->Redo());
    const int rows = ladder->Grid().RowCount();

    // Cancel keeps the edits: Open leaves the diagram, the window stays.
    QVERIFY(!window.OpenProgramFile(other));
    // The IL page is put in front before closing, so the second question shows the window bringing
    // the asking ladder page forward.
    window.Pages()->setCurrentWidget(window.IlEditor());
    window.close();
    QVERIFY(window.isVisible());
    QCOMPARE(window.Pages()->currentWidget(), ladder);  // the page asked about comes to the front
    QCOMPARE(ladder->Grid().RowCount(), rows);
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[0], QStringLiteral("The ladder diagram \"conveyor.ld\" has changes that "
                                          "are not saved. Save them?"));

    // Save writes the file it came from, asking for no name; Save As proposes it.
    window.findChild<QAction*>(QStringLiteral("actFileSave"))->trigger();
    QVERIFY(proposed.isEmpty());
    QCOMPARE(window.windowTitle(), QStringLiteral("conveyor.ld - ") + base);
    QFile saved(conveyor);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved bytes equal LadderFileText of the grid, so Save writes exactly that text form.
    QCOMPARE(saved.readAll().toStdString(), quarn::ladder::LadderFileText(ladder->Grid()));
    // Save As starts from the current file; the chooser returns empty, so this cancels without
    // changes.
    window.findChild<QAction*>(QStringLiteral("actFileSaveAs"))->trigger();
    QCOMPARE(proposed, QStringList{conveyor});

    // Discard lets Open replace the diagram; Save on quitting writes it and the window goes.
    ladder->Execute(quarn::ladder::LadderCommand::AppendRow);
    answer = quarn::shell::DiscardAnswer::Discard;
    QVERIFY(window.OpenProgramFile(other));
    QCOMPARE(window.windowTitle(), QStringLiteral("other.LD - ") + base);
    // The fourth question is answered Save on close: the window goes, and reading the file back
    // gives the grid with its appended row.
    ladder->Execute(quarn::ladder::LadderCommand::AppendRow);
    answer = quarn::shell::DiscardAnswer::Save;
    window.close();
    QCOMPARE(questions.size(), 4);
    QVERIFY(window.ApplicationClosing());
    quarn::ladder::LadderGrid reread;
    QVERIFY(quarn::ladder::ReadLadder(reread, other.toStdString()).Accepted);
    QCOMPARE(reread.RowCount(), ladder->Grid().RowCount());
  }

  // A fresh configuration folder makes the list start empty here, whatever earlier tests recorded.
  void recentFilesAreListedAndKeptBetweenRuns() {
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("recent-config")).toUtf8());
    const QString first = dir_.filePath(QStringLiteral("first.il"));
    const QString second = dir_.filePath(QStringLiteral("second.il"));
    WriteFile(first, "LD\tX0\n");
    WriteFile(second, "LD\tX1\n");
    {
      // This window is destroyed at the end of the block; the second window can only show these
      // files if the list was stored on disk in between.
      TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
      IlEditorPage* il = window.IlEditor();
      il->SetClearAsker([] { return quarn::program_model::ClearAnswer::Yes; });
      QVERIFY(il->LoadProgramFile(first));
      QVERIFY(il->LoadProgramFile(second));
    }
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    window.IlEditor()->SetClearAsker([] { return quarn::program_model::ClearAnswer::Yes; });
    auto* recent = window.findChild<QMenu*>(QStringLiteral("menuOpenRecent"));
    QVERIFY(recent->isEnabled());
    QStringList files;
    // Only actions that carry a path are file entries; others in the menu have no data.
    for (QAction* action : recent->actions()) {
      if (!action->data().toString().isEmpty()) files << action->data().toString();
    }
    // The most recently opened file comes first.
    QCOMPARE(files, (QStringList{second, first}));

    // Entry 1 is first.il. Opening it loads that file and moves it to the front of the list.
    recent->actions().at(1)->trigger();
    QCOMPARE(window.IlEditor()->ProgramLines(), (std::vector<std::string>{"LD\tX0"}));
    QCOMPARE(window.RecentFiles().Paths().front(), first.toStdString());

    // A file that is gone leaves the list.
    QStringList messages;
    window.IlEditor()->SetMessageShower(
        [&messages](const QString&, const QString& text) { messages << text; });
    // With the file removed, opening it from the list shows one message and drops that entry,
    // leaving only first.il.
    QFile::remove(second);
    window.OpenRecentFile(second);
    QCOMPARE(window.RecentFiles().Paths(), std::vector<std::string>{first.toStdString()});
    QCOMPARE(messages.size(), 1);
  }

  // The defaults that apply when no settings file exists: a 200 ms status poll, a 1200 ms state
  // reset and log saving on.
  void startsWithTitleIconPagesAndDefaults() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    QCOMPARE(window.windowTitle(), QStringLiteral("Quarn-Program-Modbus, ver. 3.0.5  -  Brevik"));
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(window.StatusTimer()->interval(), 200);
    QCOMPARE(window.StateResetTimer()->interval(), 1200);
    QVERIFY(window.CommonDatas().SaveLog);

    QTabWidget* pages = window.Pages();
    QCOMPARE(pages->tabText(0), QStringLiteral("Ladder Diagram Mode"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Instructions List Mode"));
    // The first model is selected at start; its direct-control page shows, the other stays.
    QCOMPARE(pages->tabText(2), QStringLiteral("KLEM-A ver.2 Direct Control"));
    // Of the two direct-control tabs, only the one for the model selected at start is visible.
    QVERIFY(pages->isTabVisible(2));
    QVERIFY(!pages->isTabVisible(3));
  }

  void portsAreListedAtStartAndWhenPublished() {
    // The injected scanner replaces the machine's real port list, so the combo's content is fixed.
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString(),
                     std::make_unique<TwoPorts>());
    auto* ports = window.findChild<QComboBox*>(QStringLiteral("cbxComPort"));
    // The simulator comes first; a real port, when there is one, is the one selected.
    QCOMPARE(ports->count(), 3);
    QCOMPARE(ports->itemText(0), QStringLiteral("Simulator"));
    QCOMPARE(ports->itemText(1), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(ports->currentIndex(), 1);

    // A published list replaces the scanned one: three ports plus the simulator make four, and the
    // last published port is last in the combo, so the published order is kept.
    window.Link()->ApplyPublishedPorts({"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1"});
    QCOMPARE(ports->count(), 4);
    QCOMPARE(ports->itemText(3), QStringLiteral("/dev/ttyUSB1"));
    // An empty list leaves only the simulator, which then becomes the selection.
    window.Link()->ApplyPublishedPorts({});
    QCOMPARE(ports->count(), 1);
    QCOMPARE(ports->currentText(), QStringLiteral("Simulator"));
    QCOMPARE(ports->placeholderText(), QStringLiteral("COM port..."));
  }

  void choosingAModelAdaptsTheWindow() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    window.show();
    auto* models = window.findChild<QComboBox*>(QStringLiteral("cbxDeviceModel"));
    // Entry 0 is the default controller, which is the model chosen at start, as
    // startsWithTitleIconPagesAndDefaults shows.
    QCOMPARE(models->count(), 4);
    QCOMPARE(models->itemText(0), QStringLiteral("Default controller"));
    auto* supply = window.findChild<QWidget*>(QStringLiteral("shpSupplyVoltage"));
    auto* internal = window.findChild<QWidget*>(QStringLiteral("shpInternalVoltage"));
    struct Case {
      int index;
      const char* caption;
      bool supply;
      bool internal;
    };
    // Each case gives the caption tab 2 must show and whether the supply and internal voltage
    // widgets must be visible. The order ends at model 0, so the widgets are checked being hidden
    // again as well as shown.
    const Case cases[] = {{2, "KLEM-B Direct Control", true, true},
                          {1, "KLEM-A ver.3 Direct Control", true, false},
                          {0, "KLEM-A ver.2 Direct Control", false, false}};
    for (const Case& c : cases) {
      // setCurrentIndex on its own does not emit activated, which Qt sends only for a user's
      // choice, so the test emits it to reach the window's handler.
      models->setCurrentIndex(c.index);
      emit models->activated(c.index);
      QCOMPARE(window.Pages()->tabText(2), QString::fromLatin1(c.caption));
      QVERIFY(window.Pages()->isTabVisible(2));
      QCOMPARE(supply->isVisible(), c.supply);
      QCOMPARE(internal->isVisible(), c.internal);
    }
  }

  void settingsFileSetsTheTimers() {
    struct Case {
      QByteArray file;
      int interval;
    };
    // The first line of the file is skipped, so a setting there is ignored. A value below the
    // accepted range falls back to the 200 ms default, while 5000 is accepted as the upper bound.
    const Case cases[] = {
        {"<STATE_REQ>=500\n", 200},  // the first line is never a setting
        {"settings\n<STATE_REQ>=500\n", 500},
        {"settings\n<STATE_REQ>=50\n", 200},     // below the range
        {"settings\n<STATE_REQ>=5000\n", 5000},  // bounds included
    };
    for (const Case& c : cases) {
      // Each case gets a new window, because the file is read only when the window is built.
      TFormMain window(SettingsFile(c.file).toStdString());
      QCOMPARE(window.StatusTimer()->interval(), c.interval);
    }
  }

  void hiddenServiceControlsSetPollIntervalAndLanguage() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    window.show();
    // The buttons are named after their interval in ms. click() works while they are hidden, and
    // each click sets the status timer to that interval.
    for (const int interval : {10000, 1000, 200}) {
      auto* button =
          window.findChild<QPushButton*>(QStringLiteral("btnPollInterval%1").arg(interval));
      QVERIFY(button != nullptr);
      QVERIFY(!button->isVisible());
      button->click();
      QCOMPARE(window.StatusTimer()->interval(), interval);
    }
    auto* languages = window.findChild<QComboBox*>(QStringLiteral("cbxLanguage"));
    QVERIFY(!languages->isVisible());
    QCOMPARE(languages->count(), 3);
    QCOMPARE(languages->itemText(1), QStringLiteral("Russian"));
    // Entry 2 stores the language code "ES" in the shared settings.
    emit languages->activated(2);
    QCOMPARE(window.CommonDatas().Language, std::string("ES"));
  }

  void logWindowShowsAndHides() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    // The log window shares the main window's settings. AttachLogWindow lets the button,
    // ShowLogList and closing the main window act on it.
    TFormLogs logs(window.CommonDatas(), dir_.path().toStdString(), std::make_unique<FixedClock>());
    window.AttachLogWindow(&logs);
    window.show();
    QCOMPARE(logs.windowTitle(), QStringLiteral("Data transition logs"));
    QVERIFY(!logs.isVisible());

    // A size larger than any screen, so the check below shows that showing the window brings its
    // frame inside the available screen area. The message prints the position and size if it does
    // not.
    logs.resize(4000, 3000);  // larger than any screen
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnShowLogList")),
                      Qt::LeftButton);
    QVERIFY(logs.isVisible());
    // It opens inside the screen.
    const QRect screen = window.screen()->availableGeometry();
    QVERIFY2(screen.contains(logs.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                   .arg(logs.x())
                                                                   .arg(logs.y())
                                                                   .arg(logs.width())
                                                                   .arg(logs.height())));
    // The trailing CR LF of the frame is dropped and the direction prefix is added, as the
    // expected text shows.
    logs.AddLogMessage(quarn::shell::LogSend, ":010300000001FB\r\n");
    logs.close();
    QVERIFY(!logs.isVisible());
    QCOMPARE(logs.Text(), QStringLiteral(" Send: :010300000001FB"));  // kept while hidden

    window.ShowLogList();
    QVERIFY(logs.isVisible());
    // The window must be active before Escape is sent, or the key would not reach it; Escape hides
    // it without destroying it.
    QVERIFY(QTest::qWaitForWindowActive(&logs));
    QTest::keyClick(&logs, Qt::Key_Escape);
    QVERIFY(!logs.isVisible());
    window.ShowLogList();
    // Closing the main window hides the log window and stops the status timer.
    window.close();  // the log window goes with the main window
    QVERIFY(!logs.isVisible());
    QVERIFY(window.ApplicationClosing());
    QVERIFY(!window.StatusTimer()->isActive());
  }

  void logSavesItselfWhenFull() {
    // With LogPath set, the folder passed to the constructor is not used: the file lands in
    // LogPath's "logs" subfolder.
    quarn::shell::TCommonDatas datas;
    datas.LinesToLog = 100;
    datas.LogPath = dir_.filePath(QStringLiteral("full")).toStdString();
    TFormLogs logs(datas, "/unused", std::make_unique<FixedClock>());
    for (int line = 0; line < 102; ++line) {
      logs.AddLogMessage(quarn::shell::LogRecv, "line " + std::to_string(line));
    }
    // The name is built from the fixed clock's six fields, day-month-year then hour-minute-second.
    const QString saved = dir_.filePath(QStringLiteral("full/logs/09-12-2025 14-03-27.txt"));
    QVERIFY(QFile::exists(saved));
    QCOMPARE(logs.findChild<QLabel*>(QStringLiteral("lblLogFolder"))->text(),
             QStringLiteral("Log files go to: ") + dir_.filePath(QStringLiteral("full/logs")));
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count('\n'), 101);
    const QStringList shown = logs.Text().split(QLatin1Char('\n'));
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0], Text(quarn::shell::texts::kLogSaved) + saved);
    QCOMPARE(shown[1], QStringLiteral(" Recv: line 101"));

    // Clear empties the view completely, the notice included.
    QTest::mouseClick(logs.findChild<QPushButton*>(QStringLiteral("btnClear")), Qt::LeftButton);
    QCOMPARE(logs.Text(), QString());
  }

  void logFolderErrorShowsTheRedPanel() {
    // A regular file sits where the log folder should be, so the "logs" folder cannot be created
    // under it and saving fails.
    const QString blocker = dir_.filePath(QStringLiteral("blocker"));
    WriteFile(blocker, "a file where the folder should be");
    quarn::shell::TCommonDatas datas;
    datas.LogPath = blocker.toStdString();
    TFormLogs logs(datas, "/unused", std::make_unique<FixedClock>());
    logs.show();
    QVERIFY(!logs.ErrorPanelVisible());
    logs.AddLogMessage(quarn::shell::LogError, "No answer");
    QTest::mouseClick(logs.findChild<QPushButton*>(QStringLiteral("btnSaveToFile")),
                      Qt::LeftButton);
    QVERIFY(logs.ErrorPanelVisible());
    auto* panel = logs.findChild<QLabel*>(QStringLiteral("pnlError"));
    // The red panel names the folder it failed on, the "logs" folder under LogPath, and the logged
    // line is still in the view.
    QCOMPARE(panel->text(), Text(quarn::shell::texts::kLogFolderError) + blocker + "/logs");
    QCOMPARE(logs.Text(), QStringLiteral("Error: No answer"));  // the log is kept
  }

  // The dialog gets the shared settings, the current poll interval, the settings file path shown
  // in its note and a callback. The callback receives the interval each time settings are stored.
  void programSettingsShowWhatIsInForce() {
    quarn::shell::TCommonDatas datas;
    datas.CompileLog = true;
    datas.MaxFragmentBlocks = 5000;
    std::vector<int> intervals;
    const auto record = [&intervals](int interval) { intervals.push_back(interval); };
    const std::string settings = "/home/ann/quarn-program-modbus.txt";
    {
      TFormProgramSettings dialog(datas, 1000, settings, record);
      dialog.show();
      auto* blocks = dialog.findChild<QSpinBox*>(QStringLiteral("udMaxBlocks"));
      QCOMPARE(blocks->value(), 5000);
      QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("chbxCompileLog"))->isChecked());
      // 1000 ms is neither choice: none is checked, and Apply keeps it.
      QVERIFY(!dialog.findChild<QRadioButton*>(QStringLiteral("rb200ms"))->isChecked());
      QVERIFY(!dialog.findChild<QRadioButton*>(QStringLiteral("rb10sec"))->isChecked());
      QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lblTimeoutsNote"))
                  ->text()
                  .endsWith(QString::fromStdString(settings)));
      auto* apply = dialog.findChild<QPushButton*>(QStringLiteral("btnApply"));
      QTest::mouseClick(apply, Qt::LeftButton);
      QCOMPARE(static_cast<int>(datas.MaxFragmentBlocks), 5000);
      QVERIFY(datas.CompileLog);
      QVERIFY(dialog.isVisible());

      // 20000 is over the up-down's maximum, and QSpinBox clamps it to 10000. The "10 s" radio
      // button stores 5000 ms, the second recorded interval.
      blocks->setValue(20000);  // clamped by the up-down
      dialog.findChild<QRadioButton*>(QStringLiteral("rb10sec"))->setChecked(true);
      QTest::mouseClick(apply, Qt::LeftButton);
      QCOMPARE(static_cast<int>(datas.MaxFragmentBlocks), 10000);
      QCOMPARE(intervals, (std::vector<int>{1000, 5000}));
      QVERIFY(dialog.isVisible());

      // Cancel closes without storing; OK stores and closes.
      blocks->setValue(300);
      QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")),
                        Qt::LeftButton);
      QVERIFY(!dialog.isVisible());
      QCOMPARE(static_cast<int>(datas.MaxFragmentBlocks), 10000);
    }
    // Built with 5000 ms, the dialog checks the matching radio button. OK stores 300 and closes,
    // and Escape closes the reopened dialog like any QDialog.
    TFormProgramSettings dialog(datas, 5000, settings, record);
    dialog.show();
    QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("rb10sec"))->isChecked());
    dialog.findChild<QSpinBox*>(QStringLiteral("udMaxBlocks"))->setValue(300);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(static_cast<int>(datas.MaxFragmentBlocks), 300);
    // Escape closes it as well.
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
  }

  void communicationParametersDialogKeepsItsShape() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    window.show();
    auto* dialog = window.Link()->OpenCommParameters();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The minimum width is kept wider than the title text, so the title is not cut off.
    QVERIFY(dialog->minimumWidth() >
            dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()));
    QStringList captions;
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) captions << group->title();
    QCOMPARE(captions,
             (QStringList{QStringLiteral("Protocol"), QStringLiteral("Parity / Stop bits")}));
    // Switching protocol shows or hides the "none" parity option, but the size hint never changes,
    // so the dialog does not jump in size.
    const QSize before = dialog->sizeHint();
    auto* rtu = dialog->findChild<QRadioButton*>(QStringLiteral("rbRtu"));
    auto* none = dialog->findChild<QRadioButton*>(QStringLiteral("rbNone"));
    rtu->setChecked(true);
    QVERIFY(none->isVisible());
    QCOMPARE(dialog->sizeHint(), before);
    dialog->findChild<QRadioButton*>(QStringLiteral("rbAscii"))->setChecked(true);
    QVERIFY(!none->isVisible());
    QCOMPARE(dialog->sizeHint(), before);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    // The dialog is not gone at once after Close, so the test lets the event loop run for up to
    // one second until no QDialog child is left.
    QVERIFY(QTest::qWaitFor([&] { return window.findChild<QDialog*>() == nullptr; }, 1000));
  }

  void messageBoxesHaveAShortTitle() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    window.show();
    QString title;
    // The zero timer fires inside the modal box's own event loop. It reads the box's title and
    // closes it so the call below can return; if no modal box is up, the title stays empty and the
    // comparison fails.
    QTimer::singleShot(0, &window, [&title] {
      QWidget* box = QApplication::activeModalWidget();
      if (box == nullptr) return;
      title = box->windowTitle();
      box->close();
    });
    window.Link()->ClearErrorsClicked();  // "No connection", a message of the link
    QCOMPARE(title, QStringLiteral("Quarn workbench"));
    // A click on the user-program error code before any controller answered.
    QTimer::singleShot(0, &window, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    window.Link()->UserProgramCodeClicked();
  }

  void menusCarryTheShortcuts() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    QMap<QString, QString> shortcuts;  // shortcut -> menu caption
    // findChildren searches recursively, so submenus count too. Captions lose their '&' mnemonic
    // marks, and a later action with the same shortcut overwrites the earlier entry.
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
      for (QAction* action : menu->actions()) {
        if (!action->shortcut().isEmpty()) {
          shortcuts[action->shortcut().toString()] = action->text().remove(QLatin1Char('&'));
        }
      }
    }
    const std::pair<const char*, const char*> wanted[] = {
        {"Ctrl+O", "Open..."},         {"Ctrl+S", "Save"},       {"Ctrl+Shift+S", "Save As..."},
        {"Ctrl+P", "Print..."},        {"Ctrl+Q", "Quit"},       {"Ctrl+Shift+C", "Connect"},
        {"Ctrl+Shift+U", "Upload"},    {"Ctrl+Shift+R", "Read"}, {"Ctrl+Shift+W", "Clean Up"},
        {"Ctrl+Shift+E", "Enumerate"}, {"Ctrl+Tab", "Next Page"}};
    for (const auto& [keys, caption] : wanted) {
      QCOMPARE(shortcuts.value(QString::fromLatin1(keys)), QString::fromLatin1(caption));
    }
    // A key both the window and a page take would do nothing at all while that page has the
    // focus: Qt leaves an ambiguous key unserved.
    for (QAction* key : window.Ladder()->actions()) {
      for (const QKeySequence& sequence : key->shortcuts()) {
        QVERIFY2(!shortcuts.contains(sequence.toString()), qPrintable(sequence.toString()));
      }
    }
    // The buttons name their shortcuts too.
    QVERIFY(
        window.IlEditor()->UploadButton()->toolTip().endsWith(QStringLiteral("(Ctrl+Shift+U)")));
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("BtnEnumerate"))
                ->toolTip()
                .startsWith(QStringLiteral("Recount the command lines and renumber the list")));
    QVERIFY(window.findChild<QPushButton*>(QStringLiteral("btnConnectComPort"))
                ->toolTip()
                .endsWith(QStringLiteral("(Ctrl+Shift+C)")));
  }

  // Keys pressed while the program has the focus reach the window's commands.
  void keyboardReachesPagesAndCommands() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    window.show();
    // The window must be active for its shortcuts to reach the focused editor.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QPlainTextEdit* program = window.IlEditor()->ProgramColumn();
    program->setPlainText(QStringLiteral("LD\tX0\n\n\nOUT\tY0"));
    program->setFocus();
    // Ctrl+Shift+W (Clean Up) removes the empty lines, leaving the two command lines.
    QTest::keyClick(program, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window.IlEditor()->ProgramLines(), (std::vector<std::string>{"LD\tX0", "OUT\tY0"}));

    QTabWidget* pages = window.Pages();
    // The IL page is in front at start. Ctrl+Tab goes to the visible direct-control page, then
    // skips the hidden one and wraps round to page 0.
    QCOMPARE(pages->currentIndex(), 1);
    QTest::keyClick(program, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 2);  // the direct-control page of the model
    QTest::keyClick(pages->currentWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 0);  // past the hidden page, round to the first
    // Qt delivers Shift+Tab as Backtab. Going back from page 0 wraps round and again skips the
    // hidden page, landing on page 2.
    QTest::keyClick(pages->currentWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pages->currentIndex(), 2);
    // Upload waits for a controller: its key does nothing meanwhile.
    QVERIFY(!window.IlEditor()->PageActions().upload->isEnabled());
  }

  // About names what this build does, and only that: a page that joins adds its line.
  void aboutListsWhatThisBuildDoes() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    const QString about = window.AboutText();
    // The text starts with the window title. The loop checks that the words of features this build
    // lacks appear nowhere, in any case.
    QVERIFY(about.startsWith(window.windowTitle()));
    QVERIFY(about.contains(QStringLiteral("Instruction list")));
    QVERIFY(about.contains(QStringLiteral("simulator")));
    for (const char* missing : {"ladder", "debug", "direct"}) {
      QVERIFY2(!about.contains(QString::fromLatin1(missing), Qt::CaseInsensitive), missing);
    }
    // Each added feature is appended as its own line, indented with two spaces and a dash.
    window.AddAboutFeature(QStringLiteral("Ladder diagram editing"));
    QVERIFY(window.AboutText().endsWith(QStringLiteral("  - Ladder diagram editing")));
  }

  // The Edit menu takes back the edits of the page in front: the ladder page's by their name,
  // with Ctrl+Z and Ctrl+Y (Ctrl+Shift+Z) as well; the IL editor's through its text.
  void editMenuUndoesThePageInFront() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* edit = window.menuBar()->findChild<QMenu*>(QStringLiteral("menuEdit"));
    auto* undo = window.findChild<QAction*>(QStringLiteral("actEditUndo"));
    auto* redo = window.findChild<QAction*>(QStringLiteral("actEditRedo"));
    QVERIFY(edit != nullptr && undo != nullptr && redo != nullptr);
    QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));

    quarn::ui::LadderPage* ladder = window.Ladder();
    window.Pages()->setCurrentWidget(ladder);
    // The menu builds the undo and redo texts for the page in front when it is about to show, so
    // the test emits the signal itself and pairs it with aboutToHide.
    emit edit->aboutToShow();
    QCOMPARE(undo->text(), QStringLiteral("Undo"));
    QVERIFY(!undo->isEnabled());
    emit edit->aboutToHide();
    ladder->Grid().SetCursor(0, 3);
    // Placing an LD at the cursor cell is one undoable step, and its name appears in the menu
    // text.
    QVERIFY(ladder->Editor().PlaceInstruction(quarn::program_model::FindInstructionByMnemonic("LD"),
                                              {"X0"}));
    emit edit->aboutToShow();
    QCOMPARE(undo->text(), QStringLiteral("Undo Place LD"));
    emit edit->aboutToHide();

    // The window must be active for Ctrl+Z and Ctrl+Y to reach the focused ladder view. Undo
    // leaves only the bus in that cell, and redo puts the LD back.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ladder->View()->setFocus();
    QTest::keyClick(ladder->View(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ladder->Grid().Kinds(0, 3), std::string("CommonBus;"));
    emit edit->aboutToShow();
    QCOMPARE(redo->text(), QStringLiteral("Redo Place LD"));
    emit edit->aboutToHide();
    QTest::keyClick(ladder->View(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(ladder->Grid().Kinds(0, 3), std::string("CommonBus;LD;"));

    auto* program = window.findChild<QPlainTextEdit*>(QStringLiteral("RichEditILP"));
    window.Pages()->setCurrentWidget(window.IlEditor());
    program->setFocus();
    QTest::keyClicks(program, QStringLiteral("LD X0"));
    // For the IL page the menu shows plain "Undo", enabled by the typed text. Triggering it undoes
    // the typing in the text editor and leaves the ladder's cell as it was.
    emit edit->aboutToShow();
    QCOMPARE(undo->text(), QStringLiteral("Undo"));
    QVERIFY(undo->isEnabled());
    emit edit->aboutToHide();
    undo->trigger();
    QCOMPARE(program->toPlainText(), QString());
    QCOMPARE(ladder->Grid().Kinds(0, 3), std::string("CommonBus;LD;"));  // the ladder untouched
  }

  void fitsSmallAndLargeScreens() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    // What the layouts need must fit a 1366 x 768 screen less a task bar.
    const QSize needed = window.minimumSizeHint();
    QVERIFY2(needed.width() <= 1366 && needed.height() <= 740,
             qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
    for (const QSize size : {QSize(1366, 740), QSize(1920, 1050)}) {
      window.resize(size);
      window.show();
      // Lets the layout take the new size before the editor's geometry is measured. The editor
      // must then take more than a third of each dimension at both sizes.
      QCoreApplication::processEvents();
      auto* program = window.findChild<QPlainTextEdit*>(QStringLiteral("RichEditILP"));
      QVERIFY(program->width() > size.width() / 3);
      QVERIFY(program->height() > size.height() / 3);
    }
  }

  void everyButtonIsReachableByKeyboard() {
    TFormMain window(dir_.filePath(QStringLiteral("none.txt")).toStdString());
    // findChildren also returns the helper buttons Qt creates itself, which is why those are
    // skipped.
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
      // Qt's own helpers (tab scroll arrows, the menu bar's overflow button) are left to Qt.
      if (qobject_cast<QTabBar*>(button->parent()) != nullptr ||
          button->objectName().startsWith(QStringLiteral("qt_"))) {
        continue;
      }
      // TabFocus is one bit of the focus policy, so both TabFocus and StrongFocus pass this test.
      QVERIFY2(button->focusPolicy() & Qt::TabFocus, qPrintable(button->objectName()));
    }
  }
};

// QTEST_MAIN builds the QApplication and runs the slots. The moc include is needed because a
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
