/*
 * Builds the page that drives the motor by hand: a status strip on top, a scrolled grid of move,
 * go-until, stop and speed-parameter groups, a hidden parameters panel on the right, and a warning
 * label laid over all of it. Every button goes through Run, which does nothing until SetLink has
 * created panel_. The bound lambdas keep widget pointers and read each editor's text at click
 * time. ShowState rewrites only the widgets whose state fields are flagged as changed, while
 * ApplyModel and TakeAnswer go straight to the parameters panel. The constructor must finish the
 * Build* calls, which fill controls_, before the Bind* calls read those pointers.
 */
#include "ui/motor/direct_control_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "link/session/link_texts.h"
#include "motor/motor_texts.h"
#include "ui/motor/motion_pictures.h"
#include "ui/motor/motor_page_texts.h"
#include "ui/motor/parameters_panel.h"
#include "ui/motor/two_position_switch.h"
#include "ui/motor/up_down.h"
#include "ui/motor/value_editors.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/named_widgets.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {

namespace mt = motor_texts;
using motor::TDirectControl;
using motor::TDirection;

namespace {

// The input selector lists the numbers 0 through kInputs - 1, that is 0 to 7, so an item's index
// equals its number.
constexpr int kInputs = 8;
constexpr QSize kArrowSize(14, 14);

QPushButton* Button(const char* name, std::string_view text, QWidget* parent) {
  auto* button = MakeNamed<QPushButton>(name, text, parent);
  // If the page sits inside a QDialog, an auto-default button that takes focus would become the
  // default and fire on Enter; every page button is made through here to avoid that.
  button->setAutoDefault(false);
  return button;
}

// Picks the caption and arrow from `forward`, so each backward/forward pair looks alike across all
// four motion groups.
QPushButton* DirectionButton(const char* name, bool forward, QWidget* parent) {
  QPushButton* button = Button(name, forward ? mt::kForward : mt::kBackward, parent);
  button->setIcon(ArrowIcon(forward));
  button->setIconSize(kArrowSize);
  if (forward) button->setLayoutDirection(Qt::RightToLeft);  // the arrow after the word
  return button;
}

QGroupBox* Group(const char* name, std::string_view title, QWidget* parent) {
  auto* group = new QGroupBox(ToQt(title), parent);
  group->setObjectName(QString::fromLatin1(name));
  return group;
}

QLineEdit* ReadOnlyField(const char* name, const char* text, QWidget* parent) {
  auto* field = new QLineEdit(QString::fromLatin1(text), parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setReadOnly(true);
  return field;
}

// Both parameter-panel toggles are made here, so they share the tooltip. StrongFocus lets them be
// reached by Tab as well as by a click.
QToolButton* EdgeButton(const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(QString::fromLatin1(mt::kParametersHint));
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

// The names and captions of a group with a direction button on either side of a number editor.
struct EditorGroupNames {
  const char* Group;
  const char* Title;
  const char* Backward;
  const char* Forward;
  const char* Editor;
  const char* UpDown;
  const char* Label;
  const char* Caption;
};

// Fills row 0 with backward button, right-aligned caption, editor and forward button. The
// out-parameters hand the widgets back so the caller can store them in controls_, and hand back
// the layout so a caller can add more rows, as the goto group does with its shortest-way box.
QGroupBox* EditorGroup(const EditorGroupNames& names, QPushButton*& backward, QPushButton*& forward,
                       SignedEditor*& editor, QGridLayout*& layout, QWidget* parent) {
  QGroupBox* group = Group(names.Group, names.Title, parent);
  layout = new QGridLayout(group);
  backward = DirectionButton(names.Backward, false, group);
  forward = DirectionButton(names.Forward, true, group);
  editor = new SignedEditor(names.Editor, names.UpDown, group);
  layout->addWidget(backward, 0, 0);
  layout->addWidget(MakeNamed<QLabel>(names.Label, names.Caption, group), 0, 1, Qt::AlignRight);
  layout->addWidget(editor, 0, 2);
  layout->addWidget(forward, 0, 3);
  return group;
}

// What the controller reported, or the text the control starts with while nothing is known (before
// the first answer and after a disconnect).
QString Reported(const std::string& text, std::string_view initial) {
  // Example: if PanelMaxSpeedText is empty, the label falls back to kInitialMaxSpeed; once it
  // holds text, that text is shown as it is.
  return ToQt(text.empty() ? initial : std::string_view(text));
}

}  // namespace

DirectControlPage::DirectControlPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TabSheetKLEM_Modbus_DirectControl"));
  Controls& c = controls_;

  auto* main = new QWidget(this);
  auto* grid = new QGridLayout(main);
  // The motions column spans rows 0–1 of column 0, go-until sits above stops in column 1, and
  // speed parameters span both rows of column 2. The stretch on row 2 and column 3 keeps the
  // content packed to the top left when the page is larger.
  grid->addWidget(BuildMotions(), 0, 0, 2, 1);
  grid->addWidget(BuildGoUntil(), 0, 1);
  grid->addWidget(BuildStops(), 1, 1);
  grid->addWidget(BuildSpeedParameters(), 0, 2, 2, 1);
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(3, 1);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("scrbxDirectControl"));
  scroll->setWidget(main);
  // widgetResizable lets `main` grow with the scroll area, so the grid's stretches take effect
  // instead of being clipped.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);

