/*
 * Pairs a horizontal slider limited to 0 and 1 with a wrapping label showing the text of its
 * current position. When the user moves it, the valueChanged handler refreshes the label and
 * re-emits positionChanged. SetPosition blocks the slider's signals, so moves made in code only
 * refresh the label.
 */
#include "ui/motor/two_position_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include "ui/widgets/qt_text.h"

namespace quarn::ui {

TwoPositionSwitch::TwoPositionSwitch(const char* name, motor::texts::SwitchTexts texts,
                                     int position, QWidget* parent)
    : QWidget(parent), texts_(texts) {
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QString::fromLatin1(name));
  slider_->setRange(0, 1);
  slider_->setPageStep(1);
  // Four widths of "M" in the slider's font keep the track short at any font size.
  slider_->setFixedWidth(slider_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 4);
  slider_->setValue(position);
  text_ = new QLabel(this);
  text_->setObjectName(QString::fromLatin1(name) + QStringLiteral("Text"));
  text_->setWordWrap(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(slider_);
  layout->addWidget(text_, 1);
  ShowText();
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    ShowText();
    emit positionChanged(value);
  });
}

int TwoPositionSwitch::Position() const { return slider_->value(); }

void TwoPositionSwitch::SetPosition(int position) {
  // With valueChanged silenced, the label has to be refreshed by the call below.
  const QSignalBlocker quiet(slider_);
  slider_->setValue(position);
  ShowText();
}

void TwoPositionSwitch::ShowText() {
  text_->setText(ToQt(slider_->value() == 0 ? texts_.Position0 : texts_.Position1));
}

}  // namespace quarn::ui
