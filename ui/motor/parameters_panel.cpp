/*
 * Builds the scrollable parameters panel as one grid of rows, each made of a label, an editor,
 * slider or combo box, and a "Change" button, then wires every button to a rule of the
 * direct-control object. A click looks that object up afresh through Run, so clicks do nothing
 * while the callback yields null. Values gathers the controls' current contents for "Apply all
 * parameters" and the error-handling button. ShowState rewrites the labels from the controller's
 * reported texts, and TakeAnswer moves the two switches and the error boxes from accepted answers.
 * BindButtons must follow BuildContents, since the bindings capture the control pointers it fills.
 */
#include "ui/motor/parameters_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "link/device/register_map.h"
#include "link/session/link_texts.h"
#include "motor/motor_texts.h"
#include "ui/motor/motor_page_texts.h"
#include "ui/motor/two_position_switch.h"
#include "ui/motor/value_editors.h"
#include "ui/widgets/named_widgets.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {

namespace mt = motor_texts;
using motor::TEditorGroup;

namespace {

// Entries of the go-until input selector, numbered "0" to "7".
constexpr int kSelectorItems = 8;

QPushButton* ChangeButton(const char* name, QWidget* parent) {
  auto* button = MakeNamed<QPushButton>(name, mt::kChange, parent);
  // Turns off auto-default, so that where a dialog holds the panel, a focused "Change" button does
  // not take Enter as a click.
  button->setAutoDefault(false);
  return button;
}

// The label's text: what the controller reported, or the caption alone before that.
void Show(QLabel* label, const std::string& text, std::string_view caption) {
  // An empty reported text falls back to the caption: an empty MaxSpeedText leaves the label
  // reading kMaxSpeed.
  label->setText(ToQt(text.empty() ? caption : std::string_view(text)));
}

}  // namespace

// The callback is kept rather than a pointer, so each click asks for the direct-control object
// current at that moment.
ParametersPanel::ParametersPanel(std::function<motor::TDirectControl*()> panel, QWidget* parent)
    : QScrollArea(parent), panel_(std::move(panel)) {
  setObjectName(QStringLiteral("scrbxSettings"));
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The contents must exist before the width is fixed, because the width is taken from their
  // minimum size hint.
  setWidget(BuildContents());
  // As narrow as its rows allow (the switches' texts wrap), so that the page keeps its room.
  setFixedWidth(widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() +
                2 * frameWidth() + 4);
  // Runs last, because the bound lambdas capture the pointers that BuildContents stored in
  // controls_.
  BindButtons();
}