  // The panel gets a getter instead of the pointer, so it always sees the current panel_: null
  // before SetLink, and a new object after each SetLink.
  c.scrbxSettings = new ParametersPanel([this] { return panel_.get(); }, this);
  // ToggleParameters decides its direction from isHidden, so the panel must start hidden, which
  // matches the left arrow set below.
  c.scrbxSettings->hide();
  c.btnHideShowParametersPanel = EdgeButton("btnHideShowParametersPanel", this);
  c.btnHideShowParametersPanel->setArrowType(Qt::LeftArrow);
  c.btnHideShowParametersPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  // The scroll area takes all spare width (stretch 1); the edge button and the panel keep their
  // own widths.
  auto* body = new QHBoxLayout;
  body->setSpacing(2);
  body->addWidget(scroll, 1);
  body->addWidget(c.btnHideShowParametersPanel);
  body->addWidget(c.scrbxSettings);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(BuildStatusStrip());
  layout->addLayout(body, 1);

  // The warning is a child of the page but is in no layout. resizeEvent stretches it over the
  // whole page, and raise() puts it above the siblings created before it. It is never hidden here,
  // so it is visible from the start.
  c.pnlWarning = MakeNamed<QLabel>("pnlWarning", motor::texts::kRunModeOnly, this);
  c.pnlWarning->setAlignment(Qt::AlignCenter);
  c.pnlWarning->setWordWrap(true);
  c.pnlWarning->setAutoFillBackground(true);
  c.pnlWarning->setStyleSheet(
      QStringLiteral("QLabel { color: rgb(210, 0, 0); background: rgba(245, 245, 245, 235); "
                     "font-size: 15pt; font-weight: bold; }"));
  // Shown until the controller reports RUN.
  c.pnlWarning->raise();

  // Both bind steps read pointers in controls_, so they must run after every Build* call above.
  BindMotions();
  BindSpeedParameters();
  // Brings the stop switch's visibility and the go-until picture into line with the switches'
  // starting positions.
  GoUntilSwitchMoved();
}

DirectControlPage::~DirectControlPage() = default;

