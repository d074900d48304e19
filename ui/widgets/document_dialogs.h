// The dialogs of a page that holds a document: the question before its unsaved edits are lost,
// and the file dialogs of Open and Save As. The pages reach them through injectable functions,
// which tests replace; these are the window's own boxes.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "shell/document_state.h"

class QWidget;

namespace quarn::ui {

// Save, Discard or Cancel; Save is the default.
shell::DiscardAnswer AskDiscardQuestion(QWidget* parent, const QString& question);

// The file chosen, empty when cancelled. `proposed` is the file (to save) or the folder (to open)
// the dialog starts with.
enum class FileDialogKind { Open, Save };
using FileChooser = std::function<QString(FileDialogKind kind, const QString& proposed)>;

struct DocumentFileDialog {
  QString openTitle;
  QString saveTitle;
  QStringList filters;
  // Added on saving to a name without an extension only: "conveyor.LD" stays as it is.
  QString defaultSuffix;
};
QString ChooseDocumentFile(QWidget* parent, const DocumentFileDialog& form, FileDialogKind kind,
                           const QString& proposed);

}  // namespace quarn::ui
