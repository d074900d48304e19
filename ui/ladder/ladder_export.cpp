#include "ui/ladder/ladder_export.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSvgGenerator>
#include <algorithm>
#include <ostream>

#include "ladder/export_kind.h"
#include "ladder/ladder_texts.h"
#include "ladder/register_names.h"
#include "shell/common_datas.h"
#include "ui/ladder/ladder_page.h"
#include "ui/ladder/ldm_grid.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {
namespace {

// A PNG is kept within what picture tools open: a taller diagram is scaled down to this height.
constexpr int kLargestPngSide = 32000;
// The page a diagram is exported from without a window: a common window's ladder tab.
constexpr QSize kHeadlessPage(1280, 720);

bool ExportPdf(LadderPage& page, const QString& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  return page.PrintTo(printer) > 0;
}

// Paints the whole diagram at the standard zoom onto a paint device of its size.
template <typename Paint>
bool AtStandardZoom(LadderPage& page, Paint paint) {
  const int scale = page.Scale();
  page.SetScale(0);
  LDMGrid* view = page.View();
  const QRect content(0, 0, view->ContentWidth(), view->ContentHeight());
  const bool done = paint(*view, content);
  page.SetScale(scale);
  return done;
}

bool ExportPng(LadderPage& page, const QString& path) {
  return AtStandardZoom(page, [&path](LDMGrid& view, const QRect& content) {
    const double factor =
        std::min(1.0, kLargestPngSide / static_cast<double>(std::max(content.height(), 1)));
    QImage image(std::max(1, static_cast<int>(content.width() * factor)),
                 std::max(1, static_cast<int>(content.height() * factor)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(factor, factor);
    view.PaintContent(painter, content, LDMGrid::PaintMode::Print);
    painter.end();
    return image.save(path, "PNG");
  });
}

bool ExportSvg(LadderPage& page, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool painted = AtStandardZoom(page, [&file](LDMGrid& view, const QRect& content) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(content.size());
    svg.setViewBox(content);
    svg.setTitle(QStringLiteral("Ladder diagram"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    view.PaintContent(painter, content, LDMGrid::PaintMode::Print);
    return painter.end();
  });
  file.close();
  return painted && file.error() == QFileDevice::NoError;
}

}  // namespace

bool ExportDiagram(LadderPage& page, const QString& path) {
  const auto kind = ladder::ExportKindOf(ToStd(path));
  if (!kind) return false;
  switch (*kind) {
    case ladder::ExportKind::Pdf:
      return ExportPdf(page, path);
    case ladder::ExportKind::Png:
      return ExportPng(page, path);
    case ladder::ExportKind::Svg:
      return ExportSvg(page, path);
  }
  return false;
}

int ExportLadderFile(const QString& ldPath, const QString& outPath, std::ostream& err) {
  const shell::TCommonDatas datas;
  const ladder::NoRegisterNames registers;
  LadderPage page(datas, registers);
  page.SetMessageShower([&err](const QString& text) { err << ToStd(text) << '\n'; });
  // A bad cell line is told and read past, as ld-check does.
  page.SetQuestionAsker([&err](const QString& text, ladder::QuestionKind) {
    err << ToStd(text) << '\n';
    return true;
  });
  // Laid out as a window would be, without being shown.
  page.setAttribute(Qt::WA_DontShowOnScreen);
  page.resize(kHeadlessPage);
  page.show();
  if (!page.LoadLadderFile(ldPath)) return 1;
  if (ExportDiagram(page, outPath)) return 0;
  err << ladder::texts::kFileError << ToStd(outPath) << '\n';
  return 1;
}

}  // namespace quarn::ui
