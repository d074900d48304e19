/*
 * Runs the ladder diagram's live monitor, using the link and a monitor source. A checkable bar
 * button turns the monitor on or off. While it is on, a 500 ms timer feeds in the link's
 * connection state and held program, scrolling and resizing feed in the visible rows, and edits
 * restart a single-shot timer that reprocesses the diagram once they settle. Each path ends in
 * Watch, which hands the source a new operand list only when the list changed. The source's
 * callback then runs TakeRound, which copies in values, the suspension point and breakpoints
 * before repainting. A shared alive token stops callbacks after destruction, and a left click in
 * the margin toggles a breakpoint.
 */
#include "ui/monitor/monitor_binding.h"

#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "compiler/compile_command.h"
#include "monitor/monitor_texts.h"
#include "shell/common_datas.h"
#include "ui/ladder/ladder_page.h"
#include "ui/ladder/ldm_grid.h"
#include "ui/link/link_binding.h"
#include "ui/monitor/monitor_overlay.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {
namespace {

namespace texts = monitor::texts;

// While the monitor is on, the link's state and held program are read every 500 ms.
constexpr int kLinkFollowMs = 500;
// Edits come in bursts (a drag, a paste): the diagram is compiled again once they settle.
constexpr int kEditSettleMs = 300;

}  // namespace

MonitorBinding::MonitorBinding(LinkBinding& link, const shell::TCommonDatas& datas,
                               LadderPage& ladder, monitor::TMonitorSource& source, QObject* parent)
    : QObject(parent),
      link_(link),
      ladder_(ladder),
      source_(source),
      monitor_(ladder.Grid(), datas.MaxFragmentBlocks),
      overlay_(std::make_unique<MonitorOverlay>(monitor_)) {
  setObjectName(QStringLiteral("MonitorBinding"));
  // Every message from ShowMessage goes through this member, as an information box over the ladder
  // page's window.
  showMessage_ = [this](const QString& text) {
    QMessageBox::information(ladder_.window(), ToQt(texts::kMonitorCaption), text);
  };
  // The button and label are made without a parent and deleted in the destructor.
  btnMonitor_ = new QPushButton(ToQt(texts::kMonitorCaption));
  btnMonitor_->setObjectName(QStringLiteral("btnMonitorLD"));
  btnMonitor_->setToolTip(ToQt(texts::kMonitorHint));
  btnMonitor_->setCheckable(true);
  btnMonitor_->setAutoDefault(false);
  btnMonitor_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  lblMonitor_ = new QLabel;
  lblMonitor_->setObjectName(QStringLiteral("lblMonitorLD"));
  ladder_.AddBarWidget(btnMonitor_);
  ladder_.AddBarWidget(lblMonitor_);
  connect(btnMonitor_, &QPushButton::toggled, this, &MonitorBinding::SetOn);

  linkTimer_ = new QTimer(this);
  linkTimer_->setInterval(kLinkFollowMs);
  connect(linkTimer_, &QTimer::timeout, this, &MonitorBinding::FollowLink);
  editTimer_ = new QTimer(this);
  editTimer_->setSingleShot(true);
  editTimer_->setInterval(kEditSettleMs);
  // Reprocessing the diagram can change the wanted operands, so Watch follows.
  connect(editTimer_, &QTimer::timeout, this, [this] {
    monitor_.DiagramChanged();
    Watch();
  });

  LDMGrid* view = ladder_.View();
  view->SetOverlay(overlay_.get());
  connect(view, &LDMGrid::gridChanged, this, [this] {
    // Edits are ignored while off. Each edit restarts the timer, so a burst of edits less than 300
    // ms apart leads to one reprocessing.
    if (monitor_.On()) editTimer_->start();
  });
  connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &MonitorBinding::FollowRows);
  // The filter catches resizes and mouse presses on the viewport; see eventFilter.
  view->viewport()->installEventFilter(this);
}

MonitorBinding::~MonitorBinding() {
  *alive_ = false;
  source_.Watch({}, {});
  if (LDMGrid* view = ladder_.View()) {
    view->SetOverlay(nullptr);
    view->viewport()->removeEventFilter(this);
  }
  delete btnMonitor_;
  delete lblMonitor_;
}

void MonitorBinding::ShowMessage(std::string_view text) { showMessage_(ToQt(text)); }

void MonitorBinding::SetOn(bool on) {
  // setChecked emits toggled, which calls SetOn again with the same value. That inner call does
  // the work, and this outer call then stops at the On check below, so the work is done once.
  if (btnMonitor_->isChecked() != on) btnMonitor_->setChecked(on);  // comes back here
  if (monitor_.On() == on) return;
  monitor_.SetOn(on);
  if (on) {
    // Turning on syncs the connection state and program at once, without waiting for the first
    // timer tick.
    monitor_.SetConnected(link_.Session().Connected());
    monitor_.CheckProgram(link_.Transfer().HeldProgram(link::TProgramKind::Main));
    FollowRows();
    linkTimer_->start();
  } else {
    linkTimer_->stop();
    editTimer_->stop();
  }
  Watch();
  Repaint();
}