QWidget* ParametersPanel::BuildContents() {
  auto* contents = new QWidget(this);
  auto* grid = new QGridLayout(contents);
  grid->setVerticalSpacing(3);
  Controls& c = controls_;
  // Each row++ moves the next widget one grid row down; a bare row keeps an editor and its button
  // on the same row.
  int row = 0;
  c.btnSettingsReadAllParameters =
      MakeNamed<QPushButton>("btnSettingsReadAllParameters", mt::kReadParameters, contents);
  c.btnSettingsApplyAllParameters =
      MakeNamed<QPushButton>("btnSettingsApplyAllParameters", mt::kApplyParameters, contents);
  // Both buttons span all three columns, one row each.
  grid->addWidget(c.btnSettingsReadAllParameters, row++, 0, 1, 3);
  grid->addWidget(c.btnSettingsApplyAllParameters, row++, 0, 1, 3);

  // A label with what the controller says, the editor and its "Change" button.
  const auto editorRow = [&](QLabel*& label, const char* labelName, std::string_view caption,
                             ParameterEditor*& editor, const char* editName, TEditorGroup group,
                             const char* text, QPushButton*& button, const char* buttonName) {
    label = MakeNamed<QLabel>(labelName, caption, contents);
    editor = new ParameterEditor(editName, group, QString::fromLatin1(text), contents);
    button = ChangeButton(buttonName, contents);
    grid->addWidget(label, row++, 0, 1, 3);
    grid->addWidget(editor, row, 0, 1, 2);
    grid->addWidget(button, row++, 2);
  };
  // Uses a single row: the switch in columns 0-1 and its button in column 2. `position` is the
  // switch's starting position.
  const auto switchRow = [&](TwoPositionSwitch*& slider, const char* name,
                             motor::texts::SwitchTexts texts, int position, QPushButton*& button,
                             const char* buttonName) {
    slider = new TwoPositionSwitch(name, texts, position, contents);
    button = ChangeButton(buttonName, contents);
    grid->addWidget(slider, row, 0, 1, 2);
    grid->addWidget(button, row++, 2);
  };
  namespace lt = link::texts;
  editorRow(c.lblSettingsMaxSpeed, "lblSettingsMaxSpeed", lt::kMaxSpeed, c.EditSettingsMaxSpeed,
            "EditSettingsMaxSpeed", TEditorGroup::Speed, "1000", c.btnSettingsMaxSpeed,
            "btnSettingsMaxSpeed");
  editorRow(c.lblSettingsMinSpeed, "lblSettingsMinSpeed", lt::kMinSpeed, c.EditSettingsMinSpeed,
            "EditSettingsMinSpeed", TEditorGroup::Speed, "100", c.btnSettingsMinSpeed,
            "btnSettingsMinSpeed");
  switchRow(c.sliderCMIN_SPD_EN, "sliderCMIN_SPD_EN", motor::texts::kMinSpeedSwitch, 1,
            c.btnSettingsSetCMINSpeed, "btnSettingsSetCMINSpeed");
  editorRow(c.lblSettingsFullStepSpeed, "lblSettingsFullStepSpeed", mt::kFullStepSpeed,
            c.EditSettingsFullStepSpeed, "EditSettingsFullStepSpeed", TEditorGroup::Speed, "1000",
            c.btnSettingsSetFSSPEED, "btnSettingsSetFSSPEED");
  switchRow(c.sliderFS_SW_EN, "sliderFS_SW_EN", motor::texts::kFullStepSwitch, 0,
            c.btnSettingsEN_FS_Speed, "btnSettingsEN_FS_Speed");
  editorRow(c.lblSettingsACCEL, "lblSettingsACCEL", lt::kAcceleration, c.EditSettingsACCEL,
            "EditSettingsACCEL", TEditorGroup::Acceleration, "1000", c.btnSettingsACCEL,
            "btnSettingsACCEL");
  editorRow(c.lblSettingsDECEL, "lblSettingsDECEL", lt::kDeceleration, c.EditSettingsDECEL,
            "EditSettingsDECEL", TEditorGroup::Acceleration, "1000", c.btnSettingsDECEL,
            "btnSettingsDECEL");
  editorRow(c.lblSettingsWORK_CURRENT, "lblSettingsWORK_CURRENT", lt::kWorkCurrentAll,
            c.EditSettingsWORK_CURRENT, "EditSettingsWORK_CURRENT", TEditorGroup::Current, "1500",
            c.btnSettingsWorkCurrent, "btnSettingsWorkCurrent");
  editorRow(c.lblSettingsHOLD_CURRENT, "lblSettingsHOLD_CURRENT", lt::kHoldingCurrent,
            c.EditSettingsHOLD_CURRENT, "EditSettingsHOLD_CURRENT", TEditorGroup::Current, "1200",
            c.btnSettingsHoldCurrent, "btnSettingsHoldCurrent");

  c.lblSettingsMicrostepping =
      MakeNamed<QLabel>("lblSettingsMicrostepping", mt::kMicrostepping, contents);
  c.cbxSettingsMicrostepping = new QComboBox(contents);
  c.cbxSettingsMicrostepping->setObjectName(QStringLiteral("cbxSettingsMicrostepping"));
  for (std::string_view item : motor::texts::kPanelMicrosteps) {
    c.cbxSettingsMicrostepping->addItem(ToQt(item));
  }
  // Values and the Microstep button read microstep_, not the combo box itself.
  KeepValidChoice(c.cbxSettingsMicrostepping, microstep_);
  c.btnSettingsMicrostep = ChangeButton("btnSettingsMicrostep", contents);
  grid->addWidget(c.lblSettingsMicrostepping, row++, 0, 1, 3);
  grid->addWidget(c.cbxSettingsMicrostepping, row, 0, 1, 2);
  grid->addWidget(c.btnSettingsMicrostep, row++, 2);

  c.lblSettingsGOUNTIL_INPUT =
      MakeNamed<QLabel>("lblSettingsGOUNTIL_INPUT", lt::kGoUntilInput, contents);
  c.cbxSettingsGOUNTIL_INPUT = new QComboBox(contents);
  c.cbxSettingsGOUNTIL_INPUT->setObjectName(QStringLiteral("cbxSettingsGOUNTIL_INPUT"));
  for (int input = 0; input < kSelectorItems; ++input) {
    c.cbxSettingsGOUNTIL_INPUT->addItem(QString::number(input));
  }
  KeepValidChoice(c.cbxSettingsGOUNTIL_INPUT, goUntilInput_);
  c.btnSettingsGoUntil = ChangeButton("btnSettingsGoUntil", contents);
  grid->addWidget(c.lblSettingsGOUNTIL_INPUT, row++, 0, 1, 3);
  grid->addWidget(c.cbxSettingsGOUNTIL_INPUT, row, 0, 1, 2);
  grid->addWidget(c.btnSettingsGoUntil, row++, 2);

  grid->addWidget(MakeNamed<QLabel>("lblDeenergize", mt::kDeenergize, contents), row++, 0, 1, 3);
  // The first two boxes start ticked and the last two clear, in the order of kBoxNames.
  const std::array<bool, 4> ticked = {true, true, false, false};
  static constexpr const char* kBoxNames[] = {"chbxThermalError", "chbxSoftwareError",
                                              "chbxCmdError", "chbxDataError"};
  // The same bit indexes kBoxNames, ticked and kErrorHandlingBoxes, so each must hold at least as
  // many entries as chbxErrorHandling, which has four.
  for (std::size_t bit = 0; bit < c.chbxErrorHandling.size(); ++bit) {
    c.chbxErrorHandling[bit] =
        MakeNamed<QCheckBox>(kBoxNames[bit], motor::texts::kErrorHandlingBoxes[bit], contents);
    c.chbxErrorHandling[bit]->setChecked(ticked[bit]);
    grid->addWidget(c.chbxErrorHandling[bit], row++, 0, 1, 2);
  }
  c.btnSettingsErrorSetHiz = ChangeButton("btnSettingsErrorSetHiz", contents);
  // row has already moved past the last box, so row - 1 puts the button beside that box.
  grid->addWidget(c.btnSettingsErrorSetHiz, row - 1, 2);
  // The stretch goes on the empty row after the last one, pushing every row to the top when the
  // area is taller than the contents.
  grid->setRowStretch(row, 1);
  return contents;
}

