// The window's binding to the debugger: it owns TDebug, connects the debug tool bar, the
// breakpoint boxes, the IL list's breakpoint menu and the "Control Operands" box to it, and shows
// what the debugger reports (TDebugEvents) in them and in the IL page.
//
// Everything here runs on the window's thread. The debugger works on the link of the window's
// LinkBinding: Shutdown() (or the destructor) must run before the link shuts down.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "debugger/debug_events.h"
#include "debugger/debug_session.h"

class QLabel;
class QMenu;
class QTimer;

namespace quarn::ui {

class DebugInfoPanel;
class DebugToolBar;
class IlEditorPage;
class LinkBinding;

class DebuggerBinding : public QObject, private debugger::TDebugEvents {
  Q_OBJECT

 public:
  struct Parts {
    IlEditorPage* ilEditor = nullptr;
    DebugToolBar* toolBar = nullptr;
    DebugInfoPanel* info = nullptr;
    QLabel* lblDebugging = nullptr;  // "Controller is in the debugging mode" of the status panel
  };

  DebuggerBinding(LinkBinding& link, Parts parts, QObject* parent = nullptr);
  ~DebuggerBinding() override;

  // How messages are shown; a message box unless a test brings its own.
  void SetMessageShower(std::function<void(const QString&)> shower) {
    showMessage_ = std::move(shower);
  }
  // The reader ends and the debugger lets go of the link.
  void Shutdown();
  // A model was applied to the window: its breakpoint controls.
  void ApplyModel();

  // Until Shutdown.
  debugger::TDebug& Debug() { return *debug_; }
  QMenu* BreakPointMenu() const { return breakPointMenu_; }
  QTimer* BreakPointTimer() const { return breakPointTimer_; }

 private:
  // debugger::TDebugEvents
  void DebugLayout(bool on) override;
  void SessionLookChanged(const debugger::TSessionLook& look) override;
  void ShowCurrentInstruction(int line) override;
  void ValuesColumn(const std::vector<std::string>& lines) override;
  void ValuesLine(int line, const std::string& text) override;
  void AppendLine(const std::string& text, bool values) override;
  void BreakPointShown(int index, const debugger::TBreakPointView& view) override;
  void StartBreakPointTimer() override;
  void WatchList(const std::vector<std::string>& texts) override;
  void WatchEntry(int position, const std::string& text) override;
  void OperandError(bool shown) override;
  void MessageBox(const std::string& text) override;

  void BindToolBar();
  void BindBreakPoints();
  void BindOperands();
  void DebugClicked();
  void BreakPointBoxClicked(int index, bool checked);
  void KindChanged();
  void AddClicked();
  void WatchMenuRequested(const QPoint& at);
  void FollowOperandToForce();
  void ForceClicked();
  void CancelClicked(bool signal);
  void ShowLinesInView();
  bool Alive() const { return debug_ != nullptr; }

  LinkBinding& link_;
  Parts parts_;
  std::function<void(const QString&)> showMessage_;
  QMenu* breakPointMenu_ = nullptr;
  QTimer* breakPointTimer_ = nullptr;
  bool layout_ = false;
  std::unique_ptr<debugger::TDebug> debug_;
};

}  // namespace quarn::ui
