/*
 * Wraps QMessageBox and QFileDialog for document pages. The discard question's button is mapped to
 * a DiscardAnswer, and a modal file dialog is set up for Open or Save As from a
 * DocumentFileDialog.
 */
#include "ui/widgets/document_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "shell/shell_texts.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {

shell::DiscardAnswer AskDiscardQuestion(QWidget* parent, const QString& question) {
  const auto button = QMessageBox::warning(
      parent, ToQt(shell::texts::kMessageTitle), question,
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (button == QMessageBox::Save) return shell::DiscardAnswer::Save;
  if (button == QMessageBox::Discard) return shell::DiscardAnswer::Discard;
  // Any other button value falls to Cancel, which keeps the edits.
  return shell::DiscardAnswer::Cancel;
}

QString ChooseDocumentFile(QWidget* parent, const DocumentFileDialog& form, FileDialogKind kind,
                           const QString& proposed) {
  const bool save = kind == FileDialogKind::Save;
  QFileDialog dialog(parent, save ? form.saveTitle : form.openTitle);
  dialog.setNameFilters(form.filters);
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(form.defaultSuffix);
    // The proposed file is preselected, so its name (and its folder, if it has one) fills the
    // dialog.
    dialog.selectFile(proposed);
  } else {
    // Only a file that already exists can be accepted for opening.
    dialog.setFileMode(QFileDialog::ExistingFile);
    // An empty proposal leaves the dialog's default starting folder.
    if (!proposed.isEmpty()) dialog.setDirectory(proposed);
  }
  // A rejected dialog, or one with nothing selected, returns an empty string, which callers read
  // as cancelled.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace quarn::ui