// With no link the callback returns null and the action is dropped without any message.
void ParametersPanel::Run(const std::function<void(motor::TDirectControl&)>& action) {
  if (motor::TDirectControl* panel = panel_()) action(*panel);
}

void ParametersPanel::BindButtons() {
  using motor::TDirectControl;
  using motor::TPanelParameter;
  const Controls& c = controls_;
  // The action is captured by value so it outlives this call. Passing `this` as the context ends
  // the connection when the panel is destroyed.
  const auto bind = [this](QPushButton* button, std::function<void(TDirectControl&)> action) {
    connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  };
  // A parameter with its own editor, range-checked against its register's row.
  const auto bindParameter = [&bind](QPushButton* button, TPanelParameter parameter,
                                     const ParameterEditor* editor) {
    // The editor's text is read at click time, not when the button is bound.
    bind(button, [parameter, editor](TDirectControl& p) {
      p.SendParameter(parameter, ToStd(editor->Text()));
    });
  };
  bind(c.btnSettingsReadAllParameters, [](TDirectControl& p) { p.ReadAll(); });
  // Values() is taken at the moment of the click, so it sends whatever the controls show then.
  bind(c.btnSettingsApplyAllParameters, [this](TDirectControl& p) { p.ApplyAll(Values()); });
  bindParameter(c.btnSettingsMaxSpeed, TPanelParameter::MaxSpeed, c.EditSettingsMaxSpeed);
  bindParameter(c.btnSettingsMinSpeed, TPanelParameter::MinSpeed, c.EditSettingsMinSpeed);
  bindParameter(c.btnSettingsSetFSSPEED, TPanelParameter::FullStepSpeed,
                c.EditSettingsFullStepSpeed);
  bindParameter(c.btnSettingsACCEL, TPanelParameter::Acceleration, c.EditSettingsACCEL);
  bindParameter(c.btnSettingsDECEL, TPanelParameter::Deceleration, c.EditSettingsDECEL);
  // The currents go through their own send calls rather than SendParameter, and the lambdas
  // capture copies of these editor pointers.
  const ParameterEditor* work = c.EditSettingsWORK_CURRENT;
  const ParameterEditor* hold = c.EditSettingsHOLD_CURRENT;
  bind(c.btnSettingsWorkCurrent,
       [work](TDirectControl& p) { p.SendWorkCurrent(ToStd(work->Text())); });
  bind(c.btnSettingsHoldCurrent,
       [hold](TDirectControl& p) { p.SendHoldCurrent(ToStd(hold->Text())); });
  // microstep_.Chosen() is what is sent, not the combo box's current index.
  bind(c.btnSettingsMicrostep, [this](TDirectControl& p) { p.SendMicrostep(microstep_.Chosen()); });
  const TwoPositionSwitch* fullStep = c.sliderFS_SW_EN;
  const TwoPositionSwitch* minSpeed = c.sliderCMIN_SPD_EN;
  bind(c.btnSettingsEN_FS_Speed,
       [fullStep](TDirectControl& p) { p.SendFullStepSwitch(fullStep->Position()); });
  bind(c.btnSettingsSetCMINSpeed,
       [minSpeed](TDirectControl& p) { p.SendMinSpeedSwitch(minSpeed->Position()); });
  bind(c.btnSettingsGoUntil,
       [this](TDirectControl& p) { p.SendGoUntilInput(goUntilInput_.Chosen()); });
  bind(c.btnSettingsErrorSetHiz,
       [this](TDirectControl& p) { p.SendErrorHandling(Values().ErrorHandling); });
}

