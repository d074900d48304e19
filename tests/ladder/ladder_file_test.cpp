/*
 * Tests the LD file format. LadderFileText writes a diagram as a RawCount line, a ColCount line,
 * one line per cell and a closing CR checksum; ReadLadderText and ReadLadder read it back into a
 * grid. A file refused as a whole gives one "File error" message and leaves the grid untouched,
 * while bad cell lines are put to the user one by one through the events' questions. ParseCellLine
 * checks a single cell line, and SaveLadder writes the same text to disk.
 */
#include "ladder/ladder_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ladder/ladder_texts.h"
#include "program_model/catalogue.h"
#include "tests/ladder/ladder_fixture.h"

namespace quarn::ladder {
namespace {

using namespace program_model;
using testing::BareRail;
using testing::FakeRegisters;
using testing::Put;
using testing::RecordingEvents;
using testing::RowPicture;
using namespace std::string_literals;

// A fresh 5 by 15 diagram: each row holds only the rail in column 3. Lines end in CR LF, except
// the last.
constexpr std::string_view kEmptyDiagram =
    "RawCount=5\r\n"
    "ColCount=15\r\n"
    "R0C3=\"CommonBus;\" value=\"\" cmd=\"\" lbl=\"\";\r\n"
    "R1C3=\"CommonBus;\" value=\"\" cmd=\"\" lbl=\"\";\r\n"
    "R2C3=\"CommonBus;\" value=\"\" cmd=\"\" lbl=\"\";\r\n"
    "R3C3=\"CommonBus;\" value=\"\" cmd=\"\" lbl=\"\";\r\n"
    "R4C3=\"CommonBus;\" value=\"\" cmd=\"\" lbl=\"\";\r\n"
    "CR=17354";

// A file with the given cell lines and a correct checksum.
std::string FileWith(int rows, int cols, const std::vector<std::string>& cellLines) {
  // The checksum is built the way the reader checks it: every byte of the count and cell lines, CR
  // LF included, added as an unsigned char, then written as a signed 32-bit number.
  std::string body =
      "RawCount=" + std::to_string(rows) + "\r\nColCount=" + std::to_string(cols) + "\r\n";
  for (const std::string& line : cellLines) body += line + "\r\n";
  std::uint32_t sum = 0;
  for (char ch : body) sum += static_cast<unsigned char>(ch);
  return body + "CR=" + std::to_string(static_cast<std::int32_t>(sum));
}

class LadderFileTest : public ::testing::Test {
 protected:
  // A diagram with one of everything the file keeps.
  void Populate() {
    // The cursor moves on after each placement, so the MOV follows the LDP without a new
    // SetCursor. The P label goes to column 2, left of the rail.
    LadderEditor editor(grid, registers);
    grid.SetCursor(0, 3);
    ASSERT_TRUE(editor.PlaceInstruction(FindInstructionByMnemonic("LDP"), {"M108"}));
    ASSERT_TRUE(editor.PlaceInstruction(FindInstructionByMnemonic("MOV"), {"K1", "D376"}));
    ASSERT_TRUE(editor.AddVerticalLine(0, 4));
    grid.SetCursor(1, 4);
    ASSERT_TRUE(editor.PlaceInstruction(FindInstructionByMnemonic("LD="), {"D361", "K0"}));
    grid.SetCursor(1, 7);
    ASSERT_TRUE(editor.PlaceInstruction(FindInstructionByMnemonic("OUT"), {"Y0"}));
    grid.SetCursor(2, 2);
    ASSERT_TRUE(editor.PlaceInstruction(FindInstructionByMnemonic("P"), {"5"}));
  }