QWidget* DirectControlPage::BuildStatusStrip() {
  Controls& c = controls_;
  auto* strip = new QWidget(this);
  strip->setObjectName(QStringLiteral("pnlMotorState"));
  auto* layout = new QHBoxLayout(strip);
  layout->setContentsMargins(0, 0, 0, 0);
  c.lblPosition = MakeNamed<QLabel>("lblMotorPosition", link::texts::kPosition, strip);
  c.lblSpeed = MakeNamed<QLabel>("lblMotorSpeed", link::texts::kSpeed, strip);
  c.lblDirection = MakeNamed<QLabel>("lblMotorDirection", link::texts::kDirectionCaption, strip);
  for (QLabel* label : {c.lblPosition, c.lblSpeed, c.lblDirection}) {
    // The width is sized for the longest text a 32-bit value can give (its most negative value),
    // so the strip does not shift as the numbers change.
    label->setMinimumWidth(
        label->fontMetrics().horizontalAdvance(QStringLiteral("Position: -2147483648")));
    layout->addWidget(label);
  }
  // The lamp index k selects the name, the caption and later MotorLamps[k]. Both this array and
  // kMotorLampCaptions therefore need at least c.lamps.size() entries.
  static constexpr const char* kLampNames[] = {
      "lmpMotorEnergized",  "lmpMotorHold",     "lmpMotorAccel",  "lmpMotorDecel",
      "lmpMotorConstSpeed", "lmpMotorBusyMove", "lmpMotorBusyRun"};
  for (std::size_t k = 0; k < c.lamps.size(); ++k) {
    c.lamps[k] = MakeLamp(QString::fromLatin1(kLampNames[k]),
                          ToQt(link::texts::kMotorLampCaptions[k]), lamp_colors::kGrey, strip);
    layout->addWidget(c.lamps[k]);
  }
  // The stretch pushes the parameters button to the right end of the strip.
  layout->addStretch();
  c.btnHideShowParametersPanel1 = EdgeButton("btnHideShowParametersPanel1", strip);
  c.btnHideShowParametersPanel1->setText(QString::fromLatin1(mt::kParametersButton));
  // A click flips the checked state before `clicked` is emitted; ToggleParameters then sets it to
  // match the panel's visibility, so the two always agree.
  c.btnHideShowParametersPanel1->setCheckable(true);
  layout->addWidget(c.btnHideShowParametersPanel1);
  return strip;
}

