/*
 * Builds the status panel at the bottom of the window: the constructor makes each label and lamp
 * kept in Controls, reserves their widths, then lays them out in two rows. The first row holds the
 * communication lamp, the transfer-log button, the reading label, the debugging notice and the
 * result line. The second row holds the motion labels, the seven motor lamps and the two voltage
 * lamps. ReserveRoom must run after the widgets exist, since it measures them.
 */
#include "ui/link/status_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/session/controller_state.h"
#include "link/session/link_texts.h"
#include "shell/shell_texts.h"
#include "ui/link/panel_texts.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/named_widgets.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {
namespace {

// A sunken vertical line that parts the groups within one row.
QFrame* Separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

StatusPanel::StatusPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnlStatus"));
  Controls& c = controls_;
  auto* communicationCaption = MakeNamed<QLabel>("lblCommunication", texts::kCommunication, this);
  // The lamp starts white with the link's not-connected text; the other texts it can show are
  // measured in ReserveRoom.
  c.communication = MakeLamp("lblCommunicationState", ToQt(link::texts::kNotConnected),
                             lamp_colors::kWhite, this);
  c.btnShowLogList = new QPushButton(ToQt(shell::texts::kShowLogList), this);
  c.btnShowLogList->setObjectName(QStringLiteral("btnShowLogList"));
  c.lblResult = MakeNamed<QLabel>("lblResult", "", this);
  c.lblReading = MakeNamed<QLabel>("lblReading", texts::kReading, this);
  c.lblDebugging = MakeNamed<QLabel>("lblDebugging", texts::kDebuggingMode, this);
  c.lblDebugging->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
  // Starts hidden, so the first row ends with the result label until something shows it.
  c.lblDebugging->hide();

  c.lblDirection = MakeNamed<QLabel>("lblDirection", link::texts::kDirectionCaption, this);
  c.lblPosition = MakeNamed<QLabel>("lblPosition", link::texts::kPosition, this);
  c.lblSpeed = MakeNamed<QLabel>("lblSpeed", link::texts::kSpeed, this);
  // Each motor lamp gets its caption from the link's caption table, indexed by the lamp's enum
  // value, and starts grey.
  const auto motorLamp = [this](const char* name, link::TMotorLamp lamp) {
    return MakeLamp(name, ToQt(link::texts::kMotorLampCaptions[lamp]), lamp_colors::kGrey, this);
  };
  c.accel = motorLamp("shpAccel", link::kAccelLamp);
  c.decel = motorLamp("shpDecel", link::kDecelLamp);
  c.constSpeed = motorLamp("shpConstSpeed", link::kConstSpeedLamp);
  c.hold = motorLamp("shpHold", link::kHoldLamp);
  c.busyMove = motorLamp("shpBusyMove", link::kBusyMoveLamp);
  c.busyRun = motorLamp("shpBusyRun", link::kBusyRunLamp);
  c.energized = motorLamp("shpEnergized", link::kEnergizedLamp);
  c.supplyVoltage = MakeLamp("shpSupplyVoltage", texts::kSupplyVoltage, lamp_colors::kWhite, this);
  c.internalVoltage =
      MakeLamp("shpInternalVoltage", texts::kInternalVoltage, lamp_colors::kWhite, this);

  // Runs before the layout, so the minimum widths it sets are in place when the rows are first
  // laid out.
  ReserveRoom();

  auto* first = new QHBoxLayout;
  first->addWidget(communicationCaption);
  first->addWidget(c.communication);
  first->addWidget(c.btnShowLogList);
  first->addWidget(Separator(this));
  // Stretch factor 1: the reading label takes the spare width, which pushes the debugging notice
  // and the result line to the right end.
  first->addWidget(c.lblReading, 1);
  first->addWidget(c.lblDebugging);
  first->addWidget(c.lblResult);

  auto* second = new QHBoxLayout;
  second->addWidget(c.lblDirection);
  second->addWidget(c.lblPosition);
  second->addWidget(c.lblSpeed);
  second->addWidget(Separator(this));
  for (Lamp* lamp : {c.accel, c.decel, c.constSpeed, c.hold, c.busyMove, c.busyRun, c.energized}) {
    second->addWidget(lamp);
  }
  second->addWidget(Separator(this));
  second->addWidget(c.supplyVoltage);
  second->addWidget(c.internalVoltage);
  // The closing stretch keeps the second row packed to the left.
  second->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 2, 6, 2);
  layout->addLayout(first);
  layout->addLayout(second);
}

// The texts change while the link works; each keeps the room of its widest text, so that
// nothing beside it moves.
void StatusPanel::ReserveRoom() {
  Controls& c = controls_;
  QStringList status;
  // The communication lamp's caption may be any of these status texts; it keeps the width of the
  // widest one.
  for (const std::string_view text :
       {link::texts::kNotConnected, link::texts::kComPortReady, link::texts::kCommunicationFailed,
        link::texts::kNoAnswerToCommand, link::texts::kErrorSendingCommand,
        link::texts::kWrongDataForTransfer, link::texts::kWorkerNotConnected}) {
    status << ToQt(text);
  }
  c.communication->ReserveCaptionWidth(status);
  // The width is the caption followed by a sample value of the widest expected size; for example,
  // the position label is sized for its caption plus "-99999999", a minus sign and eight digits.
  const auto reserve = [](QLabel* label, std::string_view caption, const char* value) {
    label->setMinimumWidth(
        label->fontMetrics().horizontalAdvance(ToQt(caption) + QString::fromLatin1(value)));
  };
  // The direction label is sized for the backward caption alone; no number follows it.
  reserve(c.lblDirection, link::texts::kDirectionBackward, "");
  reserve(c.lblPosition, link::texts::kPosition, "-99999999");
  reserve(c.lblSpeed, link::texts::kSpeed, "-9999999");
}

}  // namespace quarn::ui
