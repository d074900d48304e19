// The editor's program against the controller's: what counts as the same instruction, how a
// changed, a left-out and an added instruction show, and the report the user reads.
#include "monitor/program_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn::monitor {
namespace {

using Lines = std::vector<std::string>;

// What a download gives back: the decoded lines and its closing comment.
Lines Controller(Lines lines) {
  lines.push_back("//Totally " + std::to_string(lines.size()) +
                  " commands were read from the controller");
  return lines;
}

TEST(CompareProgram, TheSameProgramWrittenDifferently) {
  const Lines editor = {"// start/stop", "  LD X0   // start", "",
                        "OR\tY0",        "ANI \t X1",          "; stop",
                        "OUT  Y0",       "MOV K0100 D0",       "END"};
  const TProgramComparison same = CompareProgram(
      editor, Controller({"LD\tX0", "OR\tY0", "ANI\tX1", "OUT\tY0", "MOV\tK100\tD0", "END"}));
  EXPECT_TRUE(same.Same);
  EXPECT_EQ(same.EditorCount, 6);
  EXPECT_EQ(same.ControllerCount, 6);
  EXPECT_EQ(ComparisonReport(same), "The controller holds this program");
}

struct Case {
  const char* name;
  Lines editor;
  Lines controller;
  std::vector<TProgramDifference> differences;
  const char* report;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"OneChangedLine",
     {"LD\tX0", "// comment", "OUT\tY0", "END"},
     {"LD\tX0", "OUT\tY1", "END"},
     {{1, 1, 2, "OUT Y0", "OUT Y1"}},
     "The controller holds a different program (1 difference):\n"
     "Instruction 1: editor \"OUT Y0\", controller \"OUT Y1\""},
    {"OneLineMissingInTheController",
     {"LD\tX0", "ANI\tX1", "OUT\tY0", "MOV\tK1\tD0", "END"},
     {"LD\tX0", "OUT\tY0", "MOV\tK1\tD0", "END"},
     {{1, -1, 1, "ANI X1", ""}},
     "The controller holds a different program (1 difference):\n"
     "Instruction 1: editor \"ANI X1\", missing in the controller"},
    {"OneLineMissingInTheEditor",
     {"LD\tX0", "OUT\tY0", "END"},
     {"LD\tX0", "OUT\tY0", "OUT\tY1", "END"},
     {{-1, 2, -1, "", "OUT Y1"}},
     "The controller holds a different program (1 difference):\n"
     "Instruction 2: missing in the editor, controller \"OUT Y1\""},
    {"AChangeAfterAnInsertionKeepsBothIndices",
     {"LD\tX0", "OUT\tY0", "LD\tX1", "OUT\tY1", "END"},
     {"NOP", "LD\tX0", "OUT\tY0", "LD\tX2", "OUT\tY1", "END"},
     {{-1, 0, -1, "", "NOP"}, {2, 3, 2, "LD X1", "LD X2"}},
     "The controller holds a different program (2 differences):\n"
     "Instruction 0: missing in the editor, controller \"NOP\"\n"
     "Instruction 2 (the controller's 3): editor \"LD X1\", controller \"LD X2\""},
    // X9 is no operand (X counts in octal): compared as text, it differs from everything.
    {"AWrongLineOfTheEditor",
     {"LD\tX9", "END"},
     {"LD\tX11", "END"},
     {{0, 0, 0, "LD X9", "LD X11"}},
     "The controller holds a different program (1 difference):\n"
     "Instruction 0: editor \"LD X9\", controller \"LD X11\""},
    {"AnEmptyEditor",
     {"// nothing yet"},
     {"END"},
     {{-1, 0, -1, "", "END"}},
     "The controller holds a different program (1 difference):\n"
     "Instruction 0: missing in the editor, controller \"END\""},
};

class Differences : public ::testing::TestWithParam<Case> {};

TEST_P(Differences, AreFoundAndReported) {
  const Case& c = GetParam();
  const TProgramComparison comparison = CompareProgram(c.editor, Controller(c.controller));
  EXPECT_FALSE(comparison.Same);
  EXPECT_EQ(comparison.Differences, c.differences);
  EXPECT_EQ(ComparisonReport(comparison), c.report);
}

INSTANTIATE_TEST_SUITE_P(Programs, Differences, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

Lines Numbered(int count, int from) {
  Lines lines;
  for (int i = 0; i < count; ++i) lines.push_back("MOV\tK" + std::to_string(from + i) + "\tD0");
  lines.push_back("END");
  return lines;
}

// Two long programs that share nothing but END are lined up index by index: every instruction
// is one changed instruction, and the report names the first ten and counts the rest.
TEST(CompareProgram, ProgramsThatShareLittleAreComparedIndexByIndex) {
  const TProgramComparison comparison = CompareProgram(Numbered(1000, 0), Numbered(1000, 5000));
  ASSERT_EQ(comparison.Differences.size(), 1000u);
  for (std::size_t i = 0; i < comparison.Differences.size(); ++i) {
    const TProgramDifference& d = comparison.Differences[i];
    ASSERT_EQ(d.EditorIndex, static_cast<int>(i));
    ASSERT_EQ(d.ControllerIndex, static_cast<int>(i));
  }
  const std::string report = ComparisonReport(comparison);
  EXPECT_EQ(report.substr(0, report.find('\n')),
            "The controller holds a different program (1000 differences):");
  EXPECT_NE(report.find("Instruction 9: editor \"MOV K9 D0\", controller \"MOV K5009 D0\""),
            std::string::npos);
  EXPECT_EQ(report.find("Instruction 10:"), std::string::npos);
  EXPECT_EQ(report.substr(report.rfind('\n') + 1), "... and 990 more");
}

// One instruction left out near the start of a long program is one difference, not a shifted
// program.
TEST(CompareProgram, OneLeftOutOfALongProgramIsOneDifference) {
  Lines controller = Numbered(5000, 0);
  controller.erase(controller.begin() + 3);
  const TProgramComparison comparison = CompareProgram(Numbered(5000, 0), controller);
  ASSERT_EQ(comparison.Differences.size(), 1u);
  EXPECT_EQ(comparison.Differences[0], (TProgramDifference{3, -1, 3, "MOV K3 D0", ""}));
}

}  // namespace
}  // namespace quarn::monitor