QWidget* DirectControlPage::BuildMotions() {
  Controls& c = controls_;
  auto* column = new QWidget(this);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);

  QGroupBox* home = Group("grpGoHome", mt::kGoHomeGroup, column);
  auto* homeLayout = new QGridLayout(home);
  c.btnGoHomeBackward = DirectionButton("btnGoHomeBackward", false, home);
  c.btnGoHomeForward = DirectionButton("btnGoHomeForward", true, home);
  c.imgGoHome = new MotionPicture(home);
  c.imgGoHome->setObjectName(QStringLiteral("imgGoHome"));
  c.imgGoHome->ShowCode(0);
  homeLayout->addWidget(c.btnGoHomeBackward, 0, 0);
  homeLayout->addWidget(c.imgGoHome, 0, 1);
  homeLayout->addWidget(c.btnGoHomeForward, 0, 2);
  homeLayout->addWidget(MakeNamed<QLabel>("lblHome", mt::kHomeCaption, home), 1, 1,
                        Qt::AlignCenter);
  layout->addWidget(home);

  QGridLayout* moveLayout = nullptr;
  layout->addWidget(EditorGroup({"grpMove", mt::kMoveGroup, "btnMoveBackward", "btnMoveForward",
                                 "editMoveValue", "UpDownMoveValue", "lblStep", mt::kStepCaption},
                                c.btnMoveBackward, c.btnMoveForward, c.editMoveValue, moveLayout,
                                column));
  QGridLayout* gotoLayout = nullptr;
  // The group is kept so the shortest-way box can go in row 1, under the editor and the forward
  // button (columns 2–3).
  QWidget* gotoGroup = EditorGroup(
      {"grpGoto", mt::kGotoGroup, "BtnGotoCoordinateBackward", "BtnGotoCoordinateForward",
       "EditMoveCoordinate", "UpDownMoveCoordinate", "lblCoordinate", mt::kCoordinateCaption},
      c.BtnGotoCoordinateBackward, c.BtnGotoCoordinateForward, c.EditMoveCoordinate, gotoLayout,
      column);
  c.chbxMoveShortestWay = MakeNamed<QCheckBox>("chbxMoveShortestWay", mt::kShortestWay, gotoGroup);
  gotoLayout->addWidget(c.chbxMoveShortestWay, 1, 2, 1, 2);
  layout->addWidget(gotoGroup);

  QGroupBox* run = Group("grpRun", mt::kRunGroup, column);
  auto* runLayout = new QGridLayout(run);
  c.btnRunBackward = DirectionButton("btnRunBackward", false, run);
  c.btnRunForward = DirectionButton("btnRunForward", true, run);
  c.btnRunReverse = Button("btnRunReverse", mt::kReverse, run);
  c.btnSpeedUp = Button("btnSpeedUp", mt::kSpeedUp, run);
  c.btnSpeedDown = Button("btnSpeedDown", mt::kSpeedDown, run);
  // The max-speed label and the two read-only fields start with initial texts; the MotorParameters
  // branch of ShowState later rewrites them from the controller state. The user changes
  // acceleration and deceleration only through the UpDown steps.
  c.pnlRun_Max_Speed = MakeNamed<QLabel>("pnlRun_Max_Speed", mt::kInitialMaxSpeed, run);
  c.pnlRun_Max_Speed->setFrameShape(QFrame::StyledPanel);
  c.pnlRun_Max_Speed->setAlignment(Qt::AlignCenter);
  c.editRun_Accel = ReadOnlyField("editRun_Accel", mt::kInitialRunAccel, run);
  c.editRun_Decel = ReadOnlyField("editRun_Decel", mt::kInitialRunDecel, run);
  c.UpDownRunACCEL = new UpDown("UpDownRunACCEL", c.editRun_Accel, run);
  c.UpDownRunDECEL = new UpDown("UpDownRunDECEL", c.editRun_Decel, run);
  runLayout->addWidget(c.btnRunBackward, 0, 0);
  runLayout->addWidget(c.btnRunReverse, 0, 1);
  runLayout->addWidget(c.btnRunForward, 0, 2);
  runLayout->addWidget(c.btnSpeedDown, 1, 0);
  runLayout->addWidget(c.pnlRun_Max_Speed, 1, 1);
  runLayout->addWidget(c.btnSpeedUp, 1, 2);
  auto* accel = new QHBoxLayout;
  accel->addWidget(c.editRun_Accel);
  accel->addWidget(c.UpDownRunACCEL);
  auto* decel = new QHBoxLayout;
  decel->addWidget(c.editRun_Decel);
  decel->addWidget(c.UpDownRunDECEL);
  // Each acceleration/deceleration row spans all three button columns.
  runLayout->addLayout(accel, 2, 0, 1, 3);
  runLayout->addLayout(decel, 3, 0, 1, 3);
  layout->addWidget(run);
  layout->addStretch();
  return column;
}

