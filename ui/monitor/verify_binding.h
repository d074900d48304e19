// "Verify" on the IL page and on the ladder page: the program read back from the controller and
// compared with the IL list, or with the diagram compiled. The report goes to a message; on the
// IL page the differing lines are marked (until the list is edited) and the first one selected,
// on the ladder page the cursor goes to the rung of the first difference.
//
// The buttons are enabled with the IL page's Read. Everything here runs on the window's thread;
// the reading runs on the link's download thread and reports back through the link's relay.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monitor/program_verify.h"

class QPushButton;

namespace quarn::shell {
struct TCommonDatas;
}

namespace quarn::ui {

class IlEditorPage;
class LadderPage;
class LinkBinding;

class VerifyBinding : public QObject {
  Q_OBJECT

 public:
  struct Parts {
    IlEditorPage* ilEditor = nullptr;
    LadderPage* ladder = nullptr;
  };

  // The link and the pages must outlive the binding.
  VerifyBinding(LinkBinding& link, const shell::TCommonDatas& datas, Parts parts,
                QObject* parent = nullptr);
  ~VerifyBinding() override;

  void SetMessageShower(std::function<void(const QString&)> shower) {
    showMessage_ = std::move(shower);
  }

  QPushButton* IlButton() const { return btnVerifyIL_; }
  QPushButton* LadderButton() const { return btnVerifyLD_; }
  void VerifyIl();
  void VerifyLadder();
  bool Running() const { return running_; }
  // The last verify's result, once it has ended.
  const std::optional<monitor::TVerifyResult>& LastResult() const { return last_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Starts the reading unless the link cannot take it now (with the reason shown).
  bool Start(std::vector<std::string> lines,
             std::function<void(const monitor::TVerifyResult&)> then);
  void MarkIlDifferences(const monitor::TVerifyResult& result);
  void ClearIlMarks();
  void ShowMessage(std::string_view text);

  LinkBinding& link_;
  const shell::TCommonDatas& datas_;
  Parts parts_;
  std::function<void(const QString&)> showMessage_;
  QPushButton* btnVerifyIL_ = nullptr;
  QPushButton* btnVerifyLD_ = nullptr;
  bool running_ = false;
  bool marked_ = false;
  std::optional<monitor::TVerifyResult> last_;
  // A result still queued when the binding goes finds it gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quarn::ui
