// The command lines of the link commands. They share the options of the port and the link.
#include "link/device/device_models.h"
#include "tools/command_line/option_checks.h"
#include "tools/quarn-cli/command_registry.h"
#include "tools/quarn-cli/link_commands.h"
#include "tools/quarn-cli/motor_commands.h"

namespace quarn::cli {
namespace {

// Exit codes shared by info, upload, download, read and state. Each entry pairs a code with the
// text that describes it for that command.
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
// read and state skip identifying the controller, so register names are looked up in the table
// chosen by --model, or by its default when --model is not given.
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

// verify has its own table because ExitRefused covers two cases, a different program and a failed
// read-back, and ExitUsage also covers a diagram that does not compile.
constexpr command_line::ExitMeaning kVerifyExits[] = {
    {ExitOk, "the controller holds the file's program"},
    {ExitRefused,
     "the controller holds another program (the first differences are printed), or its program "
     "could not be read back (no answer, the controller in RUN, a protected program)"},
    {ExitUsage,
     "a usage error, a file that cannot be read, a diagram that does not compile or a port that "
     "does not open"},
};

constexpr CommandInfo kVerify = {
    "verify",
    "Read the program back and compare it with an IL file, or with an LD file compiled as "
    "\"Compile LD to IL\" does; prints \"The controller holds this program\" or the first "
    "differences, each with its instruction index and both lines.\n\n"
    "The controller must be in STOP, as for download. Comments, blank lines and the spacing of "
    "the file play no part; an instruction inserted or left out shows as one difference.",
    kVerifyExits};
// ExitOk also covers a --wait that runs out: in that case RunMotor prints a message on stderr but
// still returns ExitOk.
constexpr command_line::ExitMeaning kMotorExits[] = {
    {ExitOk, "the controller took the action (and the motion ended, or --wait ran out)"},
    {ExitRefused,
     "refused: the controller not in RUN (\"Motor control is possible in RUN mode only. Turn "
     "the controller to RUN mode.\"), a value outside its register's range (\"The value is out "
     "of valid range for the device\"), no answer; the message on stderr"},
    {ExitUsage,
     "a usage error (the message names the argument), a file that cannot be read or a "
     "port that does not open"},
};
// The ARG list is hand-aligned and must agree with the checks in MotionAction, SettingAction and
// FlagsFit. For example, "INPUT (0-7)" matches kInputs = 8.
constexpr CommandInfo kMotor = {
    "motor",
    "Drive the motor as the direct-control page does: move, go to, go home, run, go until an "
    "input, stop, set a parameter or read them all.\n\n"
    "ACTION and its ARGs:\n"
    "  move STEPS              move by STEPS (negative: backward)\n"
    "  goto POS [--shortest]   go to the coordinate POS, forward or the shortest way\n"
    "  home                    go to the zero position\n"
    "  run fwd|rev             run on in that direction\n"
    "  until INPUT rise|fall   run until input INPUT (0-7) rises or falls; --hard\n"
    "                          stops at once (a fall always does), --check first\n"
    "                          looks whether the input shows that level already\n"
    "  stop hard|slow [--hiz]  stop at once or with the deceleration; --hiz\n"
    "                          de-energises the motor\n"
    "  set NAME VALUE          one parameter, by its register name without SET_:\n"
    "                          MAX_SPEED, MIN_SPEED, FS_SPEED, ACCEL, DECEL,\n"
    "                          RUN_CUR, HOLD_CUR, MICRO (code 0-5, 7, 8), FS_SW_EN\n"
    "                          and CMINSPEED (1 or 0), SW_INPUT (0-7),\n"
    "                          ERROR_SET_HIZ (bits 0-3)\n"
    "  params                  read the parameters, one NAME=VALUE line each\n\n"
    "Motions and parameters need the controller in RUN. With --wait MS a motion is followed "
    "until it ends (at most MS ms), then position=P is printed. The controller is not "
    "identified: --model picks the register table.",
    kMotorExits};

}  // namespace

// Binds the shared port and link options to one LinkOptions. Every link command, motor included,
// calls it once, so these options read the same on each. Because --port is required, the parser
// rejects a missing port before any Run function is called.
void AddLinkOptions(CLI::App& command, LinkOptions& options) {
  command
      .add_option("--port", options.Port,
                  "the serial device: /dev/ttyUSB0, /dev/ttyS0, a pseudo-terminal")
      ->type_name("PATH")
      ->required();
  // InRange(1, 255) rejects 0 and 256 during parsing. capture_default_str shows the field's
  // initial value as the default in the help.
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

// Each braced block takes a command and a reference to its options object from registry.Add. The
// braces scope the structured bindings so every block can reuse the names command and options.
void RegisterLinkCommands(CommandRegistry& registry) {
  {
    // info and state run on LinkOptions itself, so AddLinkOptions binds to options directly rather
    // than to a .Link member.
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
    // Bound to a vector, NAME takes one or more positional names, and required demands at least
    // one.
    command.add_option("NAME", options.Names, "register names of the model's table")->required();
  }
  {
    auto [command, options] = registry.Add<LinkOptions>(kState, &RunState);
    AddLinkOptions(command, options);
  }
  {
    auto [command, options] = registry.Add<VerifyOptions>(kVerify, &RunVerify);
    AddLinkOptions(command, options.Link);
    command.add_flag("--service", options.Service,
                     "compare with the service program, not the main one");
    command.add_option("FILE", options.File, "the IL file, or the LD file (FILE.ld)")->required();
  }
  {
    // The parser cannot tell which flags suit which ACTION, so motor registers all its flags here.
    // FlagsFit then refuses a misplaced one, such as --hard with goto, at run time with ExitUsage.
    auto [command, options] = registry.Add<MotorOptions>(kMotor, &RunMotor);
    AddLinkOptions(command, options.Link);
    command
        .add_option("--wait", options.WaitMs,
                    "after a motion, wait until it ends (at most MS ms) and print position=P")
        ->type_name("MS")
        ->transform(command_line::InRange(0, 3'600'000));
    command.add_flag("--shortest", options.Shortest, "goto: the shortest way");
    command.add_flag("--hard", options.Hard, "until: a hard stop at the rising edge");
    command.add_flag("--check", options.Check, "until: look at the input's level first");
    command.add_flag("--hiz", options.HiZ, "stop: de-energise the motor");
    command.add_option("ACTION", options.Action, "what to do (see above)")
        ->required()
        ->transform(command_line::OneOf(MotorActions()));
    // ARG is optional because home and params take no arguments.
    command.add_option("ARG", options.Args, "the action's arguments");
  }
}

}  // namespace quarn::cli
