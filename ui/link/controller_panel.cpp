/*
 * Builds the main window's left panel: the connection controls, eight input and eight output
 * lamps, the RUN/STOP lamp with the simulator's switch, and the error lamps with their details.
 * The constructor stacks four groups from the top with a stretch below them. Each Build method
 * creates its widgets, stores pointers to them in controls_ and lays them out. No signal is
 * connected here; the caller reads controls() to bind and update the widgets, all of which are
 * children of the panel or its groups and go with it.
 */
#include "ui/link/controller_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "link/session/connection_session.h"
#include "link/session/link_texts.h"
#include "ui/link/panel_texts.h"
#include "ui/widgets/gear_icon.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/named_widgets.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {
namespace {

// Auto-raise and the hand cursor make the button look like a link; StrongFocus lets it take focus
// by Tab and by click.
QToolButton* MakeLinkButton(const char* name, const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

}  // namespace

ControllerPanel::ControllerPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnlController"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildConnectionGroup());
  layout->addWidget(BuildIoGroup());
  layout->addWidget(BuildRunStopGroup());
  layout->addWidget(BuildErrorsGroup());
  // The stretch keeps the groups at the top when the panel is taller than they need.
  layout->addStretch();
}

QWidget* ControllerPanel::BuildConnectionGroup() {
  auto* group = new QWidget(this);
  Controls& c = controls_;
  c.btnProgSettings = new QToolButton(group);
  c.btnProgSettings->setObjectName(QStringLiteral("btnProgSettings"));
  c.btnProgSettings->setIcon(GearIcon());
  // The gear stays 24 by 24 px whatever the style's default icon size.
  c.btnProgSettings->setIconSize(QSize(24, 24));
  c.btnProgSettings->setToolTip(QString::fromLatin1(texts::kProgramSettingsHint));
  c.btnProgSettings->setFocusPolicy(Qt::StrongFocus);

  c.lblComPort = MakeNamed<QLabel>("lblComPort", texts::kComPort, group);
  c.cbxComPort = new QComboBox(group);
  c.cbxComPort->setObjectName(QStringLiteral("cbxComPort"));
  // Room for ten characters, so that the selector does not shrink to a short port name.
  c.cbxComPort->setMinimumContentsLength(10);
  c.lblComPort->setBuddy(c.cbxComPort);
  // Both rows start without text; the code that binds controls() fills them.
  c.lblConnection = MakeNamed<QLabel>("lblConnection", "", group);
  c.lblVersion = MakeNamed<QLabel>("lblVersion", "", group);
  // Greyed until a connection enables it.
  c.lblVersion->setEnabled(false);
  // The two rows keep their room while empty or hidden: the panel below them stays put as a
  // connection comes and goes.
  for (QLabel* row : {c.lblConnection, c.lblVersion}) {
    // An empty label would otherwise have no height, and the rows below would rise when text
    // arrives.
    row->setMinimumHeight(row->fontMetrics().height());
    QSizePolicy policy = row->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    row->setSizePolicy(policy);
  }
  // Hidden until connected, while the version row stays shown but disabled.
  c.lblConnection->hide();

  auto* idLabel = MakeNamed<QLabel>("lblID", texts::kId, group);
  c.EditID = new QSpinBox(group);
  c.EditID->setObjectName(QStringLiteral("EditID"));
  c.EditID->setRange(link::kMinDeviceId, link::kMaxDeviceId);
  // The address starts at the lowest allowed device id.
  c.EditID->setValue(link::kMinDeviceId);
  idLabel->setBuddy(c.EditID);

  c.btnConnectComPort = new QPushButton(QString::fromLatin1(texts::kConnectFirst), group);
  c.btnConnectComPort->setObjectName(QStringLiteral("btnConnectComPort"));
  c.btnCommParameters = new QPushButton(QString::fromLatin1(texts::kCommParameters), group);
  c.btnCommParameters->setObjectName(QStringLiteral("btnCommParameters"));

  auto* modelLabel = MakeNamed<QLabel>("lblSelectModel", texts::kSelectModel, group);
  c.cbxDeviceModel = new QComboBox(group);
  c.cbxDeviceModel->setObjectName(QStringLiteral("cbxDeviceModel"));
  c.cbxDeviceModel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  modelLabel->setBuddy(c.cbxDeviceModel);

  // Rows: 0 the gear, 1 the port, 2 the connection, 3 the versions, 4 the address, 5 the two
  // buttons, 6 and 7 the model.
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(c.btnProgSettings, 0, 0, Qt::AlignLeft);
  grid->addWidget(c.lblComPort, 1, 0);
  grid->addWidget(c.cbxComPort, 1, 1);
  grid->addWidget(c.lblConnection, 2, 0, 1, 2);
  grid->addWidget(c.lblVersion, 3, 0, 1, 2);
  grid->addWidget(idLabel, 4, 0);
  grid->addWidget(c.EditID, 4, 1);
  grid->addWidget(c.btnConnectComPort, 5, 0);
  grid->addWidget(c.btnCommParameters, 5, 1);
  // The model captions are long ("Brevik Stock No.:  710502"): the selector takes a row.
  grid->addWidget(modelLabel, 6, 0, 1, 2);
  grid->addWidget(c.cbxDeviceModel, 7, 0, 1, 2);
  // Column 1 takes the spare width, so the selectors grow and the labels do not.
  grid->setColumnStretch(1, 1);
  // These share the group but are never added to its layout.
  BuildHiddenServiceControls(group);
  return group;
}

