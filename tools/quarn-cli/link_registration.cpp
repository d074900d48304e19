// The command lines of the link commands. They share the options of the port and the link.
#include "link/device/device_models.h"
#include "tools/command_line/option_checks.h"
#include "tools/quarn-cli/command_registry.h"
#include "tools/quarn-cli/link_commands.h"

namespace quarn::cli {
namespace {

constexpr command_line::ExitMeaning kLinkExits[] = {
    {ExitOk, "success"},
    {ExitRefused,
     "the controller or the link refused: no answer, an unknown device, outdated firmware, a "
     "wrong line in the file, the controller in RUN, a protected program, a download that did "
     "not read every command the controller reported"},
    {ExitUsage, "a usage error, a file that cannot be read or a port that does not open"},
};

constexpr CommandInfo kInfo = {
    "info", "Connect, identify the controller and print its model and versions.", kLinkExits};
constexpr CommandInfo kUpload = {
    "upload",
    "Write an IL file into the controller's main (or service) program, optionally protected "
    "against reading; prints the result line or the message that stopped it.\n\n"
    "The file is read as the workbench's editor loads it. A wrong line stops the upload before "
    "anything is sent; so does a controller in RUN.",
    kLinkExits};
constexpr CommandInfo kDownload = {
    "download",
    "Read the program back and print the lines the IL list would receive, comment lines "
    "included; messages go to stderr.",
    kLinkExits};
constexpr CommandInfo kRead = {
    "read",
    "Read registers by name, one NAME=value line each.\n\n"
    "The controller is not identified: --model picks the register table.",
    kLinkExits};
constexpr CommandInfo kState = {
    "state",
    "Poll every state register of the model once and print what the window would show.\n\n"
    "The controller is not identified: --model picks the register table.",
    kLinkExits};

std::vector<std::string> ModelNames() {
  std::vector<std::string> names;
  for (const link::TDeviceDescription& model : link::ModelList()) names.push_back(model.ModelName);
  return names;
}

}  // namespace

void AddLinkOptions(CLI::App& command, LinkOptions& options) {
  command
      .add_option("--port", options.Port,
                  "the serial device: /dev/ttyUSB0, /dev/ttyS0, a pseudo-terminal")
      ->type_name("PATH")
      ->required();
  command.add_option("--id", options.Id, "device address")
      ->type_name("N")
      ->transform(command_line::InRange(1, 255))
      ->capture_default_str();
  command
      .add_option("--model", options.Model,
                  "the register table, for the commands that do not identify the controller")
      ->type_name("NAME")
      ->transform(command_line::OneOf(ModelNames()))
      ->capture_default_str();
  command
      .add_option("--settings", options.Settings,
                  "a settings file in the workbench's format, whose times and WRITE_LOG apply")
      ->type_name("FILE")
      ->default_str("quarn-program-modbus.txt in the current folder, when there is one");
  command
      .add_option("--log", options.Log,
                  "write the transfer log (every frame sent and received, every error) to FILE")
      ->type_name("FILE");
}

void RegisterLinkCommands(CommandRegistry& registry) {
  {
    auto [command, options] = registry.Add<LinkOptions>(kInfo, &RunInfo);
    AddLinkOptions(command, options);
  }
  {
    auto [command, options] = registry.Add<UploadOptions>(kUpload, &RunUpload);
    AddLinkOptions(command, options.Link);
    command.add_flag("--service", options.Service, "write the service program, not the main one");
    command.add_flag("--protect", options.Protect, "protect the program against reading");
    command.add_option("FILE", options.File, "the IL file")->required();
  }
  {
    auto [command, options] = registry.Add<DownloadOptions>(kDownload, &RunDownload);
    AddLinkOptions(command, options.Link);
    command.add_flag("--service", options.Service, "read the service program, not the main one");
  }
  {
    auto [command, options] = registry.Add<ReadOptions>(kRead, &RunRead);
    AddLinkOptions(command, options.Link);
    command.add_option("NAME", options.Names, "register names of the model's table")->required();
  }
  {
    auto [command, options] = registry.Add<LinkOptions>(kState, &RunState);
    AddLinkOptions(command, options);
  }
}

}  // namespace quarn::cli
