/*
 * A window showing the TransferLog it owns; the log keeps the lines and calls back through the
 * TransferLogObserver methods when they change. The clock is built first and log_ is then built on
 * *clock_, which the order of the members makes hold. A change to the whole log rebuilds the text,
 * a single new line is appended, and an error shows a red panel; each text change scrolls to the
 * end.
 */
#include "ui/shell/log_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include "shell/shell_texts.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {
namespace {

constexpr int kInitialWidth = 720;
constexpr int kInitialHeight = 480;

}  // namespace

TFormLogs::TFormLogs(const shell::TCommonDatas& datas, std::string applicationFolder,
                     std::unique_ptr<shell::LogClock> clock, QWidget* parent)
    : QWidget(parent, Qt::Window),
      clock_(clock ? std::move(clock) : std::make_unique<shell::SystemLogClock>()),
      log_(datas, std::move(applicationFolder), *clock_),
      richeditLog_(new QPlainTextEdit(this)),
      btnClear_(new QPushButton(ToQt(shell::texts::kLogClear), this)),
      btnSaveToFile_(new QPushButton(ToQt(shell::texts::kLogSaveToFile), this)),
      errorPanel_(new QLabel(this)) {
  setObjectName(QStringLiteral("FormLogs"));
  setWindowTitle(ToQt(shell::texts::kLogCaption));
  richeditLog_->setObjectName(QStringLiteral("richeditLog"));
  richeditLog_->setReadOnly(true);
  // No wrapping, so each frame stays on one line; the horizontal bar shows the rest.
  richeditLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Frames line up character by character in a fixed font.
  richeditLog_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  richeditLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  richeditLog_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  btnClear_->setObjectName(QStringLiteral("btnClear"));
  btnSaveToFile_->setObjectName(QStringLiteral("btnSaveToFile"));
  errorPanel_->setObjectName(QStringLiteral("pnlError"));
  errorPanel_->setStyleSheet(
      QStringLiteral("background-color: #d01010; color: white; padding: 4px;"));
  errorPanel_->setWordWrap(true);
  // Selectable so the error text can be copied.
  errorPanel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Hidden until ErrorShown gives it text.
  errorPanel_->hide();

  auto* folder = new QLabel(ToQt(shell::texts::kLogFolderShown) + ToQt(log_.LogFolder()), this);
  folder->setObjectName(QStringLiteral("lblLogFolder"));
  folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnClear_);
  buttons->addWidget(btnSaveToFile_);
  // Stretch 1 gives the folder label the width left beside the buttons.
  buttons->addWidget(folder, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(errorPanel_);
  layout->addWidget(richeditLog_, 1);
  layout->addLayout(buttons);
  resize(kInitialWidth, kInitialHeight);

  // Escape puts it away, as it does a dialog.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::hide);
  connect(btnClear_, &QPushButton::clicked, this, [this] { log_.Clear(); });
  connect(btnSaveToFile_, &QPushButton::clicked, this, [this] { log_.SaveToFile(); });
  // The observer is set only after every widget exists, since the callbacks write to richeditLog_
  // and errorPanel_.
  log_.SetObserver(this);
}

// Detaches the window before log_ is destroyed, so no callback reaches a window being torn down.
TFormLogs::~TFormLogs() { log_.SetObserver(nullptr); }

QString TFormLogs::Text() const { return richeditLog_->toPlainText(); }

// isHidden reflects the panel's own hide or show, so the answer holds even while the window itself
// is off the screen.
bool TFormLogs::ErrorPanelVisible() const { return !errorPanel_->isHidden(); }

void TFormLogs::closeEvent(QCloseEvent* event) {
  // The window lives as long as the program; closing it only takes it off the screen.
  event->ignore();
  hide();
}

void TFormLogs::LogChanged() {
  QString text;
  for (const std::string& line : log_.Lines()) {
    // Lines are joined with a newline between them and none after the last.
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += ToQt(line);
  }
  richeditLog_->setPlainText(text);
  ScrollToEnd();
}

void TFormLogs::LineAppended(const std::string& line) {
  // The new line becomes a paragraph of its own, without rebuilding the rest of the text.
  richeditLog_->appendPlainText(ToQt(line));
  ScrollToEnd();
}

void TFormLogs::ErrorShown(const std::string& text) {
  // A later error replaces the text of an earlier one.
  errorPanel_->setText(ToQt(text));
  errorPanel_->show();
}

void TFormLogs::ScrollToEnd() {
  QScrollBar* bar = richeditLog_->verticalScrollBar();
  // The scroll bar's maximum is the bottom, so the newest line is in view.
  bar->setValue(bar->maximum());
}

}  // namespace quarn::ui
