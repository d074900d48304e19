// Runs the built quarn-cli on a file holding CR LF line ends, a byte-order mark, NUL bytes,
// bytes that are not UTF-8 and a line of a megabyte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "link/port/posix_serial_port.h"
#include "link/port/pseudo_terminal.h"
#include "tests/support/temp_folder.h"

namespace quarn::cli {
namespace {

using test_support::ReadText;
using test_support::TempFolder;
using test_support::WriteText;

struct Result {
  int status = -1;
  std::string out;
};

// Runs quarn-cli with stdout to `outPath` (and stderr to `errPath` when given).
Result RunBinary(std::vector<std::string> args, const std::string& outPath,
                 const std::string& errPath = {}) {
  args.insert(args.begin(), QUARN_CLI_PATH);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  if (!errPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  }
  pid_t pid = 0;
  Result result;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = ReadText(outPath);
  return result;
}

TEST(CliBinary, AwkwardBytesPassThroughUnchanged) {
  const std::string longLine = "LD\tX" + std::string(1 << 20, '0') + "17";
  const std::string nulLine("LD\tM0\0junk", 10);
  const std::string input =
      "\xEF\xBB\xBFLD\tX0\r\n"
      "MOV\tK1\r\n" +
      nulLine + "\r\n" + "\xFF\xFE\x80\n" + "\r\n" + longLine + "\r\n" +
      "   \r\n"
      "END";
  const TempFolder folder;
  const std::string file = folder / "awkward.il";
  const std::string output = folder / "awkward.out";
  WriteText(file, input);

  const Result comment = RunBinary({"check", "--comment", file}, output);
  EXPECT_EQ(comment.status, 0);
  const std::string expected =
      "\xEF\xBB\xBFLD\tX0\n"
      "// wrong parameters number: -> MOV\tK1\n"
      "// wrong parameter 1: -> " +
      nulLine + "\n" + "// wrong command: -> \xFF\xFE\x80\n" + longLine + "\n" + "END\n";
  EXPECT_EQ(comment.out.size(), expected.size());
  EXPECT_TRUE(comment.out == expected);  // not printed: a megabyte of zeros

  const Result clear = RunBinary({"check", file}, output);
  EXPECT_EQ(clear.status, 0);
  EXPECT_TRUE(clear.out == "\xEF\xBB\xBFLD\tX0\n" + longLine + "\nEND\n");
}

TEST(CliBinary, ExitStatusOfAFileError) {
  const TempFolder folder;
  const std::string output = folder / "missing.out";
  EXPECT_EQ(RunBinary({"check", "/nonexistent/prog.il"}, output).status, 2);
  EXPECT_EQ(RunBinary({"parse", "LD\tX8"}, output).out, "1\n");
}

// Memory that runs out is reported at the program's edge, never an abort: a program file within
// the size limit whose lines need more memory than the process may have.
TEST(CliBinary, OutOfMemoryIsReported) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's own memory does not fit an address-space limit";
#else
  const TempFolder folder;
  const std::string file = folder / "long.il";
  std::string program;
  for (int i = 0; i < 3'900'000; ++i) program += "END\n";  // 15.6 MB: within the limit
  WriteText(file, program);
  const std::string errors = folder / "memory.err";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const rlimit limit{100U << 20, 100U << 20};
    ::setrlimit(RLIMIT_AS, &limit);
    const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(err, 2);
    ::dup2(null, 1);
    ::execl(QUARN_CLI_PATH, QUARN_CLI_PATH, "check", file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(ReadText(errors), "quarn-cli: out of memory\n");
#endif
}

// Two programs on one port: while this one holds it, quarn-cli is refused and says why, also
// when both run as root.
TEST(CliBinary, APortInUseIsRefused) {
  link::TPseudoTerminal pty;
  ASSERT_TRUE(pty.Open());
  link::TPosixSerialPort holder;
  ASSERT_TRUE(holder.Open(pty.SlavePath()).Opened);
  const TempFolder folder;
  const std::string output = folder / "busy.out";
  const std::string errors = folder / "busy.err";
  EXPECT_EQ(RunBinary({"info", "--port", pty.SlavePath()}, output, errors).status, 2);
  EXPECT_NE(ReadText(errors).find(pty.SlavePath() +
                                  ": Device or resource busy (is another program using it?)"),
            std::string::npos)
      << ReadText(errors);
}

}  // namespace
}  // namespace quarn::cli