  RecordingEvents events;
  LadderGrid grid{events};
  FakeRegisters registers;
};

TEST_F(LadderFileTest, EmptyDiagramFile) {
  EXPECT_EQ(LadderFileText(grid), kEmptyDiagram);
  LadderGrid other(events);
  // The target is resized first, so reading must also bring the size back to 5 by 15.
  other.Resize(9, 20);
  const ReadResult result = ReadLadderText(other, kEmptyDiagram, "empty.ld");
  EXPECT_TRUE(result.Accepted);
  EXPECT_EQ(result.BadLines, 0);
  EXPECT_EQ(other.RowCount(), 5);
  EXPECT_EQ(other.ColCount(), 15);
  for (int row = 0; row < 5; ++row) EXPECT_EQ(RowPicture(other, row), BareRail());
  // Reading replaces the whole diagram in one event.
  EXPECT_EQ(events.replaced, 1);
  EXPECT_TRUE(events.messages.empty());
}

TEST_F(LadderFileTest, SavedDiagramReadsBackTheSame) {
  Populate();
  const std::string path = ::testing::TempDir() + "round_trip.ld";
  ASSERT_TRUE(SaveLadder(grid, path));
  std::ifstream file(path, std::ios::binary);
  // Read in binary so the CR LF line ends reach the comparison as written.
  const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(saved, LadderFileText(grid));
  // The MOV placed after the LDP is written at column 12, with a cmd text that the file keeps.
  EXPECT_NE(saved.find("R0C12=\"InstrStart;\" value=\"MOV\" cmd=\"MOVE OFFSET by TARGET_POS\""),
            std::string::npos);

  RecordingEvents otherEvents;
  LadderGrid other(otherEvents);
  const ReadResult result = ReadLadder(other, path);
  ASSERT_TRUE(result.Accepted);
  EXPECT_EQ(result.BadLines, 0);
  EXPECT_EQ(LadderFileText(other), saved);
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.ColCount(); ++col) {
      EXPECT_EQ(other.Text(row, col), grid.Text(row, col));
      EXPECT_EQ(other.Kinds(row, col), grid.Kinds(row, col));
      EXPECT_EQ(other.Layers(row, col).Cmd, grid.Layers(row, col).Cmd);
      EXPECT_EQ(other.Layers(row, col).Lbl, grid.Layers(row, col).Lbl);
    }
  }
  // The temporary file is removed by hand.
  std::remove(path.c_str());
}

TEST_F(LadderFileTest, RefusedFilesLeaveTheDiagramAsItWas) {
  Populate();
  const std::string before = LadderFileText(grid);
  std::string edited(kEmptyDiagram);
  // Turning the row digit 2 into 3 raises the byte sum by one, so the stored CR no longer matches.
  edited[edited.find("R2C3") + 1] = '3';  // one character changed by hand
  // Besides the checksum case, this covers: no CR line, empty counts, row counts too large, zero
  // or negative, 31 and 4 columns, a misspelt key, a non-numeric count, a checksum beyond 32 bits
  // and a wrong final key. For "RawCount=abc" the checksum is made to match (46 is two CR LF
  // pairs: 13+10+13+10), so the refusal comes from the count itself.
  const std::string cases[] = {
      edited,
      "",
      "RawCount=5\r\nColCount=15\r\n",
      "RawCount=\r\nColCount=15\r\nCR=0",
      "RawCount=5\r\nColCount=\r\nCR=0",
      FileWith(2000000000, 15, {}),
      FileWith(MaxRows + 1, 15, {}),
      FileWith(0, 15, {}),
      FileWith(-3, 15, {}),
      FileWith(5, 31, {}),
      FileWith(5, 4, {}),
      FileWith(5, 15, {}).replace(0, 9, "RowCount="),
      "RawCount=abc\r\nColCount=15\r\nCR=" +
          std::to_string(LadderChecksum("RawCount=abc") + LadderChecksum("ColCount=15") + 46),
      "RawCount=5\r\nColCount=15\r\nCR=9999999999",
      "RawCount=5\r\nColCount=15\r\nXR=0",
  };
  for (const std::string& content : cases) {
    SCOPED_TRACE(content.substr(0, 40));
    events.messages.clear();
    const ReadResult result = ReadLadderText(grid, content, "bad.ld");
    EXPECT_FALSE(result.Accepted);
    // A refused file gives exactly one message, naming the path it was given.
    EXPECT_EQ(events.messages, (std::vector<std::string>{"File error: bad.ld"}));
    EXPECT_EQ(LadderFileText(grid), before);
  }
  events.messages.clear();
  EXPECT_FALSE(ReadLadder(grid, ::testing::TempDir() + "no such file.ld").Accepted);
  EXPECT_EQ(events.messages.size(), 1u);
}

// Files that are no diagram are refused without being read: a device that never ends, a pipe,
// a file beyond the largest diagram's size.
TEST_F(LadderFileTest, SpecialAndOversizedFilesAreRefusedUnread) {
  // resize_file makes the file one byte over kMaxLadderFileBytes without writing its contents.
  const std::string huge = ::testing::TempDir() + "quarn_huge.ld";
  { std::ofstream create(huge); }
  std::filesystem::resize_file(huge, kMaxLadderFileBytes + 1);
  const std::string fifo = ::testing::TempDir() + "quarn_fifo.ld";
  ::unlink(fifo.c_str());
  // A FIFO with no writer would block a reader, and /dev/zero never ends, so each must be refused
  // before being read; the five-second bound below checks that.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string before = LadderFileText(grid);
  for (const std::string& path : {huge, fifo, std::string("/dev/zero")}) {
    events.messages.clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ReadLadder(grid, path).Accepted) << path;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << path;
    EXPECT_EQ(events.messages, (std::vector<std::string>{"File error: " + path}));
    EXPECT_EQ(LadderFileText(grid), before);
  }
  std::filesystem::remove(huge);
  ::unlink(fifo.c_str());
}

