// A document of the window (the IL list, the ladder diagram): the file it came from or was last
// saved to, and whether it holds edits no file has. The window's title, the file commands and
// the question before edits are lost follow from it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quarn::shell {

class TDocumentState {
 public:
  const std::string& Path() const { return path_; }
  bool HasFile() const { return !path_.empty(); }
  bool Modified() const { return modified_; }
  // The file's name without its folder; "Untitled" for a document without a file.
  std::string DisplayName() const;

  // The editor reports its own modified flag (undoing back to the saved text clears it).
  void SetModified(bool modified) { modified_ = modified; }
  // The document now is the content of that file: after opening it or saving to it.
  void TakeFile(const std::string& path);
  // A new, empty document without a file (Clear, or a program read from the controller).
  void Reset();

 private:
  std::string path_;
  bool modified_ = false;
};

// "*blink.il - " before the window's own title while blink.il has unsaved edits, "blink.il - "
// once saved; the window's title alone for an untitled document without edits.
std::string DocumentWindowTitle(std::string_view windowTitle, const TDocumentState& document);

// The file a save dialog proposes: the document's own (so that its name and extension stay),
// else "untitled" with the default extension in the folder given (none: the current folder).
std::string ProposedSavePath(const TDocumentState& document, const std::string& folder,
                             std::string_view defaultSuffix);

enum class DiscardAnswer { Save, Discard, Cancel };

// "The IL list \"blink.il\" has changes that are not saved. Save them?"; `what` names the
// document's kind.
std::string UnsavedChangesQuestion(std::string_view what, const TDocumentState& document);

// Before edits would be lost (Open, Clear, quit, a read from the controller): asks when there
// are any, saves when the user wants that. Answers whether the edits may go now: true without
// edits, after Discard and after a save that succeeded; false after Cancel or a failed save.
bool MayDiscard(const TDocumentState& document, std::string_view what,
                const std::function<DiscardAnswer(const std::string& question)>& ask,
                const std::function<bool()>& save);

}  // namespace quarn::shell
