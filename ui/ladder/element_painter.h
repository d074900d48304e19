// The pictures of the ladder elements, drawn as vectors over a cell of any size.
//
// Every picture is laid out on a 70 x 49 design grid stretched over the cell: the wire runs
// along row 35 across the full width, the rail and the halves of vertical lines sit on the left
// edge, contacts, coils and the inversion sit on the wire with their symbol in the middle, and an
// apply instruction is a box spread over its cells. Lines keep a width that suits the cell, so
// the pictures stay sharp at every zoom, on paper and on high-density screens.
#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <initializer_list>
#include <span>

#include "ladder/cell_appearance.h"

class QPainter;

namespace quarn::ui {

inline constexpr double kDesignWidth = 70;
inline constexpr double kDesignHeight = 49;

// The colour a picture is drawn in: black, or the preview's green or red.
QColor ToneColor(ladder::PictureTone tone);

// One picture stretched over the cell.
void PaintElement(QPainter& painter, const QRectF& cell, ladder::ElementPicture picture,
                  ladder::PictureTone tone);

// The pictures of a cell in order. The first and last cell of an apply instruction in one cell
// (an instruction without operands) make one closed box.
void PaintElements(QPainter& painter, const QRectF& cell,
                   std::span<const ladder::PictureLayer> layers);

// A tool-button icon of up to four element pictures drawn over each other, at whatever size and
// pixel density it is asked for.
QIcon ElementIcon(std::initializer_list<ladder::ElementPicture> pictures);
// The add-element dialog's picture of an element kind (a contact or the coil).
QIcon ElementKindIcon(std::uint8_t kind);

enum class Glyph { ZoomIn, ZoomOut, ZoomReset, Printer };
// The zoom and print buttons' glyphs, drawn like the element icons.
QIcon GlyphIcon(Glyph glyph);

}  // namespace quarn::ui
