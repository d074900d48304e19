// quarn-workbench [--simulator] [program file]: the main window, then the transfer-log window,
// then the event loop. A program file named on the command line is opened: an LD file in the
// ladder page, any other in the IL editor; --simulator starts connected to the built-in
// controller simulator.
#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "shell/application_folder.h"
#include "shell/settings_file.h"
#include "ui/link/link_binding.h"
#include "ui/shell/log_window.h"
#include "ui/shell/main_window.h"

namespace {

constexpr char kUsage[] = "usage: quarn-workbench [--simulator] [program file]\n";

struct Options {
  bool Simulator = false;
  QString ProgramFile;
  bool Valid = true;
};

Options ParseArguments(const QStringList& arguments) {
  Options options;
  for (qsizetype k = 1; k < arguments.size(); ++k) {
    const QString& argument = arguments.at(k);
    if (argument == QStringLiteral("--simulator")) {
      options.Simulator = true;
    } else if (argument.startsWith(QStringLiteral("--")) || !options.ProgramFile.isEmpty()) {
      options.Valid = false;
    } else {
      options.ProgramFile = argument;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("quarn-workbench"));
  const Options options = ParseArguments(QApplication::arguments());
  if (!options.Valid) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  quarn::ui::TFormMain mainWindow(quarn::shell::DefaultSettingsPath());
  const std::string applicationFolder = quarn::shell::ApplicationFolder(
      quarn::shell::ExecutablePath(), quarn::shell::ProcessEnvironment());
  quarn::ui::TFormLogs logWindow(mainWindow.CommonDatas(), applicationFolder);
  mainWindow.AttachLogWindow(&logWindow);
  mainWindow.UseApplicationFolder(applicationFolder);
  mainWindow.show();
  if (!options.ProgramFile.isEmpty()) mainWindow.OpenProgramFile(options.ProgramFile);
  if (options.Simulator) mainWindow.Link()->ConnectSimulator();
  return QApplication::exec();
}