void ControllerPanel::BuildHiddenServiceControls(QWidget* parent) {
  Controls& c = controls_;
  for (std::size_t k = 0; k < kPollIntervals.size(); ++k) {
    c.btnPollInterval[k] = new QPushButton(QString::number(kPollIntervals[k]), parent);
    // Named after the interval, for example btnPollInterval1000.
    c.btnPollInterval[k]->setObjectName(QStringLiteral("btnPollInterval%1").arg(kPollIntervals[k]));
    c.btnPollInterval[k]->hide();
  }
  c.cbxLanguage = new QComboBox(parent);
  c.cbxLanguage->setObjectName(QStringLiteral("cbxLanguage"));
  for (const auto& [caption, code] : texts::kLanguages) {
    // The caption is shown; the language code rides along as the item's data.
    c.cbxLanguage->addItem(QString::fromLatin1(caption), QString::fromLatin1(code));
  }
  c.cbxLanguage->hide();
}

QGroupBox* ControllerPanel::BuildIoGroup() {
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("gbInputsOutputs"));
  // Four lamps a row: the inputs on two rows, then the outputs on two, which keeps the panel
  // short enough for a small screen.
  constexpr int kPerRow = 4;
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(4);
  // Input k sits at row k / 4, column k % 4; output k at row 3 + k / 4. For k = 5 the input is at
  // row 1, column 1 and the output at row 4, column 1.
  for (int k = 0; k < kIoCount; ++k) {
    const auto index = static_cast<std::size_t>(k);
    const QString x = QStringLiteral("X%1").arg(k);
    const QString y = QStringLiteral("Y%1").arg(k);
    controls_.inputs[index] =
        MakeLamp(QStringLiteral("shpInput") + x, x, lamp_colors::kWhite, group);
    controls_.outputs[index] =
        MakeLamp(QStringLiteral("shpOutput") + y, y, lamp_colors::kWhite, group);
    grid->addWidget(controls_.inputs[index], k / kPerRow, k % kPerRow);
    grid->addWidget(controls_.outputs[index], 3 + k / kPerRow, k % kPerRow);
  }
  // Row 2 holds no lamp; its 6 px are the gap between inputs and outputs.
  grid->setRowMinimumHeight(2, 6);
  return group;
}

QGroupBox* ControllerPanel::BuildRunStopGroup() {
  auto* group = new QGroupBox(QString::fromLatin1(texts::kRunStop), this);
  group->setObjectName(QStringLiteral("gbRunStop"));
  controls_.runStop = MakeLamp(QStringLiteral("shpRunStop"), ToQt(link::texts::kRunStopUnknown),
                               lamp_colors::kWhite, group);
  controls_.btnSimulatorRunStop =
      MakeNamed<QPushButton>("btnSimulatorRunStop", texts::kSimulatorSwitchStop, group);
  // Checkable, so that clicked carries the switch's new state.
  controls_.btnSimulatorRunStop->setCheckable(true);
  controls_.btnSimulatorRunStop->setToolTip(QString::fromLatin1(texts::kSimulatorSwitchHint));
  // Beside the lamp, its room kept while hidden: the panel below does not move when a
  // connection to the simulator comes and goes.
  QSizePolicy policy = controls_.btnSimulatorRunStop->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  controls_.btnSimulatorRunStop->setSizePolicy(policy);
  controls_.btnSimulatorRunStop->hide();
  auto* layout = new QHBoxLayout(group);
  layout->addWidget(controls_.runStop);
  layout->addStretch();
  // The stretch puts the switch at the group's right edge, away from the lamp.
  layout->addWidget(controls_.btnSimulatorRunStop);
  return group;
}

