// What one cell of the ladder grid shows: its background, its texts with their colour and place,
// and the element pictures drawn over it, in order. The view paints this; it decides nothing.
//
// Pictures are named after the element kinds' pictures; a kind name the table does not know is
// drawn as the placeholder picture. Hover-preview pictures are the same drawings in green while
// the preview can be placed, red otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ladder/ladder_grid.h"

namespace quarn::ladder {

struct Rgb {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace cell_colors {
inline constexpr Rgb kBackground{255, 255, 255};
inline constexpr Rgb kSelection{239, 239, 239};  // inside a selection of several cells
inline constexpr Rgb kAnnotationBox{229, 255, 241};
inline constexpr Rgb kText{0, 0, 0};
inline constexpr Rgb kComment{0, 0, 255};
inline constexpr Rgb kUnderAnnotation{0, 128, 0};
inline constexpr Rgb kRegisterLabel{255, 0, 0};
inline constexpr Rgb kNumbers{192, 192, 192};
}  // namespace cell_colors

// The text font starts at this size and shrinks a point at a time until the cell's text fits;
// below the smallest size text would not be legible, so it stops there.
inline constexpr int kCellFontPoints = 9;
inline constexpr int kSmallestCellFontPoints = 5;

enum class ElementPicture : std::uint8_t {
  Nothing,  // a kind without a drawing of its own (operand cells of a comparison, labels)
  CommonBus,
  OpenContact,
  CloseContact,
  Coil,
  FallingEdge,
  RisingEdge,
  InstrStart,
  InstrMiddle,
  InstrEnd,
  VLine1,
  VLine2,
  HLine,
  TransStart,
  TransEnd,
  Inverse,
  Placeholder,  // a kind the table does not know
  CellEdges,    // marks at the edges of an empty cell
};

enum class PictureTone : std::uint8_t { Plain, Green, Red };

struct PictureLayer {
  ElementPicture Picture = ElementPicture::Nothing;
  PictureTone Tone = PictureTone::Plain;

  friend bool operator==(const PictureLayer&, const PictureLayer&) = default;
};

// The picture of a picture name, compared without regard to case ("IMG_Open_contact").
ElementPicture PictureOfImageName(std::string_view imageName);
// The picture of an element kind name ("LD"); the placeholder for an unknown name.
ElementPicture PictureOfKindName(std::string_view kindName);

// Where a text goes in the cell rectangle R.
enum class TextPlace : std::uint8_t {
  Top,            // centred across, its top 2 pixels below R's top (above a contact's symbol)
  Middle,         // centred both ways
  Bottom,         // centred across, its bottom 2 pixels above R's bottom
  Corner,         // 5 pixels in from R's left and top
  NarrowColumns,  // centred over the row-number and spacer columns
  BoxCommand,     // from the annotation box's left + 10, centred and raised (see Raise)
  BoxComment,     // from the box's left + 10, its bottom 13 pixels above R's bottom
  UnderBox,       // 10 pixels right of R's left, its bottom 2 pixels above R's bottom
};

struct CellText {
  std::string_view Text;
  std::string Owned;  // used when Text is empty: a number made for the cell
  TextPlace Place = TextPlace::Middle;
  Rgb Color = cell_colors::kText;
  int SizeDelta = 0;  // points added to the cell's font size
  int Raise = 0;      // pixels up from the place (the command of a box)

  std::string_view Shown() const { return Text.empty() ? std::string_view(Owned) : Text; }
};

struct CellAppearance {
  static constexpr std::size_t kMaxTexts = 4;
  static constexpr std::size_t kMaxPictures = 16;

  Rgb Background = cell_colors::kBackground;
  // The lower part of the cell, from 5 pixels below its top, is the annotation box.
  bool AnnotationBox = false;
  std::array<CellText, kMaxTexts> Texts;
  std::size_t TextCount = 0;
  std::array<PictureLayer, kMaxPictures> Pictures;
  std::size_t PictureCount = 0;
  // The text the cell's font is fitted to (the cell's own text); empty: the base size.
  std::string_view FittedText;

  void AddText(CellText text);
  void AddPicture(PictureLayer layer);
};

// The annotation box of a MOV / DMOV spans the three last columns.
inline int AnnotationBoxFirstColumn(const LadderGrid& grid) { return grid.ColCount() - 3; }

// The cell as the view draws it. inSelection: the cell lies in a selection of several cells.
// The texts refer to the grid's strings and stay valid until the grid changes.
CellAppearance AppearanceOfCell(const LadderGrid& grid, int row, int col, bool inSelection);

}  // namespace quarn::ladder