// Reads every control afresh. Editor texts go out unchecked as strings, switch positions as slider
// values, and the two selectors through their remembered choices.
motor::TPanelParameters ParametersPanel::Values() const {
  const Controls& c = controls_;
  motor::TPanelParameters values;
  values.MaxSpeed = ToStd(c.EditSettingsMaxSpeed->Text());
  values.MinSpeed = ToStd(c.EditSettingsMinSpeed->Text());
  values.FullStepSpeed = ToStd(c.EditSettingsFullStepSpeed->Text());
  values.Acceleration = ToStd(c.EditSettingsACCEL->Text());
  values.Deceleration = ToStd(c.EditSettingsDECEL->Text());
  values.WorkCurrent = ToStd(c.EditSettingsWORK_CURRENT->Text());
  values.HoldCurrent = ToStd(c.EditSettingsHOLD_CURRENT->Text());
  values.MinSpeedSwitch = c.sliderCMIN_SPD_EN->Position();
  values.FullStepSwitch = c.sliderFS_SW_EN->Position();
  values.MicrostepIndex = microstep_.Chosen();
  values.GoUntilInput = goUntilInput_.Chosen();
  // Bit i comes from box i, in the same order as kBoxNames.
  for (std::size_t bit = 0; bit < c.chbxErrorHandling.size(); ++bit) {
    values.ErrorHandling[bit] = c.chbxErrorHandling[bit]->isChecked();
  }
  return values;
}

// The current editors start at the highest current of the model.
void ParametersPanel::ApplyModel(const link::TDeviceDescription& description) {
  // A field whose register name is empty counts as absent for this model, and its editor keeps its
  // earlier text, such as the starting "1500" for the working current.
  const link::TFieldDescr work = link::FindField("SET_RUN_CUR", description);
  const link::TFieldDescr hold = link::FindField("SET_HOLD_CUR", description);
  if (!work.Register.Name.empty()) {
    // With a MaxValue of 3000 the editor shows "3000".
    controls_.EditSettingsWORK_CURRENT->SetText(QString::number(work.MaxValue));
  }
  if (!hold.Register.Name.empty()) {
    controls_.EditSettingsHOLD_CURRENT->SetText(QString::number(hold.MaxValue));
  }
}

void ParametersPanel::ShowState(const link::TControllerState& s) {
  const Controls& c = controls_;
  namespace lt = link::texts;
  Show(c.lblSettingsMaxSpeed, s.MaxSpeedText, lt::kMaxSpeed);
  Show(c.lblSettingsMinSpeed, s.MinSpeedText, lt::kMinSpeed);
  Show(c.lblSettingsFullStepSpeed, s.FullStepSpeedText, mt::kFullStepSpeed);
  Show(c.lblSettingsACCEL, s.AccelerationText, lt::kAcceleration);
  Show(c.lblSettingsDECEL, s.DecelerationText, lt::kDeceleration);
  Show(c.lblSettingsWORK_CURRENT, s.WorkCurrentText, lt::kWorkCurrentAll);
  Show(c.lblSettingsHOLD_CURRENT, s.HoldCurrentText, lt::kHoldingCurrent);
  Show(c.lblSettingsMicrostepping, s.MicrostepText, mt::kMicrostepping);
  Show(c.lblSettingsGOUNTIL_INPUT, s.GoUntilInputText, lt::kGoUntilInput);
}

void ParametersPanel::TakeAnswer(const link::TAcceptedAnswer& answer) {
  const Controls& c = controls_;
  // PanelAnswerOf maps the answer's function and address to the control it concerns. Answers
  // mapped to None change nothing here.
  switch (motor::PanelAnswerOf(answer.Function, answer.Address)) {
    case motor::TPanelAnswer::MinSpeedSwitch:
      // SetPosition blocks the slider's signals, so an answer moves the switch without emitting
      // positionChanged.
      c.sliderCMIN_SPD_EN->SetPosition(motor::MinSpeedSwitchPosition(answer.Value));
      break;
    case motor::TPanelAnswer::FullStepSwitch:
      c.sliderFS_SW_EN->SetPosition(motor::FullStepSwitchPosition(answer.Value));
      break;
    case motor::TPanelAnswer::ErrorHandling: {
      // The decoded flags come back in box order, and box i is ticked from flag i.
      const std::array<bool, 4> boxes = motor::ErrorHandlingBoxes(answer.Value);
      for (std::size_t bit = 0; bit < boxes.size(); ++bit) {
        c.chbxErrorHandling[bit]->setChecked(boxes[bit]);
      }
      break;
    }
    case motor::TPanelAnswer::None:
      break;
  }
}

}  // namespace quarn::ui