QWidget* DirectControlPage::BuildGoUntil() {
  Controls& c = controls_;
  QGroupBox* group = Group("grpGoUntil", mt::kGoUntilGroup, this);
  auto* layout = new QVBoxLayout(group);
  // All three switches start at position 0. Each move calls GoUntilSwitchMoved, which can hide the
  // stop switch.
  c.sliderSettingsCheckInputState = new TwoPositionSwitch(
      "sliderSettingsCheckInputState", motor::texts::kCheckInputSwitch, 0, group);
  c.sliderSettingsRisingFallingEdge =
      new TwoPositionSwitch("sliderSettingsRisingFallingEdge", motor::texts::kEdgeSwitch, 0, group);
  c.sliderSettingsSmoothHardStop =
      new TwoPositionSwitch("sliderSettingsSmoothHardStop", motor::texts::kStopSwitch, 0, group);
  for (TwoPositionSwitch* slider :
       {c.sliderSettingsCheckInputState, c.sliderSettingsRisingFallingEdge,
        c.sliderSettingsSmoothHardStop}) {
    layout->addWidget(slider);
    connect(slider, &TwoPositionSwitch::positionChanged, this,
            &DirectControlPage::GoUntilSwitchMoved);
  }
  auto* input = new QHBoxLayout;
  auto* inputLabel = MakeNamed<QLabel>("lblSW_Input", mt::kInputNumber, group);
  c.cbxSW_Input = new QComboBox(group);
  c.cbxSW_Input->setObjectName(QStringLiteral("cbxSW_Input"));
  for (int item = 0; item < kInputs; ++item) c.cbxSW_Input->addItem(QString::number(item));
  // The selector is handed to input_; btnGoUntil sends input_.Chosen() rather than reading the
  // combo's index itself.
  KeepValidChoice(c.cbxSW_Input, input_);
  inputLabel->setBuddy(c.cbxSW_Input);
  input->addWidget(inputLabel);
  input->addWidget(c.cbxSW_Input);
  input->addStretch();
  layout->addLayout(input);
  c.imgSettingsGoUntil = new MotionPicture(group);
  c.imgSettingsGoUntil->setObjectName(QStringLiteral("imgSettingsGoUntil"));
  // The picture starts from default switches; the constructor's later GoUntilSwitchMoved replaces
  // it with the code of the actual positions.
  c.imgSettingsGoUntil->ShowCode(motor::TGoUntilSwitches{}.Code());
  layout->addWidget(c.imgSettingsGoUntil);
  c.btnGoUntil = Button("btnGoUntil", mt::kGoUntil, group);
  layout->addWidget(c.btnGoUntil);
  return group;
}

QWidget* DirectControlPage::BuildStops() {
  Controls& c = controls_;
  QGroupBox* group = Group("grpStop", mt::kStopGroup, this);
  auto* layout = new QGridLayout(group);
  // The order of these four buttons matches kStops in BindMotions, which pairs them by index.
  c.BtnHardStop = Button("BtnHardStop", mt::kHardStop, group);
  c.BtnHardHiz = Button("BtnHardHiz", mt::kHardHiz, group);
  c.btnSlowSTOP = Button("btnSlowSTOP", mt::kSlowStop, group);
  c.btnSlowHiz = Button("btnSlowHiz", mt::kSlowHiz, group);
  layout->addWidget(c.BtnHardStop, 0, 0);
  layout->addWidget(c.BtnHardHiz, 0, 1);
  layout->addWidget(c.btnSlowSTOP, 1, 0);
  layout->addWidget(c.btnSlowHiz, 1, 1);
  return group;
}