void MonitorBinding::FollowLink() {
  if (!monitor_.On()) return;
  monitor_.SetConnected(link_.Session().Connected());
  monitor_.SetHeldProgram(link_.Transfer().HeldProgram(link::TProgramKind::Main));
  Watch();
}

void MonitorBinding::FollowRows() {
  if (!monitor_.On()) return;
  const LDMGrid* view = ladder_.View();
  // The row cut by the bottom edge counts: part of it shows.
  const int first = view->TopRow();
  // For example, top row 10 with 5 visible rows gives SetRows(10, 15).
  monitor_.SetRows(first, first + view->VisibleRows());
  Watch();
}

// Hands the source the operands to read when they changed; the cells follow.
void MonitorBinding::Watch() {
  const std::vector<monitor::TOperandKey>& wanted = monitor_.Operands();
  // The source is re-armed only when the list changed; most rounds end in ShowStatus and Repaint
  // alone.
  if (wanted != watched_) {
    watched_ = wanted;
    std::weak_ptr<bool> alive = alive_;
    // The callback holds a weak copy of the token and calls TakeRound only while the token exists
    // and is true.
    source_.Watch(watched_, [this, alive] {
      if (const auto token = alive.lock(); token && *token) TakeRound();
    });
  }
  ShowStatus();
  Repaint();
}

void MonitorBinding::TakeRound() {
  if (!monitor_.On()) return;
  monitor_.SetValues(source_.Values());
  monitor_.SetSuspendedAt(source_.SuspendedAt());
  monitor_.SetBreakpoints(source_.Breakpoints());
  ShowStatus();
  Repaint();
}

void MonitorBinding::ShowStatus() {
  lblMonitor_->setText(ToQt(monitor_.StatusText()));
  // Every reader round comes here: the style is set only when it changes, since setting it
  // polishes the label again.
  const bool troubled = monitor_.On() && !monitor_.Colouring();
  if (shownTroubled_ == troubled) return;
  shownTroubled_ = troubled;
  lblMonitor_->setStyleSheet(troubled ? QStringLiteral("color: #b00000;")
                                      : QStringLiteral("color: #006000;"));
}

// update() queues a repaint of the viewport, where the overlay draws the monitored cells.
void MonitorBinding::Repaint() { ladder_.View()->viewport()->update(); }

void MonitorBinding::MarginClicked(int row) {
  // Breakpoints can be set only while the source is debugging.
  if (!source_.Debugging()) {
    ShowMessage(texts::kBreakpointNeedsSession);
    return;
  }
  // The program is checked again so that the row is mapped against the current held program.
  monitor_.CheckProgram(link_.Transfer().HeldProgram(link::TProgramKind::Main));
  const std::optional<int> line = monitor_.BreakpointLineOfRow(row);
  if (!line) {
    // A margin between rungs is no rung's.
    if (monitor_.Matches()) return;
    ShowMessage(texts::kBreakpointNeedsProgram);
    return;
  }
  const compiler::TRungSpan* rung = compiler::RungAtRow(monitor_.Rungs(), row);
  // The rung's range runs from its first line to first plus count minus one; for example,
  // FirstLine 20 with LineCount 4 gives 20..23.
  if (!source_.ToggleBreakpoint(*line, rung->FirstLine, rung->FirstLine + rung->LineCount - 1)) {
    ShowMessage(texts::kBreakpointRefused);
  }
}

bool MonitorBinding::eventFilter(QObject* watched, QEvent* event) {
  const LDMGrid* view = ladder_.View();
  if (view != nullptr && watched == view->viewport()) {
    if (event->type() == QEvent::Resize) FollowRows();
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* press = static_cast<QMouseEvent*>(event);
      // Adding the scroll offsets turns the viewport point into a content point; for example, a
      // click at y 30 with the vertical scroll at 200 gives y 230 for RowAt.
      const QPoint at = press->position().toPoint() + QPoint(view->horizontalScrollBar()->value(),
                                                             view->verticalScrollBar()->value());
      // Columns 0 and 1 carry the row number: the rung's margin.
      const int col = view->ColumnAt(at.x());
      const int row = view->RowAt(at.y());
      // Only a left click on an existing row counts; RowAt gives a negative row below the last
      // row.
      if (press->button() == Qt::LeftButton && row >= 0 && (col == 0 || col == 1)) {
        MarginClicked(row);
      }
    }
  }
  // The event is always passed on, so the viewport still handles these presses and resizes.
  return QObject::eventFilter(watched, event);
}

}  // namespace quarn::ui
