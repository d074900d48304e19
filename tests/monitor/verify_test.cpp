// Verify against the simulator: the program it holds read back and compared with the editor's,
// the IL list left alone, and the reasons a program cannot be compared.
#include <gtest/gtest.h>

#include <optional>

#include "monitor/monitor_texts.h"
#include "monitor/program_verify.h"
#include "tests/monitor/simulated_link.h"

namespace quarn::monitor {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// The program that is uploaded to the simulator, in tab-separated IL. Every verify case compares
// its editor text against this one program.
const Lines kStartStop = {"LD\tX0", "OR\tY0", "ANI\tX1", "OUT\tY0", "END"};

class Verify : public testing::SimulatedLink {
 protected:
  // Starts a verify of the main program and returns nullopt if StartVerify refuses it. Otherwise
  // it pumps the UI loop until the callback stores a result or 60 s pass, so a nullopt can also
  // mean that no answer came in time.
  std::optional<TVerifyResult> Run(const Lines& editor) {
    std::optional<TVerifyResult> result;
    // The callback captures result by reference, and RunFor waits inside this frame, so result is
    // still alive when the callback writes to it.
    if (!StartVerify(*transfer_, editor, link::TProgramKind::Main,
                     [&result](const TVerifyResult& r) { result = r; })) {
      return std::nullopt;
    }
    ui_.RunFor(60s, [&] { return result.has_value(); });
    return result;
  }
};

TEST_F(Verify, ComparesTheProgramTheControllerHolds) {
  Start();
  ASSERT_TRUE(Upload(kStartStop));
  // Each case gives an editor text, the status it must produce and the exact report text.
  const struct {
    const char* name;
    Lines editor;
    TVerifyStatus status;
    const char* report;
  } cases[] = {
      {"the same, with comments",
       {"// start/stop", "LD X0", "OR Y0 ; latch", "ANI X1", "", "OUT Y0", "END"},
       TVerifyStatus::Same,
       "The controller holds this program"},
      {"one changed line",
       {"LD X0", "OR Y0", "ANI X2", "OUT Y0", "END"},
       TVerifyStatus::Different,
       "The controller holds a different program (1 difference):\n"
       "Instruction 2: editor \"ANI X2\", controller \"ANI X1\""},
      {"one missing line",
       {"LD X0", "OR Y0", "ANI X1", "OUT Y0", "OUT Y1", "END"},
       TVerifyStatus::Different,
       "The controller holds a different program (1 difference):\n"
       "Instruction 4: editor \"OUT Y1\", missing in the controller"},
  };
  // Every case reads back the same uploaded program. Instructions are numbered from 0 and the
  // editor's comments and blank lines are not counted, so "ANI X2" is Instruction 2 and the added
  // "OUT Y1" is Instruction 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TVerifyResult> result = Run(c.editor);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Status, c.status);
    EXPECT_EQ(result->Report, c.report);
  }
  // The IL list was never filled, nor asked about.
  EXPECT_TRUE(events_.program.empty());
  EXPECT_TRUE(events_.Of("ask").empty());
}

TEST_F(Verify, SaysWhyAProgramCannotBeReadBack) {
  Start();
  // With protect set, the read-back is refused and the report joins the fixed prefix to the
  // controller's reason.
  ASSERT_TRUE(Upload(kStartStop, /*protect=*/true));
  std::optional<TVerifyResult> result = Run(kStartStop);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Status, TVerifyStatus::NotRead);
  EXPECT_EQ(result->Report,
            "The program could not be read back: Main program is protected or unable to read. "
            "Reading is impossible.");

  Load(kStartStop);  // readable again
  // The program is readable again, so the running state is now the only reason given.
  SetRunning(true);
  result = Run(kStartStop);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Status, TVerifyStatus::NotRead);
  EXPECT_EQ(result->Report,
            "The program could not be read back: Reading impossible. Change the controller to "
            "STOP mode");
}

}  // namespace
}  // namespace quarn::monitor
