#include "ui/shell/guarded_application.h"

#include <QMessageBox>
#include <QTimer>
#include <iostream>
#include <new>

#include "shell/shell_texts.h"
#include "ui/shell/window_texts.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    Report(std::string(texts::kOutOfMemory));
  } catch (const std::exception& error) {
    Report(std::string(texts::kActionFailed) + error.what());
  }
  return false;
}

void GuardedApplication::Report(const std::string& text) {
  std::cerr << "quarn-workbench: " << text << '\n';
  // The message box waits for the next turn of the loop: the handler that threw may have left
  // a widget half way through its own event.
  QTimer::singleShot(0, this, [text] {
    QMessageBox::warning(QApplication::activeWindow(), ToQt(shell::texts::kMessageTitle), ToQt(text));
  });
}

}  // namespace quarn::ui
