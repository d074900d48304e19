// The command line of quarn-cli simulate.
#include "tools/command_line/option_checks.h"
#include "tools/quarn-cli/command_registry.h"
#include "tools/quarn-cli/simulator_commands.h"

namespace quarn::cli {
namespace {

// The exit statuses listed in the command's help, in this order.
constexpr command_line::ExitMeaning kSimulateExits[] = {
    {ExitOk, "the scans ran: the watched operands on stdout"},
    {ExitRefused,
     "the file was refused (the upload's or the compiler's message) or the program stopped on a "
     "user-program error, printed as 'error 0xCODE at line N: TEXT' on stderr"},
    kUsageOrFileError,
};
constexpr CommandInfo kSimulate = {
    "simulate",
    "Run an IL or .ld program in the simulator's engine with no port, for N scans of MS "
    "simulated milliseconds, and print the watched operands.\n\n"
    "An IL file is checked as the upload checks it, an .ld file compiled first. The controller "
    "is the model's, its motor and parameters (D357-D391) included. Everything runs on "
    "simulated time, so a run gives the same result every time: a test of a program for a CI "
    "of your own.\n\n"
    "Operands: X, Y (octal) and M are bits; T and C values (T3:bit the contact, C2:32 a 32-bit "
    "counter); D a signed 16-bit word (D10:32 the pair D10, D11, D10:F the pair as a "
    "single-precision number); A, B the index registers.",
    kSimulateExits};

// Turns a Check* function into a CLI11 validator: a non-empty message is the error CLI11 reports,
// an empty one lets the value through; the empty description adds nothing to --help.
CLI::Validator Checked(std::string (*check)(const std::string&)) {
  return CLI::Validator([check](std::string& text) { return check(text); }, "");
}

}  // namespace

void RegisterSimulatorCommands(CommandRegistry& registry) {
  // The options below bind to the fields of this SimulateOptions, whose initial values are the
  // defaults that capture_default_str puts in --help.
  auto [command, options] = registry.Add<SimulateOptions>(kSimulate, &RunSimulate);
  // Only names that ModelNames() lists are taken.
  command.add_option("--model", options.Model, "the model whose controller runs the program")
      ->type_name("NAME")
      ->transform(command_line::OneOf(ModelNames()))
      ->capture_default_str();
  // The same 1..1'000'000'000 as kMaxScans in simulator_commands.cpp.
  command.add_option("--scans", options.Scans, "scans to run")
      ->type_name("N")
      ->transform(command_line::InRange(1, 1'000'000'000))
      ->capture_default_str();
  // At most one simulated hour, which keeps ScanMs * 1000 inside the uint32_t ScanMicros.
  command.add_option("--scan-ms", options.ScanMs, "simulated length of a scan in ms")
      ->type_name("MS")
      ->transform(command_line::InRange(1, 3'600'000))
      ->capture_default_str();
  // One value per occurrence, so --set is repeated for more operands; each value is checked by
  // CheckSetting before RunSimulate sees it.
  command.add_option("--set", options.Set, "set an operand before the first scan")
      ->type_name("OP=VALUE")
      ->allow_extra_args(false)
      ->check(Checked(&CheckSetting));
  // The value is SCAN:OP=VALUE; a value name may not hold the ':' that --help reads as its end.
  command
      .add_option("--at", options.At,
                  "set an operand before scan SCAN (counted from 1), written SCAN:OP=VALUE")
      ->type_name("SCAN")
      ->allow_extra_args(false)
      ->check(Checked(&CheckTimedSetting));
  // "--watch X0,Y1" adds two entries, each checked alone by CheckOperand.
  command
      .add_option("--watch", options.Watch,
                  "operands printed after the last scan, one OP=VALUE line each")
      ->type_name("OP[,OP...]")
      ->allow_extra_args(false)
      ->delimiter(',')
      ->check(Checked(&CheckOperand));
  command.add_flag("--trace", options.Trace,
                   "also print, for every scan in which a watched operand changed, "
                   "'SCAN OP=VALUE ...' with all of them");
  command.add_flag("--timing", options.Timing,
                   "print to stderr the scans, the instructions executed and the ns per "
                   "instruction");
  // The one positional argument; the command refuses to run without it.
  command.add_option("FILE", options.File, "the program: IL text or an .ld file")->required();
}

}  // namespace quarn::cli
