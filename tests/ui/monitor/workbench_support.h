// The whole window on the offscreen platform, connected to its in-process simulator, for the
// tests of verify and the monitor: messages recorded, questions answered Yes, waits polled with
// QTest::qWaitFor within bounds.
#pragma once

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "link/port/port_discovery.h"
#include "ui/il/il_editor_page.h"
#include "ui/link/controller_panel.h"
#include "ui/link/link_binding.h"
#include "ui/shell/main_window.h"

namespace quarn::ui::testing {

inline constexpr int kConnectBound = 15000;
inline constexpr int kTransferBound = 30000;

class NoPorts final : public link::TPortScanner {
 public:
  std::vector<std::string> Scan() override { return {}; }
};

struct Workbench {
  explicit Workbench(const QString& settingsPath)
      : window(settingsPath.toStdString(), std::make_unique<NoPorts>()) {
    LinkBinding::Dialogs dialogs;
    dialogs.message = [this](const QString& text) { messages << text; };
    dialogs.askYesCancel = [](const QString&) { return true; };
    dialogs.askYesNo = dialogs.askYesCancel;
    dialogs.warning = dialogs.message;
    window.Link()->SetDialogs(std::move(dialogs));
    window.resize(1280, 800);
    window.show();
  }

  // Chooses "Simulator" and connects; true once the identification has ended.
  bool ConnectSimulator() {
    window.Link()->ConnectSimulator();
    link::TConnectionSession& session = window.Link()->Session();
    const bool connected = QTest::qWaitFor(
        [&] {
          return session.Connected() && !session.Modbus().Identifying() && !session.Modbus().Busy();
        },
        kConnectBound);
    QCoreApplication::sendPostedEvents();
    return connected;
  }

  // Uploads the IL list as the Upload button does; true when it reached its end.
  bool Upload(const std::vector<std::string>& lines) {
    IlEditorPage* editor = window.IlEditor();
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    editor->SetProgramText(QString::fromStdString(text));
    QTest::mouseClick(editor->UploadButton(), Qt::LeftButton);
    return QTest::qWaitFor([&] { return !window.Link()->UploadRunning(); }, kTransferBound) &&
           window.Link()->Transfer().HeldProgram(link::TProgramKind::Main).has_value();
  }

  void SetSimulatorRunning(bool running) { window.Link()->SetSimulatorRunning(running); }

  TFormMain window;
  QStringList messages;
};

}  // namespace quarn::ui::testing
