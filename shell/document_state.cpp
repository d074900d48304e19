/*
 * Keeps a document's file path and modified flag and derives from them the window title, the path
 * a save dialog proposes and the question asked before edits are lost. MayDiscard only asks when
 * the flag is set; the caller's save callback decides the outcome after a Save answer.
 */
#include "shell/document_state.h"

#include "shell/shell_texts.h"

namespace quarn::shell {

// Takes the text after the last '/', or the whole path when it has none, so a path ending in '/'
// yields an empty name.
std::string TDocumentState::DisplayName() const {
  if (path_.empty()) return std::string(texts::kUntitled);
  const std::size_t slash = path_.rfind('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

// Opening or saving both leave the document matching the file, so the flag is cleared along with
// taking the path.
void TDocumentState::TakeFile(const std::string& path) {
  path_ = path;
  modified_ = false;
}

void TDocumentState::Reset() {
  path_.clear();
  modified_ = false;
}

std::string DocumentWindowTitle(std::string_view windowTitle, const TDocumentState& document) {
  // A document that has a file or has edits gets the name prefix; otherwise the window's title is
  // returned unchanged.
  if (!document.HasFile() && !document.Modified()) return std::string(windowTitle);
  std::string title = document.Modified() ? std::string(texts::kModifiedMark) : std::string();
  title += document.DisplayName();
  title += texts::kDocumentTitleSeparator;
  title += windowTitle;
  return title;
}

std::string ProposedSavePath(const TDocumentState& document, const std::string& folder,
                             std::string_view defaultSuffix) {
  if (document.HasFile()) return document.Path();
  std::string name = std::string(texts::kUntitledFileStem) + "." + std::string(defaultSuffix);
  return folder.empty() ? name : folder + "/" + name;
}

std::string UnsavedChangesQuestion(std::string_view what, const TDocumentState& document) {
  return std::string(texts::kUnsavedChanges) + std::string(what) + " \"" + document.DisplayName() +
         "\"" + std::string(texts::kUnsavedChangesTail);
}

bool MayDiscard(const TDocumentState& document, std::string_view what,
                const std::function<DiscardAnswer(const std::string& question)>& ask,
                const std::function<bool()>& save) {
  if (!document.Modified()) return true;
  // The callbacks only run for a modified document; a failed save returns false, so the edits
  // stay.
  switch (ask(UnsavedChangesQuestion(what, document))) {
    case DiscardAnswer::Save:
      return save();
    case DiscardAnswer::Discard:
      return true;
    case DiscardAnswer::Cancel:
      return false;
  }
  // Reached only by a value outside the three enumerators.
  return false;
}

}  // namespace quarn::shell
