// klem-sim's options.
#include "tools/klem-sim/command_line.h"

#include <gtest/gtest.h>

namespace quarn::klem_sim {
namespace {

using simulator::TControllerConfig;
using simulator::TFaultSettings;

// Wraps ParseCommandLine so each case can pass a brace list of literals; the string_views point
// into string literals, which live for the whole run.
TCommandLineResult Parse(std::vector<std::string_view> args) { return ParseCommandLine(args); }

// A bare --pty shows the defaults. One call then sets every option, mixing a value in the next
// argument with the --name=value form (--id=17, --corrupt=0.2). Last come --help and --version,
// whose text lands in Printed.
TEST(CommandLine, DefaultsAndEveryOption) {
  const TCommandLineResult plain = Parse({"--pty"});
  ASSERT_TRUE(plain.Ok) << plain.Error;
  // d refers into plain, so plain must stay alive while d is read.
  const TControllerConfig& d = plain.Line.Options.Controller;
  EXPECT_EQ(d.Model, "KLEM-B");
  EXPECT_EQ(d.DeviceId, 1);
  EXPECT_EQ(d.FirmwareMajor, 2);
  EXPECT_EQ(d.FirmwareMinor, 0);
  EXPECT_FALSE(d.HwVersion.has_value());
  EXPECT_FALSE(d.Running);
  // --pace accepts only 1 to 10000000, so the default 0 is a value the option itself can never
  // give.
  EXPECT_EQ(plain.Line.Options.Server.PaceBaud, 0U);
  EXPECT_FALSE(plain.Line.Options.Server.Faults.Any());
  EXPECT_EQ(plain.Line.Options.ScanPeriod, std::chrono::milliseconds(1));
  // --state with an empty path is refused below, so an empty StateFile can only mean the option
  // was not given.
  EXPECT_EQ(plain.Line.StateFile, "");

  // "KLEM-A ver.3" holds a space and must come as one argument. "1.10" must give minor 10, not 1,
  // so MINOR is read as a whole number.
  const TCommandLineResult full = Parse({"--device",
                                         "/dev/ttyUSB0",
                                         "--model",
                                         "KLEM-A ver.3",
                                         "--id=17",
                                         "--firmware",
                                         "1.10",
                                         "--hw-version",
                                         "1",
                                         "--run",
                                         "--program",
                                         "blink.il",
                                         "--scan-ms",
                                         "5",
                                         "--state",
                                         "memory.txt",
                                         "--pace",
                                         "115200",
                                         "--rom-busy-ms",
                                         "30",
                                         "--drop",
                                         "0.1",
                                         "--corrupt=0.2",
                                         "--split",
                                         "0.3",
                                         "--delay-ms",
                                         "40",
                                         "--delay",
                                         "0.5",
                                         "--seed",
                                         "99",
                                         "--verbose"});
  ASSERT_TRUE(full.Ok) << full.Error;
  const TCommandLine& l = full.Line;
  const TControllerConfig& c = l.Options.Controller;
  const TFaultSettings& f = l.Options.Server.Faults;
  EXPECT_EQ(l.Device, "/dev/ttyUSB0");
  // Giving --device leaves Pty false; giving both is refused below.
  EXPECT_FALSE(l.Pty);
  EXPECT_EQ(c.Model, "KLEM-A ver.3");
  EXPECT_EQ(c.DeviceId, 17);
  EXPECT_EQ(c.FirmwareMajor, 1);
  EXPECT_EQ(c.FirmwareMinor, 10);
  // HwVersion is optional: empty by default, 1 here.
  EXPECT_EQ(c.HwVersion, std::optional<std::uint16_t>(1));
  EXPECT_TRUE(c.Running);
  EXPECT_EQ(c.RomBusyTime, std::chrono::milliseconds(30));
  EXPECT_EQ(l.ProgramFile, "blink.il");
  EXPECT_EQ(l.Options.ScanPeriod, std::chrono::milliseconds(5));
  EXPECT_EQ(l.StateFile, "memory.txt");
  EXPECT_EQ(l.Options.Server.PaceBaud, 115200U);
  EXPECT_DOUBLE_EQ(f.Drop, 0.1);
  EXPECT_DOUBLE_EQ(f.Corrupt, 0.2);
  EXPECT_DOUBLE_EQ(f.Split, 0.3);
  EXPECT_DOUBLE_EQ(f.Delay, 0.5);
  EXPECT_EQ(f.DelayTime, std::chrono::milliseconds(40));
  EXPECT_EQ(f.Seed, 99U);
  EXPECT_TRUE(l.Verbose);
  // --help and --version succeed without --pty or --device, which every other parse demands.
  const TCommandLineResult help = Parse({"--help"});
  EXPECT_TRUE(help.Ok);
  EXPECT_TRUE(help.Printed.starts_with("Usage: klem-sim (--pty | --device PATH) [OPTIONS]\n"))
      << help.Printed;
  // One help line is matched exactly, padding included, so any change to the column spacing of the
  // usage text fails here.
  EXPECT_NE(help.Printed.find("  --id N                device address (1 to 247; default 1)\n"),
            std::string::npos)
      << help.Printed;
  EXPECT_TRUE(Parse({"--version"}).Printed.starts_with("klem-sim "));
  // The last of --run and --stop holds; a number is decimal even with a leading zero.
  EXPECT_FALSE(Parse({"--pty", "--run", "--stop"}).Line.Options.Controller.Running);
  EXPECT_TRUE(Parse({"--pty", "--stop", "--run"}).Line.Options.Controller.Running);
  // "010" must give 10, where an octal reading would give 8.
  EXPECT_EQ(Parse({"--pty", "--id", "010"}).Line.Options.Controller.DeviceId, 10);
}

// Every case must fail. Its Error must contain the listed text and also the usage, starting on a
// line of its own.
TEST(CommandLine, BadArgumentsAreRefused) {
  // The arguments, and a part of the message when it must say more than the usage.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{}, "give one of --pty or --device"},
      {{"--pty", "--device", "/dev/ttyS0"}, "give only one of --pty or --device"},
      {{"--pty", "--bogus"}, "unknown option '--bogus'"},
      {{"--pty", "extra"}, "unexpected argument 'extra'"},
      {{"--pty=1"}, "--pty takes no value"},
      {{"--pty", "--id"}, "--id needs a value"},
      {{"--pty", "--id", "0"}, "--id: '0' is out of range 1 to 247"},
      {{"--pty", "--id", "248"}, "out of range 1 to 247"},
      {{"--pty", "--id", "1x"}, "--id: '1x' is not a whole number"},
      {{"--pty", "--firmware", "2"}, "MAJOR.MINOR"},
      {{"--pty", "--firmware", "2.x"}, "MAJOR.MINOR"},
      {{"--pty", "--hw-version", "65536"}, "out of range 0 to 65535"},
      {{"--pty", "--pace", "0"}, "out of range 1 to 10000000"},
      {{"--pty", "--pace", "-3"}, "--pace: '-3' is out of range 1 to 10000000"},
      {{"--pty", "--drop", "1.5"}, "--drop: '1.5' is out of range 0 to 1"},
      {{"--pty", "--corrupt", "-0.1"}, "out of range 0 to 1"},
      {{"--pty", "--split", "nan"}, "--split: 'nan' is not a number"},
      {{"--pty", "--delay-ms", "-1"}, "out of range 0 to 3600000"},
      {{"--pty", "--seed", "-3"}, "--seed: '-3' is not a whole number"},
      {{"--pty", "--model", "KLEM-Z"}, "'KLEM-Z' is not one of KLEM-A ver.2"},
      {{"--pty", "--scan-ms", "0"}, "--scan-ms: '0' is out of range 1 to 10000"},
      {{"--pty", "--state", ""}, "--state"},
      {{"--device", ""}, "--device"},
  };
  for (const auto& [args, message] : cases) {
    std::string joined;
    // The arguments joined by spaces name the failing case in the output, since the table has no
    // names.
    for (const auto arg : args) joined += std::string(arg) + " ";
    const TCommandLineResult result = Parse(args);
    EXPECT_FALSE(result.Ok) << joined;
    // find looks for a substring, so a case lists only the part of the message it cares about;
    // "--state" alone shows that an empty value is refused.
    EXPECT_NE(result.Error.find(message), std::string::npos) << joined << "\n" << result.Error;
    // Every refusal ends with the usage text, after a newline.
    EXPECT_NE(result.Error.find("\nUsage: klem-sim "), std::string::npos) << joined;
  }
}

}  // namespace
}  // namespace quarn::klem_sim
