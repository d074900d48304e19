/*
 * Declares klem-sim's options on a CLI11 app and parses the arguments into a TCommandLine; each
 * declaration is bound by reference to a field of it or of its nested simulator options.
 * DeclareController sets up the controller settings, DeclareLine the pacing and fault injection of
 * the line, and Declare the serving choice, files and verbosity. ParseCommandLine runs the shared
 * parser into string streams and returns the printed text and error text instead of printing them.
 * UsageLine repeats the same declarations on a fresh app, so its usage line matches what is
 * parsed.
 */
#include "tools/klem-sim/command_line.h"

#include <sstream>
#include <vector>

#include "link/device/device_models.h"
#include "tools/command_line/arguments.h"
#include "tools/command_line/help_formatter.h"
#include "tools/command_line/option_checks.h"

namespace quarn::klem_sim {
namespace {

namespace cl = command_line;

// Upper bounds given to the range checks of --pace, of the millisecond options --rom-busy-ms and
// --delay-ms, and of --scan-ms.
constexpr std::int64_t kMaxPaceBaud = 10'000'000;
constexpr std::int64_t kMaxMilliseconds = 3'600'000;
constexpr std::int64_t kMaxScanMilliseconds = 10'000;

constexpr std::string_view kDescription =
    "Plays a KLEM stepper-motor controller as a Modbus ASCII slave on a pseudo-terminal or a "
    "serial device, so that the workbench and quarn-cli can be tried and tested without "
    "hardware.\n\n"
    "It serves until it is killed or its standard input ends. Lines typed on its standard input "
    "work the controller while it serves:\n"
    "  run, stop   the RUN/STOP switch (uploads need STOP, motion needs RUN)\n"
    "  x N 0|1     input XN off or on\n"
    "  clear       clear the error flags\n"
    "  state       one line with RUN/STOP, inputs, outputs, position, error flags, and the\n"
    "              program's scans, current index and error\n"
    "  help        the list of these commands\n"
    "Started as a background job of a shell, it reads no typed lines.";

// The exit statuses handed to DeclareProgram for the help; the usage status comes from the shared
// command-line code, not from a literal.
constexpr cl::ExitMeaning kExits[] = {
    {0, "it served until killed or until its standard input ended"},
    {1, "the pseudo-terminal or the device could not be served"},
    {cl::kExitUsage,
     "a usage error (the message names the option), or a program file that cannot be read or "
     "holds a wrong line (the message names it)"},
};

// Names of every model in link::ModelList, in its order; --model accepts only these.
std::vector<std::string> ModelNames() {
  std::vector<std::string> names;
  for (const link::TDeviceDescription& model : link::ModelList()) names.push_back(model.ModelName);
  return names;
}

// MAJOR.MINOR, each 0 to 65535.
CLI::Validator FirmwareVersion() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        // The check splits the input at the first dot and runs InRange on each half, which writes
        // the half back as it reads it. It then rebuilds the input from the checked halves, so the
        // --firmware callback sees MAJOR.MINOR with both parts in range. For example "2.0" passes,
        // while "2" (no dot) and "70000.1" (major above 65535) are refused with the message below.
        const std::size_t dot = input.find('.');
        std::string major = input.substr(0, dot);
        std::string minor = dot == std::string::npos ? std::string() : input.substr(dot + 1);
        const CLI::Validator part = cl::InRange(0, 0xFFFF);
        if (dot == std::string::npos || !part(major).empty() || !part(minor).empty()) {
          return "'" + input + "' is not MAJOR.MINOR (each 0 to 65535)";
        }
        input = major + "." + minor;
        return {};
      },
      "");
}

void DeclareController(CLI::App& app, simulator::TControllerConfig& controller) {
  app.add_option("--model", controller.Model, "the model played")
      ->type_name("NAME")
      ->transform(cl::OneOf(ModelNames()))
      ->capture_default_str();
  // The cast keeps the value, because InRange has already limited the address to 1..247 when the
  // callback runs.
  app.add_option_function<int>(
         "--id", [&controller](int id) { controller.DeviceId = static_cast<std::uint8_t>(id); },
         "device address")
      ->type_name("N")
      ->transform(cl::InRange(1, 247))
      ->default_str("1");
  app.add_option_function<std::string>(
         "--firmware",
         [&controller](const std::string& version) {
           // FirmwareVersion has already rewritten the value as two decimal numbers of at most
           // 65535 joined by a dot, so both stoul calls succeed and the casts lose nothing.
           const std::size_t dot = version.find('.');
           controller.FirmwareMajor =
               static_cast<std::uint16_t>(std::stoul(version.substr(0, dot)));
           controller.FirmwareMinor =
               static_cast<std::uint16_t>(std::stoul(version.substr(dot + 1)));
         },
         "firmware version")
      ->type_name("MAJOR.MINOR")
      ->transform(FirmwareVersion())
      ->default_str("2.0");
  app.add_option_function<int>(
         "--hw-version",
         [&controller](int version) { controller.HwVersion = static_cast<std::uint16_t>(version); },
         "the HW_VERSION half of the identification")
      ->type_name("N")
      ->transform(cl::InRange(0, 0xFFFF))
      ->default_str("the model's first key");
  // One option under two names, so that the last one given wins.
  app.add_flag("--run{true},--stop{false}", controller.Running,
               "start in RUN or in STOP mode (default STOP; uploads need STOP, motion needs RUN)");
  // Stored as a chrono duration; the range check caps it at one hour (3,600,000 ms).
  app.add_option_function<std::int64_t>(
         "--rom-busy-ms",
         [&controller](std::int64_t ms) { controller.RomBusyTime = std::chrono::milliseconds(ms); },
         "how long the program memory reports busy after an erase or a store")
      ->type_name("N")
      ->transform(cl::InRange(0, kMaxMilliseconds))
      ->default_str("0");
}

