// The main window's binding to the controller link: it owns the serial port, the connection
// session, the program transfer, the background port scan and the in-process simulator, shows
// what the link reports (the link's events and the controller-state model) in the window's
// lamps and labels, and forwards the window's actions to the link.
//
// Everything here runs on the window's thread; the link reaches it through the Qt dispatcher.
// Shutdown() ends every link thread within the link's own bounds; it runs when the window
// closes and again, harmlessly, when it is destroyed.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/port/port_discovery.h"
#include "link/port/port_list_refresher.h"
#include "link/port/posix_serial_port.h"
#include "link/session/comm_parameters.h"
#include "link/session/connection_session.h"
#include "link/session/link_events.h"
#include "link/session/port_choice.h"
#include "link/session/program_transfer.h"
#include "shell/common_datas.h"
#include "ui/widgets/qt_dispatcher.h"

class QAction;
class QTabWidget;
class QTimer;

namespace quarn::simulator {
class TMemoryKeeper;
class TSimulator;
}  // namespace quarn::simulator

namespace quarn::ui {

class ControllerPanel;
class IlEditorPage;
class StatusPanel;
class TFormComParameters;

class LinkBinding : public QObject, private link::TLinkEvents {
  Q_OBJECT

 public:
  // The window's parts the link is shown in; the window owns them and outlives the binding.
  struct Parts {
    ControllerPanel* controller = nullptr;
    StatusPanel* status = nullptr;
    IlEditorPage* ilEditor = nullptr;
    QTabWidget* pages = nullptr;
    QTimer* stateTimer = nullptr;
    QTimer* resetTimer = nullptr;
    QWidget* dialogParent = nullptr;
    std::function<void()> applyModel;  // adapts the window to the selected model
    // Receives a program read back whole from the controller, once it is in the IL editor.
    std::function<void(const std::vector<std::string>&)> programRead;
    // Told after the window showed a change of the controller state, and of every answer the
    // link accepted (on the window's thread): the motor page follows both.
    std::function<void(const link::TStateChanges&, const link::TControllerState&)> stateShown;
    std::function<void(const link::TAcceptedAnswer&)> answerTaken;
    // The file the simulator's program memory is kept in between runs; empty: not kept.
    std::string simulatorMemory;
  };

  // How the user is told and asked; message boxes unless a test brings its own.
  struct Dialogs {
    std::function<void(const QString&)> message;
    std::function<void(const QString&)> warning;
    std::function<bool(const QString&)> askYesCancel;
    std::function<bool(const QString&)> askYesNo;
  };

  LinkBinding(const shell::TCommonDatas& datas, Parts parts,
              std::unique_ptr<link::TPortScanner> scanner, QObject* parent = nullptr);
  ~LinkBinding() override;

  void SetDialogs(Dialogs dialogs);
  void AttachLogWindow(link::TTransferLogSink* logs) { logs_ = logs; }
  void Shutdown();

  // Window actions; after Shutdown they do nothing.
  void ConnectClicked();
  void ConnectSimulator();  // chooses "Simulator" and connects
  void Disconnect();
  void UploadClicked();
  // Answers whether a download started.
  bool ReadClicked();
  void CancelReadingClicked();
  link::TProgramKind ChosenProgramKind() const;
  void ClearErrorsClicked();
  void UserProgramCodeClicked();
  void UserProgramLineClicked();
  void ModelChosen(int index);
  void SetPollInterval(int interval);
  // The "Communication parameters" dialog, window-modal; freed when it closes. nullptr after
  // Shutdown.
  TFormComParameters* OpenCommParameters();

  // Connect / Disconnect as a command of the window's menu (Ctrl+Shift+C); the connect button
  // triggers it.
  QAction* ConnectAction() const { return connectAction_; }

  // A list published by the background scan.
  void ApplyPublishedPorts(const std::vector<std::string>& ports);

  // Until Shutdown.
  link::TConnectionSession& Session() { return *session_; }
  link::TProgramTransfer& Transfer() { return *transfer_; }
  // The in-process simulator: made at its first connection and kept for the workbench's whole
  // run (connecting again finds its program and its RUN state); nullptr before.
  simulator::TSimulator* Simulator() const { return simulator_.get(); }
  bool SimulatorConnected() const { return simulatorServing_; }
  // While the simulator is connected: its input X0..X7 toggled, its RUN/STOP switch moved.
  void ToggleSimulatorInput(int index);
  void SetSimulatorRunning(bool running);
  bool UploadRunning() const { return uploading_; }

 private:
  // link::TLinkEvents
  void StatusText(const std::string& text) override;
  void StatusLamp(link::TLampColour colour) override;
  void Progress(const link::TProgressView& progress) override;
  void ResultLine(const std::string& text, link::TLampColour colour) override;
  void RequestListEnded(const link::TListOutcome& outcome) override;
  void TransferLogLine(link::TTransferLogCode code, const std::string& text) override;
  void MessageBox(const std::string& text) override;
  bool AskYesCancel(const std::string& question) override;
  void ConnectionChanged(const link::TConnectionView& view) override;
  void TimersChanged(const link::TTimerView& timers) override;
  void PortListCleared() override;
  void PollLabel(const std::string& registerName) override;
  void ControllerStateChanged(const link::TStateChanges& changed) override;
  void ModelSelected(const link::TDeviceDescription& description) override;
  void EditorLineReplaced(int index, const std::string& text) override;
  void WrongLineFound(int index, const std::string& message) override;
  void ReadingPanel(bool shown) override;
  void CommandsRead(int count) override;
  void ProgramRead(const std::vector<std::string>& lines) override;

  void BindControls();
  void StartPortScan();
  void ShowPortList();
  void TakeTypedPort();
  bool StartSimulator(std::string& path);
  void StopSimulator();
  void ShowSimulatorControls(bool shown);
  void KeepSimulatorMemory();
  void ShowState(const link::TStateChanges& changed);
  void ShowErrors(const link::TControllerState& state);
  void ShowMotion(const link::TControllerState& state);
  void TakeCommAnswer(const link::TAcceptedAnswer& answer);
  void ShowMessage(const std::string& text);
  void LockPages(bool locked);
  void UpdateTransferEnabled();

  const shell::TCommonDatas& datas_;
  Parts parts_;
  Dialogs dialogs_;
  link::TTransferLogSink* logs_ = nullptr;
  bool shutDown_ = false;
  bool connected_ = false;
  bool uploading_ = false;
  QAction* connectAction_ = nullptr;

  // Declared in the order they may be built; they go in reverse, each after what uses it.
  TQtDispatcher dispatcher_;
  link::TPosixSerialPort port_;
  std::unique_ptr<link::TPortScanner> scanner_;
  std::unique_ptr<link::TRenewComPortList> portScan_;
  std::unique_ptr<simulator::TSimulator> simulator_;
  std::unique_ptr<simulator::TMemoryKeeper> keeper_;
  QTimer* keepTimer_ = nullptr;
  bool simulatorServing_ = false;
  std::unique_ptr<link::TConnectionSession> session_;
  std::unique_ptr<link::TProgramTransfer> transfer_;
  link::TPortChoice portChoice_;

  // The open "Communication parameters" dialog; the link worker hands it the answers.
  QPointer<TFormComParameters> commDialog_;
  std::atomic<bool> commDialogOpen_{false};
};

}  // namespace quarn::ui
