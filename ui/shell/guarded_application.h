// The workbench's QApplication. An event handler that runs out of memory (a huge paste, a
// runaway program image) must not take the whole window, and the user's unsaved programs, with
// it: Qt does not let exceptions cross its event loop, so they are caught where Qt hands out
// each event. The action that failed is dropped; the user is told, and the window goes on.
#pragma once

#include <QApplication>
#include <string>

namespace quarn::ui {

class GuardedApplication final : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  // Told once the event has been given up, when the loop is back in a sane state.
  void Report(const std::string& text);
};

}  // namespace quarn::ui