QGroupBox* ControllerPanel::BuildErrorsGroup() {
  auto* group = new QGroupBox(QString::fromLatin1(texts::kErrors), this);
  group->setObjectName(QStringLiteral("gbErrors"));
  Controls& c = controls_;
  // The general lamp reads "Unknown" until the controller tells its errors.
  c.errors = MakeLamp(QStringLiteral("shpErrors"), QString::fromLatin1(texts::kErrorsUnknown),
                      lamp_colors::kWhite, group);
  c.romError = MakeLamp(QStringLiteral("shpRomError"), QString::fromLatin1(texts::kRom),
                        lamp_colors::kWhite, group);
  c.lblRomCode = MakeNamed<QLabel>("lblRomCode", texts::kCode, group);
  c.modbusError = MakeLamp(QStringLiteral("shpModbusError"), QString::fromLatin1(texts::kModbus),
                           lamp_colors::kWhite, group);
  c.lblModbusCode = MakeNamed<QLabel>("lblModbusCode", texts::kCode, group);
  c.batteryError = MakeLamp(QStringLiteral("shpBatteryError"), QString::fromLatin1(texts::kBattery),
                            lamp_colors::kWhite, group);
  c.lblReplaceBattery = MakeNamed<QLabel>("lblReplaceBattery", texts::kReplaceBattery, group);
  // Shown only when there is a battery error to report.
  c.lblReplaceBattery->hide();
  c.userProgramError =
      MakeLamp(QStringLiteral("shpUserProgramError"), QString::fromLatin1(texts::kUserProgram),
               lamp_colors::kWhite, group);
  c.lblUserProgramLine =
      MakeLinkButton("lblUserProgramLine", QString::fromLatin1(texts::kLine), group);
  c.lblUserProgramCode =
      MakeLinkButton("lblUserProgramCode", QString::fromLatin1(texts::kCode), group);
  c.btnClearErrors = new QPushButton(QString::fromLatin1(texts::kClearErrors), group);
  c.btnClearErrors->setObjectName(QStringLiteral("btnClearErrors"));

  // Each group's details go on the line below its lamp, indented, so that the panel stays
  // narrow while every detail shows.
  auto* userDetails = new QHBoxLayout;
  userDetails->setContentsMargins(0, 0, 0, 0);
  userDetails->addWidget(c.lblUserProgramLine);
  userDetails->addWidget(c.lblUserProgramCode);
  userDetails->addStretch();
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(2);
  // The width of column 0, one line height plus 4 px, is the indent of each detail line.
  grid->setColumnMinimumWidth(0, fontMetrics().height() + 4);
  int row = 0;
  // Lamps span both columns and details sit in column 1 only. Rows: 0 errors, 1 ROM, 2 its code, 3
  // Modbus, 4 its code, 5 battery, 6 its note, 7 user program, 8 line and code, 9 the clear
  // button.
  grid->addWidget(c.errors, row++, 0, 1, 2);
  for (const auto& [lamp, detail] : {std::pair<QWidget*, QWidget*>{c.romError, c.lblRomCode},
                                     {c.modbusError, c.lblModbusCode},
                                     {c.batteryError, c.lblReplaceBattery}}) {
    grid->addWidget(lamp, row++, 0, 1, 2);
    grid->addWidget(detail, row++, 1);
  }
  grid->addWidget(c.userProgramError, row++, 0, 1, 2);
  grid->addLayout(userDetails, row++, 1);
  // Aligned left, so that the button keeps its own width instead of filling both columns.
  grid->addWidget(c.btnClearErrors, row, 0, 1, 2, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  return group;
}

}  // namespace quarn::ui
