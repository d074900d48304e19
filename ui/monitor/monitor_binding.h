// "Monitor" on the ladder page: while it is on, the rows in view are read through the monitor's
// source (the debugger's operand reading) and the grid shows the program running on them; the
// line beside the button says what the monitor does, or why it shows nothing. A click in a
// rung's margin while a debug session is open sets a breakpoint at the rung's first instruction
// (or clears the rung's).
//
// Everything here runs on the window's thread. The monitor follows the link (connected or not,
// the program the controller holds) on a half-second timer, the diagram's edits a moment after
// they are made, and the view's scrolling and size at once.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "monitor/ladder_monitor.h"
#include "monitor/monitor_source.h"

class QLabel;
class QPushButton;
class QTimer;

namespace quarn::shell {
struct TCommonDatas;
}

namespace quarn::ui {

class LadderPage;
class LinkBinding;
class MonitorOverlay;

class MonitorBinding : public QObject {
  Q_OBJECT

 public:
  // The link, the page and the source must outlive the binding.
  MonitorBinding(LinkBinding& link, const shell::TCommonDatas& datas, LadderPage& ladder,
                 monitor::TMonitorSource& source, QObject* parent = nullptr);
  ~MonitorBinding() override;

  void SetMessageShower(std::function<void(const QString&)> shower) {
    showMessage_ = std::move(shower);
  }

  QPushButton* Button() const { return btnMonitor_; }
  QLabel* StatusLabel() const { return lblMonitor_; }
  void SetOn(bool on);
  const monitor::TLadderMonitor& Monitor() const { return monitor_; }
  // A click in the margin of `row` (as the mouse gives it).
  void MarginClicked(int row);
  // Reads the link's state now instead of at the next tick (tests, and after an upload).
  void FollowLink();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FollowRows();
  void Watch();
  void TakeRound();
  void ShowStatus();
  void Repaint();
  void ShowMessage(std::string_view text);

  LinkBinding& link_;
  LadderPage& ladder_;
  monitor::TMonitorSource& source_;
  monitor::TLadderMonitor monitor_;
  std::unique_ptr<MonitorOverlay> overlay_;
  std::function<void(const QString&)> showMessage_;
  QPushButton* btnMonitor_ = nullptr;
  QLabel* lblMonitor_ = nullptr;
  QTimer* linkTimer_ = nullptr;
  QTimer* editTimer_ = nullptr;
  std::vector<monitor::TOperandKey> watched_;
  std::optional<bool> shownTroubled_;  // the status line's colour as last set
  // A round still queued when the binding goes finds it gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quarn::ui
