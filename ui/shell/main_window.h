// The main window of the workbench and the owner of every long-lived object: the shared data
// with the settings, the pages, the timers and the controller link (LinkBinding). Start-up
// happens in the constructor, shut-down in closeEvent.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/port/port_discovery.h"
#include "monitor/debugger_source.h"
#include "shell/common_datas.h"
#include "shell/document_state.h"
#include "shell/recent_files.h"

class QAction;
class QCloseEvent;
class QMenu;
class QTabWidget;
class QTimer;

namespace quarn::compiler {
class DebugLogTrace;
}
namespace quarn::motor {
class ModelRegisterNames;
}
namespace quarn::shell {
class DebugLog;
}

namespace quarn::ui {

class ControllerPanel;
class DebuggerBinding;
class IlEditorPage;
class LadderPage;
class LinkBinding;
class MotorBinding;
class StatusPanel;
class TFormLogs;
class VerifyBinding;
class MonitorBinding;
class TQtDispatcher;

class TFormMain : public QMainWindow {
  Q_OBJECT

 public:
  // Reads the settings file at settingsPath (the current folder's quarn-program-modbus.txt when
  // the workbench starts normally). The ports are found by the scanner given, else in /dev.
  explicit TFormMain(const std::string& settingsPath,
                     std::unique_ptr<link::TPortScanner> scanner = nullptr,
                     QWidget* parent = nullptr);
  ~TFormMain() override;

  shell::TCommonDatas& CommonDatas() { return datas_; }
  const shell::TCommonDatas& CommonDatas() const { return datas_; }

  // The log window is created right after the main window, once the settings are known.
  void AttachLogWindow(TFormLogs* logs);

  // A page that holds a document (the IL list, the ladder diagram): the title names its file
  // while it is the current page, and quitting asks about its unsaved edits. The page tells of
  // changes through UpdateTitle.
  struct DocumentPage {
    QWidget* page = nullptr;
    std::function<const shell::TDocumentState&()> document;
    // Asks before the page's unsaved edits are lost (saving them if the user wants); false
    // keeps them.
    std::function<bool()> confirmDiscard;
  };
  void AddDocumentPage(DocumentPage page);
  // Asks about the unsaved edits of every document page, in page order; false when the user
  // keeps one.
  bool ConfirmDiscardAll();
  // The title: the current page's document (the IL list's on other pages) before the
  // workbench's own title.
  void UpdateTitle();

  // Help > About lists what this build does: the window's own features and those the pages
  // that join it add.
  void AddAboutFeature(const QString& feature) { aboutFeatures_ << feature; }
  QString AboutText() const;

  // The recent-files list of the File menu.
  const shell::TRecentFiles& RecentFiles() const { return recent_; }
  // Opens a file of the recent list; a file that is gone leaves the list.
  void OpenRecentFile(const QString& path);

  IlEditorPage* IlEditor() const { return ilEditor_; }
  LadderPage* Ladder() const { return ladder_; }
  // debug.log, the compiler's trace, goes into the application's folder (or LOG_PATH).
  void UseApplicationFolder(const std::string& folder);
  // Opens a program file: an LD file in the ladder page, anything else in the IL editor.
  // Answers whether it was read.
  bool OpenProgramFile(const QString& path);
  ControllerPanel* Controller() const { return controller_; }
  StatusPanel* Status() const { return status_; }
  QTabWidget* Pages() const { return pages_; }
  LinkBinding* Link() const { return link_.get(); }
  DebuggerBinding* Debugger() const { return debugger_.get(); }
  VerifyBinding* Verify() const { return verify_.get(); }
  MonitorBinding* Monitor() const { return monitor_.get(); }
  // The ladder monitor reads through `source` from now on instead of the debugger (tests play
  // a controller so); the source must outlive the window.
  MonitorBinding* UseMonitorSource(monitor::TMonitorSource& source);
  MotorBinding* Motor() const { return motor_.get(); }
  QTimer* StatusTimer() const { return TimerGetState_; }
  QTimer* StateResetTimer() const { return TimerStateReset_; }
  bool ApplicationClosing() const { return applicationClosing_; }

  // "Show Log List".
  void ShowLogList();
  // The gear button: the "Program Settings" dialog, modal.
  void OpenProgramSettings();
  // Sets the status timer's interval, never below the lowest the link allows.
  void SetStatusTimerInterval(int interval);
  // Adapts the window to the selected model: its direct-control page and supply lamps.
  void ApplyModelToWindow();
  // The "Communication parameters" dialog.
  void OpenCommParameters();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  void BuildPages();
  void BuildMenus();
  void BuildEditMenu();
  void UndoOrRedo(bool redo);
  void UpdateEditMenu(QAction* undo, QAction* redo);
  void SwitchPage(int step);
  // The File menu's commands act on the page in front.
  bool LadderInFront() const;
  void AddFileCommand(QMenu* file, const char* name, QAction* ilCommand,
                      std::function<void()> ladderCommand);
  void ConnectHiddenServiceControls();
  void BuildTimers();
  void ReadSettings(const std::string& settingsPath);
  void FillModelList();
  void BindLink(std::unique_ptr<link::TPortScanner> scanner);
  void BindDebugger();
  void BindLive();
  void StopLinkReaders();
  void BindDocuments();
  template <typename Page>
  void BindDocumentPage(Page* page);
  void RememberFile(const QString& path);
  void FillRecentMenu();
  void ShowAbout();
  const shell::TDocumentState& TitleDocument() const;

  shell::TCommonDatas datas_;
  std::string settingsPath_;  // as the program settings name it: absolute
  bool applicationClosing_ = false;
  std::vector<DocumentPage> documents_;
  QStringList aboutFeatures_;
  shell::TRecentFiles recent_;
  QMenu* recentMenu_ = nullptr;
  TFormLogs* logs_ = nullptr;
  bool logsPlaced_ = false;

  ControllerPanel* controller_ = nullptr;
  StatusPanel* status_ = nullptr;
  QTabWidget* pages_ = nullptr;
  IlEditorPage* ilEditor_ = nullptr;
  std::unique_ptr<motor::ModelRegisterNames> registerNames_;
  std::unique_ptr<shell::DebugLog> debugLog_;
  std::unique_ptr<compiler::DebugLogTrace> compileTrace_;
  LadderPage* ladder_ = nullptr;
  QWidget* TabSheetKLEM_Modbus_DirectControl_ = nullptr;
  QWidget* TabSheetTRAXDirectControl_ = nullptr;
  QTimer* TimerGetState_ = nullptr;
  QTimer* TimerStateReset_ = nullptr;
  std::unique_ptr<MotorBinding> motor_;
  std::unique_ptr<LinkBinding> link_;
  std::unique_ptr<DebuggerBinding> debugger_;  // goes before the link it works on
  std::unique_ptr<VerifyBinding> verify_;  // goes before the link it reads through
  // The ladder monitor reads through the debugger: it goes before both.
  std::unique_ptr<TQtDispatcher> monitorDispatcher_;
  std::unique_ptr<monitor::TDebuggerMonitorSource> monitorSource_;
  std::unique_ptr<MonitorBinding> monitor_;
};

}  // namespace quarn::ui