QWidget* DirectControlPage::BuildSpeedParameters() {
  Controls& c = controls_;
  namespace lt = link::texts;
  using motor::TEditorGroup;
  QGroupBox* group = Group("grpSpeedParameters", mt::kSpeedGroup, this);
  auto* layout = new QGridLayout(group);
  // The fields are references into controls_, so the loop below fills the real members in place.
  struct Row {
    QLabel*& label;
    const char* labelName;
    std::string_view caption;
    ParameterEditor*& editor;
    const char* editName;
    TEditorGroup editorGroup;
    const char* text;
    QPushButton*& button;
    const char* buttonName;
  };
  // Each row gives the editor's starting text and the editor group (Speed or Acceleration) it
  // formats by.
  const Row rows[] = {
      {c.lblMaxSpeed, "lblMaxSpeed", lt::kMaxSpeed, c.EditMaxSpeed, "EditMaxSpeed",
       TEditorGroup::Speed, "1000", c.BtnMoveMaxSpeed, "BtnMoveMaxSpeed"},
      {c.lblMinSpeed, "lblMinSpeed", lt::kMinSpeed, c.EditMinSpeed, "EditMinSpeed",
       TEditorGroup::Speed, "100", c.BtnMoveMinSpeed, "BtnMoveMinSpeed"},
      {c.lblAcceleration, "lblAcceleration", lt::kAcceleration, c.EditAcceleration,
       "EditAcceleration", TEditorGroup::Acceleration, "1000", c.BtnMoveAccel, "BtnMoveAccel"},
      {c.lblDeceleration, "lblDeceleration", lt::kDeceleration, c.EditDeceleration,
       "EditDeceleration", TEditorGroup::Acceleration, "1000", c.btnMoveDecel, "btnMoveDecel"},
  };
  // Each row takes two grid rows: the caption across both columns, then the editor and its send
  // button. Example: four rows fill grid rows 0–7, leaving at = 8 for the stretch row.
  int at = 0;
  for (const Row& row : rows) {
    row.label = MakeNamed<QLabel>(row.labelName, row.caption, group);
    row.editor =
        new ParameterEditor(row.editName, row.editorGroup, QString::fromLatin1(row.text), group);
    row.button = Button(row.buttonName, mt::kSend, group);
    layout->addWidget(row.label, at++, 0, 1, 2);
    layout->addWidget(row.editor, at, 0);
    layout->addWidget(row.button, at++, 1);
  }
  layout->setRowStretch(at, 1);
  return group;
}

// ---- Actions ----

void DirectControlPage::SetLink(motor::TDirectControlLink* link) {
  // Each call replaces the previous TDirectControl; passing null removes it, so every button then
  // does nothing.
  panel_ = link != nullptr ? std::make_unique<TDirectControl>(*link) : nullptr;
}

void DirectControlPage::Run(const std::function<void(TDirectControl&)>& action) {
  // Every button action goes through here, so clicks made before SetLink, or after it was given
  // null, are dropped without error.
  if (panel_) action(*panel_);
}

