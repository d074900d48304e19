// The motor pages driven through their widgets on the offscreen platform: the direct-control
// page over a recording link, and the "Motor control commands" page over a ladder page.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "link/device/current_description.h"
#include "link/device/device_models.h"
#include "motor/motor_texts.h"
#include "motor/parameter_groups.h"
#include "tests/motor/recording_direct_link.h"
#include "tests/ui/ladder/ladder_test_support.h"
#include "ui/ladder/ladder_tool_bar.h"
#include "ui/motor/all_parameters_dialog.h"
#include "ui/motor/direct_control_page.h"
#include "ui/motor/entry_condition_box.h"
#include "ui/motor/motion_pictures.h"
#include "ui/motor/motor_binding.h"
#include "ui/motor/motor_commands_page.h"
#include "ui/motor/parameter_group_box.h"
#include "ui/motor/parameters_panel.h"
#include "ui/motor/two_position_switch.h"
#include "ui/motor/up_down.h"
#include "ui/motor/value_editors.h"

using quarn::motor::testing::Describe;
using quarn::motor::testing::RecordingDirectLink;
using quarn::ui::DirectControlPage;
using quarn::ui::MotorCommandsPage;
using quarn::ui::testing::PageFixture;
using quarn::ui::testing::WhenModal;
namespace ql = quarn::link;

namespace {

// The last request the page handed the link, as text.
QString Last(const RecordingDirectLink& recorded) {
  return recorded.requests.empty() ? QString()
                                   : QString::fromStdString(Describe(recorded.requests.back()));
}

void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  emit edit->editingFinished();
}

ql::TStateChanges Only(ql::TStateField field) {
  ql::TStateChanges changes;
  ql::Mark(changes, field);
  return changes;
}

}  // namespace

class MotorPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(ql::SelectModel(ql::ModelList()[2])); }  // KLEM-B
  void cleanup() { ql::ClearCurrentDescription(); }

  // The panel's main path: covered until RUN, a move, go until with its diagram, a parameter
  // stepped and sent, the parameters panel and the answers that set its switches.
  void directControlMainPath() {
    RecordingDirectLink recorded;
    DirectControlPage page;
    page.resize(1100, 650);
    page.show();
    const DirectControlPage::Controls& c = page.controls();
    QVERIFY(page.WarningShown());
    ql::TControllerState state = ql::InitialControllerState();
    state.RunStop = 1;
    page.ShowState(Only(ql::TStateField::RunStop), state);
    QVERIFY(!page.WarningShown());

    QTest::mouseClick(c.btnMoveForward, Qt::LeftButton);  // no link yet: nothing happens
    page.SetLink(&recorded);
    Type(c.editMoveValue->Edit(), QStringLiteral("-5"));
    QTest::mouseClick(c.btnMoveForward, Qt::LeftButton);
    QCOMPARE(Last(recorded), QStringLiteral("List run: SET_FDIR=1 SET_TARGET_POS=-5 "
                                            "CMD_INC_MOVE=1 APPLY_CMD=1"));
    QTest::mouseClick(c.editMoveValue->findChild<QToolButton*>(QStringLiteral("UpDownMoveValueUp")),
                      Qt::LeftButton);
    QCOMPARE(c.editMoveValue->Text(), QStringLiteral("-4"));

    // A falling edge hides the stop switch; the diagram and the code follow.
    QCOMPARE(c.imgSettingsGoUntil->PictureName(), QStringLiteral("GOUNTIL_CMD5"));
    c.sliderSettingsRisingFallingEdge->Slider()->setValue(1);
    QVERIFY(c.sliderSettingsSmoothHardStop->isHidden());
    QCOMPARE(c.imgSettingsGoUntil->PictureName(), QStringLiteral("GOUNTIL_CMD9"));
    c.cbxSW_Input->setFocus();
    c.cbxSW_Input->lineEdit()->selectAll();
    QTest::keyClicks(c.cbxSW_Input, QStringLiteral("9"));  // no such input: back to 0
    emit c.cbxSW_Input->lineEdit()->editingFinished();
    QCOMPARE(c.cbxSW_Input->currentText(), QStringLiteral("0"));
    QTest::mouseClick(c.btnGoUntil, Qt::LeftButton);
    QCOMPARE(Last(recorded),
             QStringLiteral("List run: SET_SW_INPUT=0 CMD_GOUNTIL_SSTOP=9 APPLY_CMD=1"));

    c.chbxMoveShortestWay->setChecked(true);
    QVERIFY(c.BtnGotoCoordinateBackward->isHidden());

    // The parameters panel opens from either edge button.
    QVERIFY(c.scrbxSettings->isHidden());
    QTest::mouseClick(c.btnHideShowParametersPanel1, Qt::LeftButton);
    QVERIFY(!c.scrbxSettings->isHidden());
    const quarn::ui::ParametersPanel::Controls& p = c.scrbxSettings->controls();
    Type(p.EditSettingsACCEL->Edit(), QStringLiteral("12a"));
    QCOMPARE(p.EditSettingsACCEL->Text(), QStringLiteral("1"));
    QTest::mouseClick(
        p.EditSettingsACCEL->findChild<QToolButton*>(QStringLiteral("UpDownSettingsACCELUp")),
        Qt::LeftButton);
    QCOMPARE(p.EditSettingsACCEL->Text(), QStringLiteral("2"));
    QTest::mouseClick(p.btnSettingsACCEL, Qt::LeftButton);
    QCOMPARE(Last(recorded), QStringLiteral("RecordValue run back: SET_ACCEL=2"));
    QTest::mouseClick(p.btnSettingsApplyAllParameters, Qt::LeftButton);
    QVERIFY(Last(recorded).contains(QStringLiteral("SET_ACCEL=2 SET_DECEL=1000")));
    QTest::mouseClick(c.btnHideShowParametersPanel, Qt::LeftButton);
    QVERIFY(c.scrbxSettings->isHidden());

    // What the controller answers sets the switches, the boxes and the texts.
    page.TakeAnswer({3, 0x500D, 1, 1, {}, {}});
    QCOMPARE(p.sliderFS_SW_EN->Position(), 0);
    page.TakeAnswer({3, 0x5017, 12, 1, {}, {}});
    QVERIFY(!p.chbxErrorHandling[0]->isChecked() && p.chbxErrorHandling[3]->isChecked());
    state.PanelMaxSpeedText = "5000 pulses/sec";
    state.PanelAccelerationText = "Acceleration = 300";
    state.PositionText = "Position: 200";
    ql::TStateChanges changes = Only(ql::TStateField::MotorParameters);
    ql::Mark(changes, ql::TStateField::Position);
    page.ShowState(changes, state);
    QCOMPARE(c.pnlRun_Max_Speed->text(), QStringLiteral("5000 pulses/sec"));
    QCOMPARE(c.editRun_Accel->text(), QStringLiteral("Acceleration = 300"));
    QCOMPARE(c.lblPosition->text(), QStringLiteral("Position: 200"));
    QTest::mouseClick(c.UpDownRunACCEL->findChild<QToolButton*>(QStringLiteral("UpDownRunACCELUp")),
                      Qt::LeftButton);
    QCOMPARE(Last(recorded), QStringLiteral("RecordValue run back: SET_ACCEL=301"));

    state.RunStop = 0;
    page.ShowState(Only(ql::TStateField::RunStop), state);
    QVERIFY(page.WarningShown());
    // Disconnected: nothing of the last controller stays.
    ql::TStateChanges all;
    all.set();
    page.ShowState(all, ql::InitialControllerState());
    QCOMPARE(c.pnlRun_Max_Speed->text(), QStringLiteral("100 pulse/sec"));
    QCOMPARE(c.lblPosition->text(), QStringLiteral("Position: "));
    QCOMPARE(c.pnlWarning->text(), QString::fromLatin1(quarn::motor::texts::kRunModeOnly.data()));
  }

  // A model applied fills the page; a block goes in through its group's Add; the groups
  // collapse into their icon buttons.
  void motorCommandsInsertBlocks() {
    PageFixture f;
    quarn::ui::MotorBinding motor(f.page);
    motor.ApplyModel(ql::CurrentDescription());
    MotorCommandsPage* commands = motor.CommandsPage();
    QCOMPARE(f.page.ToolBar()->count(), 2);
    QCOMPARE(commands->Entry()->title(), QStringLiteral("Entry condition - LDP"));

    quarn::ui::ParameterGroupBox* speed = commands->Group(MotorCommandsPage::kSpeedGroup);
    speed->Selector()->setCurrentIndex(speed->Selector()->findText(QStringLiteral("ACCEL")));
    emit speed->Selector()->activated(speed->Selector()->currentIndex());
    QCOMPARE(speed->ValueEditor()->text(), QStringLiteral("65535"));
    Type(speed->ValueEditor(), QStringLiteral("3000"));
    QTest::mouseClick(speed->AddButton(), Qt::LeftButton);
    QCOMPARE(f.Text(0, 3), std::string("M108"));
    QCOMPARE(f.Text(0, 12), std::string("MOV"));
    QCOMPARE(f.Text(0, 14), std::string("D361"));
    QCOMPARE(f.Grid().CurrentRow(), 1);

    // A grid edit from the page ends the rung: the next block has its own contact.
    f.page.Execute(quarn::ladder::LadderCommand::AppendRow);
    QTest::mouseClick(speed->AddButton(), Qt::LeftButton);
    QCOMPARE(f.Text(1, 3), std::string("M108"));

    const int left = speed->x();
    QTest::mouseClick(speed->CollapseButton(), Qt::LeftButton);
    QVERIFY(!commands->GroupShown(MotorCommandsPage::kSpeedGroup));
    QToolButton* icon = commands->IconButton(MotorCommandsPage::kSpeedGroup);
    QVERIFY(!icon->isHidden());
    QCOMPARE(icon->x(), left);
    QCOMPARE(commands->Group(MotorCommandsPage::kMovementGroup)->x(), left + icon->width() + 10);
    QTest::mouseClick(icon, Qt::LeftButton);
    QVERIFY(commands->GroupShown(MotorCommandsPage::kSpeedGroup));
    QVERIFY(icon->isHidden());
  }

  // The dialog shares the entry condition, shows the groups' visibility and inserts a whole
  // rung of settings.
  void setAllParametersDialog() {
    PageFixture f;
    quarn::ui::MotorBinding motor(f.page);
    motor.ApplyModel(ql::CurrentDescription());
    MotorCommandsPage* commands = motor.CommandsPage();
    bool seen = false;
    WhenModal<quarn::ui::AllParametersDialog>([&](quarn::ui::AllParametersDialog* dialog) {
      seen = true;
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Set all parameters"));
      QVERIFY(dialog->ShowBox(MotorCommandsPage::kSpeedGroup)->isChecked());
      QVERIFY(!dialog->ShowBox(MotorCommandsPage::kInterruptionsGroup)->isChecked());
      dialog->ShowBox(MotorCommandsPage::kInterruptionsGroup)->setChecked(true);
      // The entry condition is the page's: a letter chosen here shows there.
      QComboBox* letters = dialog->Entry()->LetterSelector();
      emit letters->activated(letters->findText(QStringLiteral("X")));
      QCOMPARE(commands->Entry()->LetterSelector()->currentText(), QStringLiteral("X"));
      QTest::mouseClick(dialog->AddAllButton(), Qt::LeftButton);
      dialog->reject();
    });
    QTest::mouseClick(commands->AllRegistersButton(), Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY(commands->GroupShown(MotorCommandsPage::kInterruptionsGroup));
    QCOMPARE(f.Text(0, 3), std::string("X154"));  // M108's number, in octal for X
    QCOMPARE(f.Grid().CurrentRow(), 15);
    QCOMPARE(f.Text(14, 14), std::string("D375"));
  }

  void picturesDrawTheirCodes() {
    quarn::ui::MotionPicture picture;
    picture.resize(picture.sizeHint());
    QImage blank(picture.size(), QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    for (int code : {5, 6, 7, 8, 9, 10, 0}) {
      picture.ShowCode(code);
      const QImage drawn = picture.grab().toImage();
      // Each diagram differs from the one before it.
      QVERIFY(drawn != blank);
      blank = drawn;
    }
    QCOMPARE(picture.PictureName(), QStringLiteral("GOHOME"));
  }
};

QTEST_MAIN(MotorPagesTest)
#include "motor_pages_test.moc"
