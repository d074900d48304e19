// The rules behind the ladder view: cell sizes and zoom, the print layout, what each cell shows,
// and how clicks and keys move the cursor.
#include <gtest/gtest.h>

#include <set>

#include "ladder/cell_appearance.h"
#include "ladder/grid_navigation.h"
#include "ladder/grid_zoom.h"
#include "ladder/ladder_commands.h"
#include "ladder/print_layout.h"
#include "program_model/catalogue.h"
#include "tests/ladder/ladder_fixture.h"

namespace quarn::ladder {
namespace {

using namespace program_model;
using testing::Put;

TEST(CellSizes, StandardAndWidestCells) {
  EXPECT_EQ(StandardCellWidth(1920), 90);
  EXPECT_EQ(StandardCellWidth(1366), 64);
  EXPECT_EQ(StandardCellWidth(640), 40);    // kept at 40 on small screens
  EXPECT_EQ(StandardCellWidth(7680), 150);  // and at 150 on large ones
  // A zero width is held at the same floor of 40.
  EXPECT_EQ(StandardCellWidth(0), 40);
  EXPECT_EQ(WidestCellWidth(1235, 90), 300);  // (1235 - 5 - 30) / 4
  EXPECT_EQ(WidestCellWidth(300, 90), 90);    // never below the standard cell
}

TEST(Zoom, CellWidthAndButtonsFollowTheScale) {
  struct Case {
    int scale;
    int colCount;
    int cellWidth;
    bool zoomIn;
    bool zoomOut;
  };
  // A page of 1060 pixels with a 15-pixel scroll bar: 1015 pixels for the zoomed columns.
  const Case cases[] = {
      {0, 15, 78, true, true},     // 1015 / 13
      {5, 15, 126, true, true},    // 1015 / 8
      {8, 15, 200, false, true},   // 1015 / 5 reaches the widest cell
      {13, 15, 200, false, true},  // no column left to share the room
      {20, 15, 200, false, true},  // beyond it
      {-20, 15, 30, true, false},  // 1015 / 33 is below the narrowest
      {0, 30, 36, true, true},    {-3, 30, 32, true, true}, {-4, 30, 31, true, true},  // 1015 / 32
      {-5, 30, 30, true, false},  // 1015 / 33 reaches the narrowest
  };
  for (const Case& c : cases) {
    // The inputs are the scale, the 1060-pixel page, the 15-pixel scroll bar, the column count and
    // a widest cell of 200.
    const ZoomResult zoom = ComputeZoom({c.scale, 1060, 15, c.colCount, 200});
    // The count of columns sharing the 1015 pixels; for example, scale 0 with 15 columns gives 13,
    // and 1015 / 13 = 78. Zoom in turns off once the width reaches 200, and zoom out once it is
    // held at 30.
    const int columns = c.colCount - c.scale - 2;
    SCOPED_TRACE("scale " + std::to_string(c.scale) + " columns " + std::to_string(columns));
    EXPECT_EQ(zoom.CellWidth, c.cellWidth);
    EXPECT_EQ(zoom.RowHeight, c.cellWidth / 2);
    EXPECT_EQ(zoom.ZoomInEnabled, c.zoomIn);
    EXPECT_EQ(zoom.ZoomOutEnabled, c.zoomOut);
  }
}

TEST(PrintLayout, StripsPagesAndPlaces) {
  // A view of 1100 x 20 rows of 45 pixels, 95 rows, a 1200-dpi A4 page against a 96-dpi screen.
  const PrintLayout layout({1100, 20, 45, 95, 1200, 96, 9917, 14033});
  // 20 rows of 45 pixels make a 900-pixel strip, and 95 rows need 5 such strips.
  EXPECT_EQ(layout.PictureHeight(), 900);
  EXPECT_EQ(layout.Strips(), 5);
  // 1200 / 96 = 12.5 dots per pixel, taken as 12.
  EXPECT_EQ(layout.Ratio(), 12);
  // The page width 9917 less 200 gives 9717 dots, spread over the 1100-pixel view.
  EXPECT_DOUBLE_EQ(layout.XScale(), 9717 / 1100.0);
  // One strip is 10800 dots high: one per page (counting the whole page would have put two on
  // it, the second running off the foot).
  EXPECT_EQ(layout.StripsPerPage(), 1);
  EXPECT_EQ(layout.Pages(), 5);
  // A strip's first row is its index times 20 rows: 3 × 20 = 60.
  EXPECT_EQ(layout.FirstRow(3), 60);
  // Strip 3 lands on page 3 at x 100, y 200, with width 9717 and height 900 × 12 = 10800.
  EXPECT_EQ(layout.Place(3), (PrintPlace{3, {100, 200, 9717, 10800}}));

  // Here each strip is 10 × 40 = 400 pixels; 300 / 96 = 3.125 gives a ratio of 3, so a strip is
  // 1200 dots.
  const PrintLayout small({800, 10, 40, 25, 300, 96, 2480, 3508});
  EXPECT_EQ(small.Ratio(), 3);
  EXPECT_EQ(small.StripsPerPage(), 2);  // (3508 - 200) / 1200
  // The second strip on page 0 starts one strip lower: 200 + 1200 = 1400.
  EXPECT_EQ(small.Place(1), (PrintPlace{0, {100, 1400, 2280, 1200}}));
  // The 25 rows need three 10-row strips, and with two per page the third starts page 1.
  EXPECT_EQ(small.Place(2).Page, 1);
  for (int strip = 0; strip < small.Strips(); ++strip) {
    const PrintRect rect = small.Place(strip).Rect;
    EXPECT_LE(rect.Y + rect.Height, 3508) << strip;
  }
}

TEST(PrintLayout, DegenerateInputsDivideByNothing) {
  // With every input zero, the ratio and strips per page stay at 1, there are no strips or pages,
  // and the x scale stays positive.
  const PrintLayout none({0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(none.Ratio(), 1);
  EXPECT_EQ(none.StripsPerPage(), 1);
  EXPECT_EQ(none.Strips(), 0);
  EXPECT_EQ(none.Pages(), 0);
  EXPECT_GT(none.XScale(), 0.0);
  // A printer coarser than the screen still prints at one dot per dot.
  EXPECT_EQ(PrintLayout({100, 5, 20, 5, 72, 96, 600, 800}).Ratio(), 1);
}

class CellAppearanceTest : public ::testing::Test {
 protected:
  // Pictures of a cell as "Picture/Tone" pairs.
  std::vector<PictureLayer> Pictures(int row, int col, bool selected = false) {
    const CellAppearance cell = AppearanceOfCell(grid, row, col, selected);
    // Only the first PictureCount entries of the appearance are in use.
    return {cell.Pictures.begin(), cell.Pictures.begin() + static_cast<long>(cell.PictureCount)};
  }
  std::vector<std::pair<std::string, TextPlace>> Texts(int row, int col) {
    const CellAppearance cell = AppearanceOfCell(grid, row, col, false);
    std::vector<std::pair<std::string, TextPlace>> texts;
    for (std::size_t i = 0; i < cell.TextCount; ++i) {
      texts.emplace_back(std::string(cell.Texts[i].Shown()), cell.Texts[i].Place);
    }
    return texts;
  }

  LadderGrid grid;
};

using EP = ElementPicture;
using PT = PictureTone;
using Layers = std::vector<PictureLayer>;

TEST_F(CellAppearanceTest, PicturesOfKindsEdgesAndPreview) {
  Put(grid, {{1, 3, "CommonBus;LD;", "X0"},
             {1, 4, "VLine1;HLine;"},
             {1, 5, "Bogus;"},
             {1, 14, "OUT;", "Y0"}});
  // On an empty row the rail cell draws cell edges plus the rail, and an empty cell draws edges
  // only. A cell holding kinds draws no edges, and the unknown kind Bogus draws the placeholder.
  EXPECT_EQ(Pictures(0, 3), (Layers{{EP::CellEdges, PT::Plain}, {EP::CommonBus, PT::Plain}}));
  EXPECT_EQ(Pictures(0, 14), (Layers{{EP::CellEdges, PT::Plain}}));
  EXPECT_TRUE(Pictures(0, 2).empty());  // no marks left of the rail
  EXPECT_TRUE(Pictures(0, 1).empty());
  EXPECT_EQ(Pictures(1, 3), (Layers{{EP::CommonBus, PT::Plain}, {EP::OpenContact, PT::Plain}}));
  EXPECT_EQ(Pictures(1, 4), (Layers{{EP::VLine1, PT::Plain}, {EP::HLine, PT::Plain}}));
  EXPECT_EQ(Pictures(1, 5), (Layers{{EP::Placeholder, PT::Plain}}));

  grid.SetPreview(0, 14, "OUT;");
  // The preview is drawn Green while the preview is ok, and Red once SetPreviewOk(false) is
  // called.
  EXPECT_EQ(Pictures(0, 14), (Layers{{EP::CellEdges, PT::Plain}, {EP::Coil, PT::Green}}));
  grid.SetPreviewOk(false);
  EXPECT_EQ(Pictures(0, 14), (Layers{{EP::CellEdges, PT::Plain}, {EP::Coil, PT::Red}}));
  // A mixed-case image name still maps to its picture, while an unknown name maps to the
  // placeholder.
  EXPECT_EQ(PictureOfImageName("img_OPEN_contact"), EP::OpenContact);
  EXPECT_EQ(PictureOfImageName("IMG_nothing_like_it"), EP::Placeholder);
}

TEST_F(CellAppearanceTest, CoilPreviewTurnsRedWhenTheLastColumnIsTaken) {
  NoRegisterNames registers;
  LadderEditor editor(grid, registers);
  grid.SetCursor(0, 14);
  editor.PlaceInstruction(FindInstructionByMnemonic("OUT"), {"Y1"});
  grid.SetCursor(0, 5);
  editor.PreviewInstruction(FindInstructionByMnemonic("OUT"));
  // Row 0 already holds OUT Y1 in its last column. Previewing OUT at (0,5) therefore paints red
  // both the line it would draw at 5 and the coil at 14.
  EXPECT_EQ(Pictures(0, 5).back(), (PictureLayer{EP::HLine, PT::Red}));
  EXPECT_EQ(Pictures(0, 14).back(), (PictureLayer{EP::Coil, PT::Red}));
  editor.ClearPreviewRow(0);
  // ClearPreviewRow drops the preview, leaving column 5 an empty cell with edges only.
  EXPECT_EQ(Pictures(0, 5), (Layers{{EP::CellEdges, PT::Plain}}));
}

TEST_F(CellAppearanceTest, TextsAndTheirPlaces) {
  Put(grid, {{0, 3, "CommonBus;LD;", "X0"}, {0, 4, "HLine;", "odd"}, {1, 2, "Label;", "P 5"}});
  grid.SetLbl(1, 5, "ACCEL");
  grid.SetText(1, 5, "D361");
  using Place = std::pair<std::string, TextPlace>;
  // A contact's operand sits at Top and line text at Middle. The corner numbers columns from the
  // rail: 3 shows "1" and 4 shows "2".
  EXPECT_EQ(Texts(0, 3), (std::vector<Place>{{"X0", TextPlace::Top}, {"1", TextPlace::Corner}}));
  EXPECT_EQ(Texts(0, 4),
            (std::vector<Place>{{"odd", TextPlace::Middle}, {"2", TextPlace::Corner}}));
  EXPECT_EQ(Texts(1, 0), (std::vector<Place>{{"1", TextPlace::NarrowColumns}}));
  EXPECT_EQ(Texts(1, 2), (std::vector<Place>{{"P 5", TextPlace::Middle}}));
  // An operand with a register label shows its text at Middle and the label at Bottom.
  EXPECT_EQ(Texts(1, 5),
            (std::vector<Place>{{"D361", TextPlace::Middle}, {"ACCEL", TextPlace::Bottom}}));

  // An annotated box: the command, the comment, the operand under it; no register label.
  grid.SetCmd(1, 6, "Set ACCEL = K3000");
  grid.SetComment(1, 6, "Set ACCEL = K3000");
  grid.SetText(1, 6, "D361");
  grid.SetLbl(1, 6, "ACCEL");
  // Once the cell has a command it is drawn as an annotation box with three texts, in this order:
  // command, comment, operand.
  const CellAppearance box = AppearanceOfCell(grid, 1, 6, false);
  EXPECT_TRUE(box.AnnotationBox);
  ASSERT_EQ(box.TextCount, 3u);
  EXPECT_EQ(box.Texts[0].Place, TextPlace::BoxCommand);
  EXPECT_EQ(box.Texts[0].Raise, 9);  // 5, and 4 more above a comment
  EXPECT_EQ(box.Texts[0].SizeDelta, 2);
  EXPECT_EQ(box.Texts[1].Color, cell_colors::kComment);
  EXPECT_EQ(box.Texts[2].Shown(), "D361");
  EXPECT_EQ(box.Texts[2].Color, cell_colors::kUnderAnnotation);

  // For an empty cell, only the selected flag decides between the selection and plain backgrounds.
  EXPECT_EQ(AppearanceOfCell(grid, 2, 5, true).Background, cell_colors::kSelection);
  EXPECT_EQ(AppearanceOfCell(grid, 2, 5, false).Background, cell_colors::kBackground);
}

TEST(GridNavigation, HintClickDragAndKeys) {
  LadderGrid grid;
  Put(grid, {{0, 3, "CommonBus;LD;", "X0"}, {2, 2, "Label;", "P 5"}});
  // The hint numbers columns from the rail, so column 3 is C1 and column 14 is C12, followed by
  // the cell text, which is empty here.
  EXPECT_EQ(CellHint(grid, 0, 3), "R0 C1:  X0");
  EXPECT_EQ(CellHint(grid, 4, 14), "R4 C12:  ");

  // A click left of the rail goes to the rail column unless the label cell there holds a label.
  // Clicks past the grid are held at the last row 4 and column 14.
  EXPECT_EQ(CursorCellFor(grid, 1, 7), (GridCell{1, 7}));
  EXPECT_EQ(CursorCellFor(grid, 1, 0), (GridCell{1, BusColumn}));
  EXPECT_EQ(CursorCellFor(grid, 1, 2), (GridCell{1, BusColumn}));  // an empty label cell
  EXPECT_EQ(CursorCellFor(grid, 2, 2), (GridCell{2, LabelColumn}));
  EXPECT_EQ(CursorCellFor(grid, 99, 99), (GridCell{4, 14}));

  // The press cell stays the top-left corner, so dragging up or left collapses the selection to
  // it.
  EXPECT_EQ(DragSelection({1, 5}, 3, 8), (TGridRect{1, 5, 3, 8}));
  EXPECT_EQ(DragSelection({1, 5}, 0, 2), (TGridRect{1, 5, 1, 5}));  // never up or left

  struct Step {
    GridCell from;
    CursorStep step;
    GridCell to;
  };
  const Step steps[] = {
      {{1, 3}, CursorStep::Left, {1, 3}},  // no label to go to
      {{2, 3}, CursorStep::Left, {2, 2}},     {{2, 2}, CursorStep::Right, {2, 3}},
      {{0, 14}, CursorStep::Right, {0, 14}},  {{0, 5}, CursorStep::Up, {0, 5}},
      {{4, 5}, CursorStep::Down, {4, 5}},     {{0, 5}, CursorStep::PageDown, {3, 5}},
      {{1, 9}, CursorStep::RowStart, {1, 3}}, {{1, 9}, CursorStep::RowEnd, {1, 14}},
      {{3, 9}, CursorStep::Top, {0, 3}},      {{1, 9}, CursorStep::Bottom, {4, 3}},
  };
  for (const Step& s : steps) {
    grid.SetCursor(s.from.Row, s.from.Col);
    // The page size is 3 rows, so PageDown from row 0 lands on 3. RowStart, Top and Bottom go to
    // the rail column, RowEnd to column 14, and moves at the edges stay put.
    EXPECT_EQ(StepCursor(grid, s.step, 3), s.to)
        << s.from.Row << "," << s.from.Col << " step " << static_cast<int>(s.step);
  }

  grid.SetSelection({1, 5, 1, 5});
  grid.SetSelection(StepSelection(grid, CursorStep::Right));
  grid.SetSelection(StepSelection(grid, CursorStep::Down));
  // Starting from the anchor (1,5), a step right then a step down grows the selection to
  // {1,5,2,6}.
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 5, 2, 6}));
  grid.SetSelection(StepSelection(grid, CursorStep::Left));
  grid.SetSelection(StepSelection(grid, CursorStep::Left));  // stops at the anchor
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 5, 2, 5}));
}