void DirectControlPage::BindMotions() {
  const Controls& c = controls_;
  // The action is taken by value into the slot, so it stays alive as long as the connection does.
  const auto bind = [this](QAbstractButton* button, std::function<void(TDirectControl&)> action) {
    connect(button, &QAbstractButton::clicked, this, [this, action] { Run(action); });
  };
  // Only pointers are captured; the texts are read when the button is clicked, not when it is
  // bound.
  const SignedEditor* step = c.editMoveValue;
  const SignedEditor* coordinate = c.EditMoveCoordinate;
  const QCheckBox* shortest = c.chbxMoveShortestWay;
  // One pass per direction binds the forward or backward button of each of the four motion groups.
  for (const bool forward : {false, true}) {
    const TDirection direction = forward ? TDirection::Forward : TDirection::Backward;
    bind(forward ? c.btnMoveForward : c.btnMoveBackward,
         [direction, step](TDirectControl& p) { p.Move(direction, ToStd(step->Text())); });
    bind(forward ? c.BtnGotoCoordinateForward : c.BtnGotoCoordinateBackward,
         [direction, coordinate, shortest](TDirectControl& p) {
           p.GotoCoordinate(direction, ToStd(coordinate->Text()), shortest->isChecked());
         });
    bind(forward ? c.btnGoHomeForward : c.btnGoHomeBackward,
         [direction](TDirectControl& p) { p.GoHome(direction); });
    bind(forward ? c.btnRunForward : c.btnRunBackward,
         [direction](TDirectControl& p) { p.Run(direction); });
  }
  // A shortest-way move has no direction.
  connect(c.chbxMoveShortestWay, &QCheckBox::toggled, c.BtnGotoCoordinateBackward,
          [button = c.BtnGotoCoordinateBackward](bool ticked) { button->setVisible(!ticked); });
  // Reverse, speed up and speed down take no direction and no value.
  bind(c.btnRunReverse, [](TDirectControl& p) { p.Reverse(); });
  bind(c.btnSpeedUp, [](TDirectControl& p) { p.SpeedUp(); });
  bind(c.btnSpeedDown, [](TDirectControl& p) { p.SpeedDown(); });
  const QLineEdit* accel = c.editRun_Accel;
  const QLineEdit* decel = c.editRun_Decel;
  // The step sends the field's current text together with the UpDown's delta; the field changes
  // only when ShowState writes the reported value.
  connect(c.UpDownRunACCEL, &UpDown::stepped, this, [this, accel](int delta) {
    Run([accel, delta](TDirectControl& p) { p.StepRunAcceleration(ToStd(accel->text()), delta); });
  });
  connect(c.UpDownRunDECEL, &UpDown::stepped, this, [this, decel](int delta) {
    Run([decel, delta](TDirectControl& p) { p.StepRunDeceleration(ToStd(decel->text()), delta); });
  });
  // The switches are refreshed first, so the picture and the stop switch's visibility match the
  // switches that are sent.
  bind(c.btnGoUntil, [this](TDirectControl& p) {
    GoUntilSwitchMoved();
    p.GoUntil(input_.Chosen(), GoUntilSwitches());
  });
  static constexpr motor::TStopKind kStops[] = {
      motor::TStopKind::HardStop, motor::TStopKind::HardHiz, motor::TStopKind::SlowStop,
      motor::TStopKind::SlowHiz};
  // This array and kStops are paired by index.
  const std::array<QPushButton*, 4> stops = {c.BtnHardStop, c.BtnHardHiz, c.btnSlowSTOP,
                                             c.btnSlowHiz};
  for (std::size_t k = 0; k < stops.size(); ++k) {
    const motor::TStopKind kind = kStops[k];
    bind(stops[k], [kind](TDirectControl& p) { p.Stop(kind); });
  }
  // Both the side button and the strip button open or close the same panel.
  for (QToolButton* edge : {c.btnHideShowParametersPanel, c.btnHideShowParametersPanel1}) {
    connect(edge, &QToolButton::clicked, this, &DirectControlPage::ToggleParameters);
  }
}

void DirectControlPage::BindSpeedParameters() {
  const Controls& c = controls_;
  using motor::TPanelParameter;
  // Each send button is paired with the parameter it sets and the editor it reads.
  const std::pair<QPushButton*, std::pair<TPanelParameter, const ParameterEditor*>> sends[] = {
      {c.BtnMoveMaxSpeed, {TPanelParameter::MaxSpeed, c.EditMaxSpeed}},
      {c.BtnMoveMinSpeed, {TPanelParameter::MinSpeed, c.EditMinSpeed}},
      {c.BtnMoveAccel, {TPanelParameter::Acceleration, c.EditAcceleration}},
      {c.btnMoveDecel, {TPanelParameter::Deceleration, c.EditDeceleration}},
  };
  for (const auto& [button, what] : sends) {
    const auto [parameter, editor] = what;
    // Structured bindings cannot be captured directly by a lambda in C++17, so they are copied
    // through init-captures.
    connect(button, &QPushButton::clicked, this, [this, parameter = parameter, editor = editor] {
      Run([parameter, editor](TDirectControl& p) {
        p.SendParameter(parameter, ToStd(editor->Text()));
      });
    });
  }
}

// The values are listed in the order of the TGoUntilSwitches initializer: check input, edge, stop.
motor::TGoUntilSwitches DirectControlPage::GoUntilSwitches() const {
  const Controls& c = controls_;
  return {c.sliderSettingsCheckInputState->Position(),
          c.sliderSettingsRisingFallingEdge->Position(),
          c.sliderSettingsSmoothHardStop->Position()};
}