void DeclareLine(CLI::App& app, simulator::TServerSettings& server) {
  app.add_option("--pace", server.PaceBaud,
                 "hold every received and sent character for its line time at BAUD, 10 bits a "
                 "character")
      ->type_name("BAUD")
      ->transform(cl::InRange(1, kMaxPaceBaud));
  // The faults are bound by reference, so each option below writes straight into server.Faults.
  simulator::TFaultSettings& faults = server.Faults;
  // Declares a share option: a real number from 0 to 1, written into the given field.
  const auto share = [&app](const std::string& name, double& value, const std::string& text) {
    app.add_option(name, value, text)->type_name("R")->transform(cl::InRealRange(0, 1));
  };
  share("--drop", faults.Drop, "share of answers not sent");
  share("--corrupt", faults.Corrupt, "share of answers sent with a wrong LRC");
  share("--split", faults.Split, "share of answers written in several pieces");
  app.add_option_function<std::int64_t>(
         "--delay-ms",
         [&faults](std::int64_t ms) { faults.DelayTime = std::chrono::milliseconds(ms); },
         "delay answers by N ms")
      ->type_name("N")
      ->transform(cl::InRange(0, kMaxMilliseconds));
  // Its "all" is only the help's default text; the starting value itself comes from
  // TFaultSettings.
  app.add_option("--delay", faults.Delay, "share of answers --delay-ms delays")
      ->type_name("R")
      ->transform(cl::InRealRange(0, 1))
      ->default_str("all");
  // capture_default_str shows the field's starting value in the help.
  app.add_option("--seed", faults.Seed,
                 "seed of the fault injection: the same seed and requests give the same faults")
      ->type_name("N")
      ->transform(cl::WholeNumber())
      ->capture_default_str();
}

void Declare(CLI::App& app, TCommandLine& line) {
  cl::DeclareProgram(app, kExits);
  // --pty and --device sit in one group that requires exactly one of them, so giving neither or
  // both is a usage error.
  CLI::Option_group* serving = app.add_option_group("serving");
  serving->set_help_flag();  // a group takes it from the program, but has no help of its own
  serving->add_flag("--pty", line.Pty,
                    "serve a new pseudo-terminal; its slave path is the first line of the output");
  serving
      ->add_option("--device", line.Device,
                   "serve a serial device (115200 baud, 7 data bits, even parity, 1 stop bit)")
      ->type_name("PATH")
      ->transform(cl::NotEmpty());
  serving->require_option(1);
  DeclareController(app, line.Options.Controller);
  app.add_option("--program", line.ProgramFile, "preload the main program from an IL file")
      ->type_name("FILE")
      ->transform(cl::NotEmpty());
  app.add_option_function<std::int64_t>(
         "--scan-ms",
         [&line](std::int64_t ms) { line.Options.ScanPeriod = std::chrono::milliseconds(ms); },
         "scan the program in RUN every MS milliseconds")
      ->type_name("MS")
      ->transform(cl::InRange(1, kMaxScanMilliseconds))
      ->default_str("1");
  app.add_option("--state", line.StateFile,
                 "keep the program memory in FILE between runs, as a controller keeps it through "
                 "power-off")
      ->type_name("FILE")
      ->transform(cl::NotEmpty());
  DeclareLine(app, line.Options.Server);
  app.add_flag("--verbose", line.Verbose, "log every request and answer to stderr");
}

}  // namespace

// The declarations write into result.Line as the parse runs, so it is filled in when
// ParseArguments returns.
TCommandLineResult ParseCommandLine(std::span<const std::string_view> args) {
  TCommandLineResult result;
  CLI::App app(std::string(kDescription), "klem-sim");
  Declare(app, result.Line);
  const std::vector<std::string> words(args.begin(), args.end());
  std::ostringstream printed;
  std::ostringstream error;
  const cl::ParseOutcome outcome = cl::ParseArguments(app, words, printed, error);
  // Ok covers two cases: a parse that goes on to serve, and one that stopped with status 0 after
  // printing help or version. The caller tells them apart by whether Printed is non-empty.
  result.Ok = outcome.Run || outcome.Exit == 0;
  result.Printed = printed.str();
  result.Error = error.str();
  return result;
}

// The throwaway TCommandLine only gives the declarations somewhere to bind; nothing is parsed into
// it.
std::string UsageLine() {
  CLI::App app(std::string(kDescription), "klem-sim");
  TCommandLine line;
  Declare(app, line);
  return cl::UsageLine(app);
}

}  // namespace quarn::klem_sim
