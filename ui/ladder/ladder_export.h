// The diagram written to a file of another kind: the pages "Print" makes, as a PDF, or the whole
// diagram at the standard zoom as one picture, PNG or SVG. "Export..." on the ladder page and
// `quarn-workbench --export` both come here.
#pragma once

#include <QString>
#include <iosfwd>

namespace quarn::ui {

class LadderPage;

// Writes the page's diagram; the kind comes from the name's ending (.pdf, .png, .svg). False
// when the name has another ending or the file cannot be written.
bool ExportDiagram(LadderPage& page, const QString& path);

// Reads an LD file and exports it, with no window shown: what `--export FILE.ld OUT` runs.
// Messages go to err ("File error: " and the file's name); answers 0, or 1 when the LD file
// could not be read or the export not written.
int ExportLadderFile(const QString& ldPath, const QString& outPath, std::ostream& err);

}  // namespace quarn::ui
