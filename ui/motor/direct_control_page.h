// The direct-control page of the main window (TabSheetKLEM_Modbus_DirectControl): drive the
// motor by hand and set its parameters. The buttons run the rules of motor::TDirectControl; the
// texts, switches and lamps follow the controller state and the controller's answers, which the
// window hands the page. While the controller is not in RUN a warning covers the page.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "link/device/device_description.h"
#include "link/session/controller_state.h"
#include "motor/direct_control.h"
#include "motor/value_editing.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace quarn::ui {

class Lamp;
class MotionPicture;
class ParameterEditor;
class ParametersPanel;
class SignedEditor;
class TwoPositionSwitch;
class UpDown;

class DirectControlPage : public QWidget {
  Q_OBJECT

 public:
  struct Controls {
    QPushButton* btnGoHomeBackward = nullptr;
    QPushButton* btnGoHomeForward = nullptr;
    MotionPicture* imgGoHome = nullptr;
    QPushButton* btnMoveBackward = nullptr;
    QPushButton* btnMoveForward = nullptr;
    SignedEditor* editMoveValue = nullptr;
    QPushButton* BtnGotoCoordinateBackward = nullptr;
    QPushButton* BtnGotoCoordinateForward = nullptr;
    SignedEditor* EditMoveCoordinate = nullptr;
    QCheckBox* chbxMoveShortestWay = nullptr;
    QPushButton* btnRunBackward = nullptr;
    QPushButton* btnRunForward = nullptr;
    QPushButton* btnRunReverse = nullptr;
    QPushButton* btnSpeedUp = nullptr;
    QPushButton* btnSpeedDown = nullptr;
    QLabel* pnlRun_Max_Speed = nullptr;
    QLineEdit* editRun_Accel = nullptr;
    QLineEdit* editRun_Decel = nullptr;
    UpDown* UpDownRunACCEL = nullptr;
    UpDown* UpDownRunDECEL = nullptr;
    TwoPositionSwitch* sliderSettingsCheckInputState = nullptr;
    TwoPositionSwitch* sliderSettingsRisingFallingEdge = nullptr;
    TwoPositionSwitch* sliderSettingsSmoothHardStop = nullptr;
    QComboBox* cbxSW_Input = nullptr;
    MotionPicture* imgSettingsGoUntil = nullptr;
    QPushButton* btnGoUntil = nullptr;
    QPushButton* BtnHardStop = nullptr;
    QPushButton* BtnHardHiz = nullptr;
    QPushButton* btnSlowSTOP = nullptr;
    QPushButton* btnSlowHiz = nullptr;
    QLabel* lblMaxSpeed = nullptr;
    QLabel* lblMinSpeed = nullptr;
    QLabel* lblAcceleration = nullptr;
    QLabel* lblDeceleration = nullptr;
    ParameterEditor* EditMaxSpeed = nullptr;
    ParameterEditor* EditMinSpeed = nullptr;
    ParameterEditor* EditAcceleration = nullptr;
    ParameterEditor* EditDeceleration = nullptr;
    QPushButton* BtnMoveMaxSpeed = nullptr;
    QPushButton* BtnMoveMinSpeed = nullptr;
    QPushButton* BtnMoveAccel = nullptr;
    QPushButton* btnMoveDecel = nullptr;
    QToolButton* btnHideShowParametersPanel = nullptr;
    QToolButton* btnHideShowParametersPanel1 = nullptr;
    ParametersPanel* scrbxSettings = nullptr;
    QLabel* pnlWarning = nullptr;
    // The motor as the status poll reports it.
    QLabel* lblPosition = nullptr;
    QLabel* lblSpeed = nullptr;
    QLabel* lblDirection = nullptr;
    std::array<Lamp*, link::kMotorLampCount> lamps{};
  };

  explicit DirectControlPage(QWidget* parent = nullptr);
  ~DirectControlPage() override;

  const Controls& controls() const { return controls_; }
  // The link the buttons send through; null (nothing is sent) until the window has one.
  void SetLink(motor::TDirectControlLink* link);
  motor::TDirectControl* Panel() const { return panel_.get(); }

  void ApplyModel(const link::TDeviceDescription& description);
  // The parts of the controller state that changed.
  void ShowState(const link::TStateChanges& changed, const link::TControllerState& state);
  // An answer the link accepted: the switches and boxes the answers of the parameters set.
  void TakeAnswer(const link::TAcceptedAnswer& answer);
  // The warning that covers the page while the controller is not in RUN.
  bool WarningShown() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* BuildStatusStrip();
  QWidget* BuildMotions();
  QWidget* BuildGoUntil();
  QWidget* BuildStops();
  QWidget* BuildSpeedParameters();
  void BindMotions();
  void BindSpeedParameters();
  void GoUntilSwitchMoved();
  motor::TGoUntilSwitches GoUntilSwitches() const;
  void ToggleParameters();
  void Run(const std::function<void(motor::TDirectControl&)>& action);

  Controls controls_;
  std::unique_ptr<motor::TDirectControl> panel_;
  motor::TRememberedChoice input_;
};

}  // namespace quarn::ui
