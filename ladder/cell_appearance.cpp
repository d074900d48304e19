/*
 * Turns one grid cell's text and layers into a CellAppearance for the view. AppearanceOfCell uses
 * the annotation-box texts when the cell holds a command and the plain texts otherwise. It then
 * adds edge marks to an empty cell right of the rail, draws the pictures of the cell's kinds, and
 * finally those of the hover preview, tinted by whether the preview can be placed. Kind names
 * become pictures through their element image name and a case-blind table; a name the table lacks
 * becomes the placeholder. Texts and pictures past the fixed capacities are dropped.
 */
#include "ladder/cell_appearance.h"

#include <algorithm>
#include <cctype>

#include "program_model/element_kinds.h"

namespace quarn::ladder {

using namespace program_model;

namespace {

struct PictureName {
  std::string_view Image;
  ElementPicture Picture;
};

// Searched front to back for the first name equal without regard to case; an image name not listed
// maps to the placeholder.
constexpr PictureName kPictureNames[] = {
    {"IMG_Common_bus", ElementPicture::CommonBus},
    {"IMG_Open_contact", ElementPicture::OpenContact},
    {"IMG_Close_contact", ElementPicture::CloseContact},
    {"IMG_coil_output", ElementPicture::Coil},
    {"IMG_falling_edge", ElementPicture::FallingEdge},
    {"IMG_rising_edge", ElementPicture::RisingEdge},
    {"IMG_InstrStart", ElementPicture::InstrStart},
    {"IMG_InstrMiddle", ElementPicture::InstrMiddle},
    {"IMG_InstrEnd", ElementPicture::InstrEnd},
    {"IMG_Vert_line_part1", ElementPicture::VLine1},
    {"IMG_Vert_line_part2", ElementPicture::VLine2},
    {"IMG_Horiz_line", ElementPicture::HLine},
    {"IMG_TransLogicStart", ElementPicture::TransStart},
    {"IMG_empty", ElementPicture::Nothing},
    {"IMG_TransLogicEnd", ElementPicture::TransEnd},
    {"IMG_inverse_logic", ElementPicture::Inverse},
    {"IMG_temp", ElementPicture::Placeholder},
    {"IMG_cell_edges", ElementPicture::CellEdges},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts to unsigned char keep tolower defined for chars with the high bit set.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Calls visit(name) for each "Name;" token of a kinds text, in order.
template <typename Visit>
void ForEachToken(std::string_view kinds, Visit visit) {
  while (!kinds.empty()) {
    const std::size_t end = kinds.find(';');
    // For "LD;VLine1" only "LD" is visited.
    if (end == std::string_view::npos) return;  // text after the last ";" is no token
    visit(kinds.substr(0, end));
    kinds.remove_prefix(end + 1);
  }
}

// Contacts and coils carry their operand above the symbol.
constexpr KindMask kTextOnTop =
    KindBit(EkLD) | KindBit(EkLDI) | KindBit(EkOUT) | KindBit(EkLDF) | KindBit(EkLDP);

void AddAnnotatedTexts(CellAppearance& cell, const TLDMLayers& layers, const std::string& text) {
  cell.AnnotationBox = true;
  // The command sits 9 pixels up when a comment shares the box and 5 when it is alone.
  const int raise = layers.Comment.empty() ? 5 : 9;
  cell.AddText({layers.Cmd, {}, TextPlace::BoxCommand, cell_colors::kText, 2, raise});
  if (!layers.Comment.empty()) {
    cell.AddText({layers.Comment, {}, TextPlace::BoxComment, cell_colors::kComment, -1, 0});
  }
  if (!text.empty()) {
    cell.AddText({text, {}, TextPlace::UnderBox, cell_colors::kUnderAnnotation, -1, 0});
  }
}

void AddPlainTexts(CellAppearance& cell, const LadderGrid& grid, int row, int col) {
  // The row-number column has no grid text, so the number is built into Owned.
  if (col == RowNumberColumn) {
    cell.AddText({{}, std::to_string(row), TextPlace::NarrowColumns, cell_colors::kNumbers, -1, 0});
    return;
  }
  const std::string& text = grid.Text(row, col);
  if (!text.empty()) {
    // Contacts and coils get their operand at the top so it stays clear of the symbol in the
    // middle.
    const bool onTop = (grid.Mask(row, col) & kTextOnTop) != 0;
    cell.AddText({text, {}, onTop ? TextPlace::Top : TextPlace::Middle, cell_colors::kText, 0, 0});
  }
  const std::string& label = grid.Layers(row, col).Lbl;
  if (!label.empty()) {
    cell.AddText({label, {}, TextPlace::Bottom, cell_colors::kRegisterLabel, 0, 0});
  }
  if (row == 0 && col >= BusColumn) {
    // Row 0 numbers the columns from the rail on, counting from col - 2: column 5 shows "3".
    cell.AddText({{}, std::to_string(col - 2), TextPlace::Corner, cell_colors::kNumbers, -1, 0});
  }
}

void AddPictures(CellAppearance& cell, std::string_view kinds, PictureTone tone) {
  ForEachToken(kinds, [&](std::string_view name) {
    const ElementPicture picture = PictureOfKindName(name);
    // Kinds without a drawing take up no picture layer.
    if (picture == ElementPicture::Nothing) return;
    // The rail has no preview form: it is there in every row anyway.
    cell.AddPicture({picture, picture == ElementPicture::CommonBus ? PictureTone::Plain : tone});
  });
}

}  // namespace

void CellAppearance::AddText(CellText text) {
  // A fifth text is dropped without notice, since only kMaxTexts slots exist.
  if (TextCount < Texts.size()) Texts[TextCount++] = std::move(text);
}

void CellAppearance::AddPicture(PictureLayer layer) {
  if (PictureCount < Pictures.size()) Pictures[PictureCount++] = layer;
}

ElementPicture PictureOfImageName(std::string_view imageName) {
  for (const PictureName& name : kPictureNames) {
    if (SameIgnoringCase(name.Image, imageName)) return name.Picture;
  }
  return ElementPicture::Placeholder;
}

ElementPicture PictureOfKindName(std::string_view kindName) {
  return PictureOfImageName(ElementImageOfName(kindName));
}

CellAppearance AppearanceOfCell(const LadderGrid& grid, int row, int col, bool inSelection) {
  CellAppearance cell;
  if (inSelection) cell.Background = cell_colors::kSelection;
  const TLDMLayers& layers = grid.Layers(row, col);
  const std::string& text = grid.Text(row, col);
  cell.FittedText = text;
  if (!layers.Cmd.empty()) {
    AddAnnotatedTexts(cell, layers, text);
  } else {
    AddPlainTexts(cell, grid, row, col);
  }
  // Edge marks go on empty cells and on cells holding only the rail.
  if (col >= BusColumn && (layers.Kinds.empty() || layers.Kinds == "CommonBus;")) {
    cell.AddPicture({ElementPicture::CellEdges, PictureTone::Plain});
  }
  AddPictures(cell, layers.Kinds, PictureTone::Plain);
  // The preview is added after the cell's own kinds so it is drawn over them.
  AddPictures(cell, layers.Preview, grid.PreviewOk() ? PictureTone::Green : PictureTone::Red);
  return cell;
}

}  // namespace quarn::ladder