// A falling edge always stops hard: its stop switch goes; the diagram follows the code.
void DirectControlPage::GoUntilSwitchMoved() {
  // Runs on each switch move, at construction and before each GoUntil is sent.
  const motor::TGoUntilSwitches switches = GoUntilSwitches();
  controls_.sliderSettingsSmoothHardStop->setVisible(switches.StopSwitchShown());
  controls_.imgSettingsGoUntil->ShowCode(switches.Code());
}

void DirectControlPage::ToggleParameters() {
  const Controls& c = controls_;
  // isHidden reflects only an explicit hide, whereas isVisible would also be false whenever the
  // page itself is not shown, which would break the toggle.
  const bool show = c.scrbxSettings->isHidden();
  c.scrbxSettings->setVisible(show);
  // The arrow points left while the panel is closed and right once it is open.
  c.btnHideShowParametersPanel->setArrowType(show ? Qt::RightArrow : Qt::LeftArrow);
  c.btnHideShowParametersPanel1->setChecked(show);
}

// ---- What the controller says ----

void DirectControlPage::ApplyModel(const link::TDeviceDescription& description) {
  // The page itself uses nothing from the model; only the parameters panel does.
  controls_.scrbxSettings->ApplyModel(description);
}

void DirectControlPage::ShowState(const link::TStateChanges& changed,
                                  const link::TControllerState& s) {
  const Controls& c = controls_;
  using link::TStateField;
  // Each branch below runs only when its field is flagged, so unchanged widgets keep their text.
  const auto is = [&changed](TStateField field) { return link::Changed(changed, field); };
  // The warning shows for any RunStop value other than 1, including values not yet reported.
  if (is(TStateField::RunStop)) c.pnlWarning->setVisible(s.RunStop != 1);
  if (is(TStateField::MotorParameters)) {
    namespace lt = link::texts;
    // Empty reported texts fall back to the texts the controls started with; for example, this
    // resets the four labels to their plain captions.
    c.pnlRun_Max_Speed->setText(Reported(s.PanelMaxSpeedText, mt::kInitialMaxSpeed));
    c.editRun_Accel->setText(Reported(s.PanelAccelerationText, mt::kInitialRunAccel));
    c.editRun_Decel->setText(Reported(s.PanelDecelerationText, mt::kInitialRunDecel));
    c.lblMaxSpeed->setText(Reported(s.MaxSpeedText, lt::kMaxSpeed));
    c.lblMinSpeed->setText(Reported(s.MinSpeedText, lt::kMinSpeed));
    c.lblAcceleration->setText(Reported(s.AccelerationText, lt::kAcceleration));
    c.lblDeceleration->setText(Reported(s.DecelerationText, lt::kDeceleration));
    c.scrbxSettings->ShowState(s);
  }
  // These three texts have no fallback: an empty text clears the label.
  if (is(TStateField::Position)) c.lblPosition->setText(ToQt(s.PositionText));
  if (is(TStateField::Speed)) c.lblSpeed->setText(ToQt(s.SpeedText));
  if (is(TStateField::Direction)) c.lblDirection->setText(ToQt(s.DirectionText));
  if (is(TStateField::MotorStatus)) {
    // Lamp k takes its colour from MotorLamps[k]; c.lamps.size() sets the count.
    for (std::size_t k = 0; k < c.lamps.size(); ++k)
      c.lamps[k]->SetColor(LampColor(s.MotorLamps[k]));
  }
}

void DirectControlPage::TakeAnswer(const link::TAcceptedAnswer& answer) {
  controls_.scrbxSettings->TakeAnswer(answer);
}

// isHidden is used so the result reflects the RunStop state even when the page itself is not on
// screen.
bool DirectControlPage::WarningShown() const { return !controls_.pnlWarning->isHidden(); }

void DirectControlPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The warning is in no layout, so it has to be stretched over the page by hand on every resize.
  controls_.pnlWarning->setGeometry(rect());
}

}  // namespace quarn::ui