TEST_F(LadderFileTest, ALargeDiagramWithinTheLimitIsRead) {
  // The last cell sits at row 65535, which the check below reads as MaxRows - 1, and column 29.
  const std::string content =
      FileWith(MaxRows, MaxColumns, {"R65535C29=\"OUT;\" value=\"Y0\" cmd=\"\" lbl=\"\";"});
  ASSERT_TRUE(ReadLadderText(grid, content, "big.ld").Accepted);
  EXPECT_EQ(grid.RowCount(), MaxRows);
  EXPECT_EQ(grid.Kinds(MaxRows - 1, 29), "OUT;");
  // Rows the file does not list still get the rail in column 3.
  EXPECT_EQ(grid.Kinds(MaxRows - 1, 3), "CommonBus;");
}

TEST_F(LadderFileTest, BadCellLinesAskWhetherToGoOn) {
  // Three lines are bad: the unknown kind "Contact;", R3C5 missing its lbl, and R9C3 beyond 4
  // rows. R1C3 has "LD;" without the rail and is still taken.
  const std::string content = FileWith(
      4, 15,
      {"R0C3=\"CommonBus;LD;\" value=\"X0\" cmd=\"\" lbl=\"\";",
       "R0C4=\"Contact;\" value=\"X1\" cmd=\"\" lbl=\"\";",
       "R1C3=\"LD;\" value=\"X2\" cmd=\"\" lbl=\"\";", "R3C5=\"LD;\" value=\"X3\" cmd=\"\";",
       "R9C3=\"LD;\" value=\"X4\" cmd=\"\" lbl=\"\";",
       "R2C14=\"OUT;\" value=\"Y1\" cmd=\"\" lbl=\"\";"});
  // One true answer per bad line: go on after each.
  events.answers = {true, true, true};
  ReadResult result = ReadLadderText(grid, content, "lines.ld");
  EXPECT_TRUE(result.Accepted);
  EXPECT_EQ(result.BadLines, 3);
  EXPECT_FALSE(result.Cancelled);
  ASSERT_EQ(events.questions.size(), 3u);
  EXPECT_EQ(events.questions[0],
            "Line 3 error: R0C4=\"Contact;\" value=\"X1\" cmd=\"\" lbl=\"\";! Continue?");
  EXPECT_EQ(events.kinds[0], QuestionKind::OkCancel);
  EXPECT_EQ(RowPicture(grid, 0), "3:CommonBus;LD;'X0'");
  EXPECT_EQ(RowPicture(grid, 1), "3:LD;CommonBus;'X2'");  // a rail cell without the rail gets it
  EXPECT_EQ(RowPicture(grid, 3), BareRail());
  EXPECT_EQ(RowPicture(grid, 2), "3:CommonBus; 14:OUT;'Y1'");

  // Cancel stops at the bad line: what was read stays, the rest is not read.
  events.questions.clear();
  events.answers = {false};
  // The grid starts over here: row 1, filled by the first read, is bare again, since the answer
  // false stops before R1C3.
  result = ReadLadderText(grid, content, "lines.ld");
  EXPECT_TRUE(result.Cancelled);
  EXPECT_EQ(events.questions.size(), 1u);
  EXPECT_EQ(RowPicture(grid, 0), "3:CommonBus;LD;'X0'");
  EXPECT_EQ(RowPicture(grid, 1), BareRail());

  // A fault in the first cell line is line 2, and a long line is quoted only in part.
  events.questions.clear();
  // 5000 characters and no closing quote: the question quotes only the line's start and stays
  // under 300 characters.
  ReadLadderText(grid, FileWith(5, 15, {"R0C3=\"" + std::string(5000, 'x')}), "long.ld");
  ASSERT_EQ(events.questions.size(), 1u);
  EXPECT_EQ(events.questions[0].rfind("Line 2 error: R0C3=\"xxx", 0), 0u);
  EXPECT_LT(events.questions[0].size(), 300u);
}

