// quarn-workbench [--simulator] [PROGRAM]: the main window, then the transfer-log window, then
// the event loop. A program file named on the command line is opened: an LD file in the ladder
// page, any other in the IL editor; --simulator starts connected to the built-in controller
// simulator. quarn-workbench --export FILE.ld OUT writes a diagram as a PDF, PNG or SVG file and
// ends, showing no window; it needs no display.
#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ladder/export_kind.h"
#include "shell/application_folder.h"
#include "shell/settings_file.h"
#include "tools/command_line/arguments.h"
#include "ui/ladder/ladder_export.h"
#include "ui/link/link_binding.h"
#include "ui/shell/guarded_application.h"
#include "ui/shell/log_window.h"
#include "ui/shell/main_window.h"

namespace {

namespace cl = quarn::command_line;

constexpr char kDescription[] =
    "The Quarn workbench for the programmable stepper-motor controllers of the KLEM line: write "
    "the controller's user program as an instruction list or as a ladder diagram, upload it and "
    "read it back over Modbus ASCII on a serial line, watch the controller's inputs, outputs, "
    "state and motion, debug the program and drive the motor.\n\n"
    "Qt's own options (-platform, -style, ...) are taken as well. The settings file "
    "quarn-program-modbus.txt is read from the current folder.";

constexpr cl::ExitMeaning kExits[] = {
    {0, "the window was closed, or --export wrote its file"},
    {1, "--export could not read the LD file or write OUT (\"File error: \" and its name)"},
    {cl::kExitUsage, "a usage error (the message names the option or argument)"},
};

struct Options {
  bool Simulator = false;
  std::string ProgramFile;
  std::vector<std::string> Export;  // FILE.ld and OUT
};

void Declare(CLI::App& app, Options& options) {
  cl::DeclareProgram(app, kExits);
  app.add_flag("--simulator", options.Simulator,
               "start connected to the built-in controller simulator");
  app.add_option("PROGRAM", options.ProgramFile,
                 "a program to open: an LD file in the ladder page, an IL file in the editor");
  app.add_option("--export", options.Export,
                 "write the LD file as OUT and end, showing no window: OUT.pdf the printed "
                 "pages, OUT.png or OUT.svg the whole diagram as one picture")
      ->expected(2)
      ->type_name("FILE.ld OUT");
}

// An export runs without a window: with no display, Qt is told to draw off screen.
bool ExportRequested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument(argv[i]);
    if (argument == "--export" || argument.starts_with("--export=")) return true;
  }
  return false;
}

// An export prints only its own messages: Qt's notes about the platform are no news there.
void QuietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << '\n';
}

void DrawOffScreenWithoutDisplay() {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
}

std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

// --help and --version are answered before Qt starts, so that they need no display (help2man
// runs them while the project builds). Qt's options are let through here; errors wait for the
// parse after QApplication has taken its options.
bool AnsweredBeforeQt(int argc, char** argv) {
  CLI::App app(kDescription, "quarn-workbench");
  Options ignored;
  Declare(app, ignored);
  app.allow_extras();
  std::ostringstream errors;
  const cl::ParseOutcome outcome =
      cl::ParseArguments(app, Arguments(argc, argv), std::cout, errors);
  return !outcome.Run && outcome.Exit == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnsweredBeforeQt(argc, argv)) return 0;
  if (ExportRequested(argc, argv)) {
    DrawOffScreenWithoutDisplay();
    qInstallMessageHandler(QuietQtNotes);
  }
  quarn::ui::GuardedApplication application(argc, argv);  // takes its own options out of argv
  QApplication::setApplicationName(QStringLiteral("quarn-workbench"));
  CLI::App app(kDescription, "quarn-workbench");
  Options options;
  Declare(app, options);
  if (const cl::ParseOutcome outcome =
          cl::ParseArguments(app, Arguments(argc, argv), std::cout, std::cerr);
      !outcome.Run) {
    return outcome.Exit;
  }
  if (options.Export.size() == 2) {
    if (!quarn::ladder::ExportKindOf(options.Export[1])) {
      std::cerr << "quarn-workbench: --export: " << options.Export[1]
                << ": OUT must end in .pdf, .png or .svg\n";
      return cl::kExitUsage;
    }
    return quarn::ui::ExportLadderFile(QString::fromLocal8Bit(options.Export[0]),
                                       QString::fromLocal8Bit(options.Export[1]), std::cerr);
  }
  quarn::ui::TFormMain mainWindow(quarn::shell::DefaultSettingsPath());
  const std::string applicationFolder = quarn::shell::ApplicationFolder(
      quarn::shell::ExecutablePath(), quarn::shell::ProcessEnvironment());
  quarn::ui::TFormLogs logWindow(mainWindow.CommonDatas(), applicationFolder);
  mainWindow.AttachLogWindow(&logWindow);
  mainWindow.UseApplicationFolder(applicationFolder);
  mainWindow.show();
  if (!options.ProgramFile.empty()) {
    mainWindow.OpenProgramFile(QString::fromLocal8Bit(options.ProgramFile));
  }
  if (options.Simulator) mainWindow.Link()->ConnectSimulator();
  return QApplication::exec();
}