TEST(LadderCommands, EveryCommandHasOneRowAndShortcutsDoNotClash) {
  std::set<std::string_view> shortcuts;
  std::set<std::string_view> controls;
  for (const CommandEntry& entry : LadderCommands()) {
    // CommandOf must return this very entry, which proves each command has exactly one row.
    EXPECT_EQ(&CommandOf(entry.Command), &entry);
    if (!entry.Shortcut.empty()) {
      EXPECT_TRUE(shortcuts.insert(entry.Shortcut).second) << entry.Shortcut;
    }
    if (!entry.ControlName.empty()) {
      EXPECT_TRUE(controls.insert(entry.ControlName).second) << entry.ControlName;
    }
    // An instruction preview must name a mnemonic the catalogue knows; an unknown mnemonic comes
    // back with ApiNumber 0.
    if (entry.Preview == PreviewKind::Instruction) {
      EXPECT_NE(FindInstructionByMnemonic(entry.PreviewMnemonic).ApiNumber, 0)
          << entry.PreviewMnemonic;
    }
  }
  // The shortcut is appended to the hint in parentheses.
  EXPECT_EQ(HintWithShortcut(CommandOf(LadderCommand::OpenContact)), "Normally open contact (F5)");
  EXPECT_EQ(HintWithShortcut(CommandOf(LadderCommand::CopyCells)), "Copy cells (Ctrl+C)");
}

}  // namespace
}  // namespace quarn::ladder
