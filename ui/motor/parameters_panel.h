// The parameters panel of the direct-control page (scrbxSettings): the motor's speed, current,
// microstep, full-step, go-until and error-handling parameters, each with its "Change" button,
// and "Read parameters" / "Apply all parameters". The texts beside the editors show what the
// controller reported last.
#pragma once

#include <QScrollArea>
#include <array>
#include <functional>

#include "link/device/device_description.h"
#include "link/session/controller_state.h"
#include "motor/direct_control.h"
#include "motor/value_editing.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace quarn::ui {

class ParameterEditor;
class TwoPositionSwitch;

class ParametersPanel : public QScrollArea {
  Q_OBJECT

 public:
  struct Controls {
    QPushButton* btnSettingsReadAllParameters = nullptr;
    QPushButton* btnSettingsApplyAllParameters = nullptr;
    QLabel* lblSettingsMaxSpeed = nullptr;
    ParameterEditor* EditSettingsMaxSpeed = nullptr;
    QPushButton* btnSettingsMaxSpeed = nullptr;
    QLabel* lblSettingsMinSpeed = nullptr;
    ParameterEditor* EditSettingsMinSpeed = nullptr;
    QPushButton* btnSettingsMinSpeed = nullptr;
    TwoPositionSwitch* sliderCMIN_SPD_EN = nullptr;
    QPushButton* btnSettingsSetCMINSpeed = nullptr;
    QLabel* lblSettingsFullStepSpeed = nullptr;
    ParameterEditor* EditSettingsFullStepSpeed = nullptr;
    QPushButton* btnSettingsSetFSSPEED = nullptr;
    TwoPositionSwitch* sliderFS_SW_EN = nullptr;
    QPushButton* btnSettingsEN_FS_Speed = nullptr;
    QLabel* lblSettingsACCEL = nullptr;
    ParameterEditor* EditSettingsACCEL = nullptr;
    QPushButton* btnSettingsACCEL = nullptr;
    QLabel* lblSettingsDECEL = nullptr;
    ParameterEditor* EditSettingsDECEL = nullptr;
    QPushButton* btnSettingsDECEL = nullptr;
    QLabel* lblSettingsWORK_CURRENT = nullptr;
    ParameterEditor* EditSettingsWORK_CURRENT = nullptr;
    QPushButton* btnSettingsWorkCurrent = nullptr;
    QLabel* lblSettingsHOLD_CURRENT = nullptr;
    ParameterEditor* EditSettingsHOLD_CURRENT = nullptr;
    QPushButton* btnSettingsHoldCurrent = nullptr;
    QLabel* lblSettingsMicrostepping = nullptr;
    QComboBox* cbxSettingsMicrostepping = nullptr;
    QPushButton* btnSettingsMicrostep = nullptr;
    QLabel* lblSettingsGOUNTIL_INPUT = nullptr;
    QComboBox* cbxSettingsGOUNTIL_INPUT = nullptr;
    QPushButton* btnSettingsGoUntil = nullptr;
    std::array<QCheckBox*, 4> chbxErrorHandling{};
    QPushButton* btnSettingsErrorSetHiz = nullptr;
  };

  // `panel` answers the rules the buttons run; null while there is no link.
  explicit ParametersPanel(std::function<motor::TDirectControl*()> panel,
                           QWidget* parent = nullptr);

  const Controls& controls() const { return controls_; }
  // Everything "Apply all parameters" sends, as the panel stands.
  motor::TPanelParameters Values() const;

  void ApplyModel(const link::TDeviceDescription& description);
  void ShowState(const link::TControllerState& state);
  void TakeAnswer(const link::TAcceptedAnswer& answer);

 private:
  QWidget* BuildContents();
  void BindButtons();
  void Run(const std::function<void(motor::TDirectControl&)>& action);

  std::function<motor::TDirectControl*()> panel_;
  Controls controls_;
  motor::TRememberedChoice microstep_;
  motor::TRememberedChoice goUntilInput_;
};

}  // namespace quarn::ui