TEST_F(LadderFileTest, ParseCellLine) {
  const auto good =
      ParseCellLine("R12C4=\"VLine1;TransStart;\" value=\"LD=\" cmd=\"c\" lbl=\"l\";");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->Row, 12);
  EXPECT_EQ(good->Col, 4);
  EXPECT_EQ(good->Kinds, "VLine1;TransStart;");
  EXPECT_EQ(good->Value, "LD=");
  EXPECT_EQ(good->Cmd, "c");
  EXPECT_EQ(good->Lbl, "l");
  // What follows the last ";" of the kinds is dropped, and so is what follows lbl.
  const auto tail = ParseCellLine("R0C3=\"CommonBus;xyz\" value=\"\" cmd=\"\" lbl=\"\"junk");
  ASSERT_TRUE(tail);
  EXPECT_EQ(tail->Kinds, "CommonBus;");
  // The s suffix keeps the NUL inside the literal, and a value may hold it.
  const auto nul = ParseCellLine("R0C3=\"LD;\" value=\"X\0Y\" cmd=\"\" lbl=\"\";"s);
  ASSERT_TRUE(nul);
  EXPECT_EQ(nul->Value, std::string("X\0Y", 3));

  // Refused: wrong letters or missing numbers in the coordinates, lowercase or combined kinds, cmd
  // and lbl swapped, a doubled space, a stray quote, a missing end, a row number too large, a
  // 100000-character line and a NUL among the coordinates.
  const std::string bad[] = {
      "",
      "R0C3=\"LD;\"",
      "X0C3=\"LD;\" value=\"X0\" cmd=\"\" lbl=\"\";",
      "RC3=\"LD;\" value=\"X0\" cmd=\"\" lbl=\"\";",
      "R0C=\"LD;\" value=\"X0\" cmd=\"\" lbl=\"\";",
      "R0X3=\"LD;\" value=\"X0\" cmd=\"\" lbl=\"\";",
      "R0C3:\"LD;\" value=\"X0\" cmd=\"\" lbl=\"\";",
      "R0C3=LD;\" value=\"X0\" cmd=\"\" lbl=\"\";",
      "R0C3=\"ld;\" value=\"X0\" cmd=\"\" lbl=\"\";",
      "R0C3=\"LD;Contact;\" value=\"X0\" cmd=\"\" lbl=\"\";",
      "R0C3=\"LD;\" value=\"X0\" lbl=\"\" cmd=\"\";",
      "R0C3=\"LD;\" value=\"X0\" cmd=\"\" lbl=\"",
      "R0C3=\"LD;\"  value=\"X0\" cmd=\"\" lbl=\"\";",
      "R0C3=\"LD;\" value=\"X0\"\" cmd=\"\" lbl=\"\";",
      "R0C3=\" value=\"X0\" cmd=\"\" lbl=\"\";",
      "R0C3=\"LD;\" value=\"X0",
      "R99999999999C3=\"LD;\" value=\"X0\" cmd=\"\" lbl=\"\";",
      "R0C3=\"" + std::string(100000, 'A'),
      "R0\0C3=\"LD;\" value=\"X0\" cmd=\"\" lbl=\"\";"s,
  };
  for (const std::string& line : bad) {
    EXPECT_FALSE(ParseCellLine(line)) << line.substr(0, 60);
  }
}

TEST_F(LadderFileTest, TextsThatCannotBeStoredAreWrittenAsLookAlikes) {
  grid.SetKinds(0, 5, "LD;");
  // A quote, CR and LF cannot sit inside a quoted field of a one-line cell.
  grid.SetText(0, 5, "X\"1\r\n");
  const std::string text = LadderFileText(grid);
  // The quote is written as an apostrophe and CR and LF as one space each, so the text read back
  // differs from the text set.
  EXPECT_NE(text.find("R0C5=\"LD;\" value=\"X'1  \""), std::string::npos);
  LadderGrid other(events);
  const ReadResult result = ReadLadderText(other, text, "quote.ld");
  EXPECT_TRUE(result.Accepted);
  EXPECT_EQ(result.BadLines, 0);
  EXPECT_EQ(other.Text(0, 5), "X'1  ");
}

TEST_F(LadderFileTest, SaveFailureIsReported) {
  // The folder does not exist, so the write fails and one File error names the full path.
  EXPECT_FALSE(SaveLadder(grid, ::testing::TempDir() + "missing-folder/x.ld"));
  EXPECT_EQ(events.messages, (std::vector<std::string>{"File error: " + ::testing::TempDir() +
                                                       "missing-folder/x.ld"}));
}

}  // namespace
}  // namespace quarn::ladder
