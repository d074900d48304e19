/*
 * Builds the Program Settings dialog over a shell::ProgramSettings model seeded from the shared
 * data and the status interval in force. Each control writes its change straight into the model
 * through a signal connection, so the model, not the widgets, holds the pending values. Apply
 * hands the model to the shared data and passes the interval it returns to the callback. OK runs
 * Apply and then closes. Cancel only closes, so values stored by an earlier Apply stay stored.
 */
#include "ui/shell/program_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

#include "shell/shell_texts.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {

namespace texts = shell::texts;

TFormProgramSettings::TFormProgramSettings(shell::TCommonDatas& datas, int statusInterval,
                                           const std::string& settingsPath,
                                           std::function<void(int)> applyInterval, QWidget* parent)
    : QDialog(parent),
      datas_(datas),
      applyInterval_(std::move(applyInterval)),
      model_(shell::ProgramSettings::InForce(datas, statusInterval)) {
  setObjectName(QStringLiteral("FormProgramSettings"));
  setWindowTitle(ToQt(texts::kSettingsCaption));
  // BuildControls reads model_, so it can only run once the initialiser list has built the model.
  BuildControls(settingsPath);
}

void TFormProgramSettings::BuildControls(const std::string& settingsPath) {
  auto* compilation = new QGroupBox(ToQt(texts::kLdCompilation), this);
  chbxCompileLog_ = new QCheckBox(ToQt(texts::kAddCompilationInfo), compilation);
  chbxCompileLog_->setObjectName(QStringLiteral("chbxCompileLog"));
  // The controls are seeded here, before their change handlers are connected at the end, so these
  // setChecked and setValue calls never write back into the model.
  chbxCompileLog_->setChecked(model_.AddCompilationInfo());
  udMaxBlocks_ = new QSpinBox(compilation);
  udMaxBlocks_->setObjectName(QStringLiteral("udMaxBlocks"));
  // The spin box keeps its value within kMinBlocks to kMaxBlocks, so SetMaxBlocks only ever
  // receives a value in that range.
  udMaxBlocks_->setRange(shell::ProgramSettings::kMinBlocks, shell::ProgramSettings::kMaxBlocks);
  udMaxBlocks_->setValue(model_.MaxBlocks());
  auto* blocksLabel = new QLabel(ToQt(texts::kMaxBlocks), compilation);
  // The buddy lets the label's mnemonic, if its text has one, move focus to the spin box.
  blocksLabel->setBuddy(udMaxBlocks_);
  auto* blocksRow = new QHBoxLayout;
  blocksRow->addWidget(udMaxBlocks_);
  // Stretch 1 gives the spare width to the label, so the spin box stays at its own size.
  blocksRow->addWidget(blocksLabel, 1);
  auto* compilationLayout = new QVBoxLayout(compilation);
  compilationLayout->addWidget(chbxCompileLog_);
  compilationLayout->addLayout(blocksRow);

  auto* timer = new QGroupBox(ToQt(texts::kStatusTimer), this);
  rb200ms_ = new QRadioButton(ToQt(texts::kStatusTimer200ms), timer);
  rb200ms_->setObjectName(QStringLiteral("rb200ms"));
  rb10sec_ = new QRadioButton(ToQt(texts::kStatusTimer10sec), timer);
  rb10sec_->setObjectName(QStringLiteral("rb10sec"));
  // An interval in force that is neither choice leaves both unchecked; "Apply" then keeps it.
  rb200ms_->setChecked(model_.TimerChoice() == shell::StatusTimerChoice::Ms200);
  rb10sec_->setChecked(model_.TimerChoice() == shell::StatusTimerChoice::Sec10);
  auto* timerLayout = new QVBoxLayout(timer);
  timerLayout->addWidget(rb200ms_);
  timerLayout->addWidget(rb10sec_);

  auto* timeouts = new QGroupBox(ToQt(texts::kTimeouts), this);
  auto* timeoutsLayout = new QVBoxLayout(timeouts);
  timeoutsLayout->addWidget(new QLabel(ToQt(shell::ProgramSettings::TimeoutText()), timeouts));
  timeoutsLayout->addWidget(new QLabel(ToQt(shell::ProgramSettings::Timeout2Text()), timeouts));
  for (const std::string_view line :
       {texts::kTimeoutsNote1, texts::kTimeoutsNote2, texts::kTimeoutsNote3}) {
    auto* note = new QLabel(ToQt(line), timeouts);
    note->setStyleSheet(QStringLiteral("color: grey;"));
    timeoutsLayout->addWidget(note);
  }
  // The note's text is built from settingsPath; it is selectable so the path can be copied from
  // the dialog.
  auto* where = new QLabel(ToQt(shell::ProgramSettings::TimeoutsNote(settingsPath)), timeouts);
  where->setObjectName(QStringLiteral("lblTimeoutsNote"));
  where->setWordWrap(true);
  where->setTextInteractionFlags(Qt::TextSelectableByMouse);
  where->setStyleSheet(QStringLiteral("color: grey;"));
  timeoutsLayout->addWidget(where);

  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  // The Apply button emits neither accepted nor rejected, so it is fetched here to be renamed and
  // given its own clicked connection below.
  btnApply_ = buttons->button(QDialogButtonBox::Apply);
  btnApply_->setText(ToQt(texts::kApply));
  btnApply_->setObjectName(QStringLiteral("btnApply"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(compilation);
  layout->addWidget(timer);
  layout->addWidget(timeouts);
  layout->addWidget(buttons);
  // The note wraps to the dialog's width rather than widening it to the path's length.
  setMinimumWidth(fontMetrics().averageCharWidth() * 60);

  connect(chbxCompileLog_, &QCheckBox::toggled, this,
          [this](bool on) { model_.SetAddCompilationInfo(on); });
  connect(udMaxBlocks_, &QSpinBox::valueChanged, this,
          [this](int value) { model_.SetMaxBlocks(value); });
  // Both, since neither may be checked when the dialog opens.
  for (const auto& [radio, choice] : {std::pair{rb200ms_, shell::StatusTimerChoice::Ms200},
                                      std::pair{rb10sec_, shell::StatusTimerChoice::Sec10}}) {
    // choice is copied into the lambda by an init-capture, because a structured binding could not
    // be captured directly before C++20.
    connect(radio, &QRadioButton::toggled, this, [this, choice = choice](bool on) {
      // Only the button that becomes checked writes; the other button's toggled(false) is ignored,
      // so each switch records one choice.
      if (on) model_.SetTimerChoice(choice);
    });
  }
  connect(btnApply_, &QPushButton::clicked, this, &TFormProgramSettings::Apply);
  // Apply runs before accept, so the values reach the shared data and the callback before the
  // dialog closes.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Apply();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TFormProgramSettings::Apply() {
  // A value typed but not yet confirmed counts as the up-down's value, as the button shows it.
  udMaxBlocks_->interpretText();
  // The model stores its values into the shared data and returns the status interval that results.
  const int interval = model_.Apply(datas_);
  // An empty callback is skipped; the dialog then stores only into the shared data.
  if (applyInterval_) applyInterval_(interval);
}

}  // namespace quarn::ui
