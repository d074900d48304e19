/*
 * Drives the two Verify buttons. VerifyIl sends the IL editor's lines, and VerifyLadder first
 * compiles the diagram and sends the compiled lines. Start refuses with a message when the link is
 * not connected or is busy; otherwise it starts monitor::StartVerify, whose callback stores the
 * result, shows the report and then runs the page's own step (marking IL lines, or moving the
 * ladder cursor). The shared alive_ flag lets a result that arrives after the binding has gone be
 * dropped. The buttons mirror the Read button's enabled state through an event filter.
 */
#include "ui/monitor/verify_binding.h"

#include <QEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include "compiler/compile_command.h"
#include "ladder/ladder_grid.h"
#include "monitor/monitor_texts.h"
#include "shell/common_datas.h"
#include "ui/il/il_editor_page.h"
#include "ui/ladder/ladder_page.h"
#include "ui/ladder/ldm_grid.h"
#include "ui/link/link_binding.h"
#include "ui/widgets/qt_text.h"

namespace quarn::ui {
namespace {

namespace texts = monitor::texts;

// The background of a line that differs from the controller's program.
const QColor kDifferenceBackground(255, 214, 214);

// Both buttons get the same caption and differ only in object name and tooltip. With auto-default
// off, Enter pressed on the page does not click them.
QPushButton* MakeButton(const char* name, std::string_view hint) {
  auto* button = new QPushButton(ToQt(texts::kVerifyCaption));
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(ToQt(hint));
  button->setAutoDefault(false);
  // One key for both: only the button of the page in front takes it.
  button->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  return button;
}

// Order matters: the cursor is set first, then the cell under it is selected, then the view
// scrolls to it.
void PutCursor(LadderPage& page, int row, int col) {
  page.Grid().SetCursor(row, col);
  page.Grid().SelectCursorCell();
  page.View()->FollowCursor();
}

}  // namespace

VerifyBinding::VerifyBinding(LinkBinding& link, const shell::TCommonDatas& datas, Parts parts,
                             QObject* parent)
    : QObject(parent), link_(link), datas_(datas), parts_(parts) {
  setObjectName(QStringLiteral("VerifyBinding"));
  // By default the message is a modal box over the ladder page's window; SetMessageShower replaces
  // this.
  showMessage_ = [this](const QString& text) {
    QMessageBox::information(parts_.ladder->window(), ToQt(texts::kVerifyCaption), text);
  };
  btnVerifyIL_ = MakeButton("btnVerifyIL", texts::kVerifyIlHint);
  btnVerifyLD_ = MakeButton("btnVerifyLD", texts::kVerifyLadderHint);
  parts_.ilEditor->AddTransferButton(btnVerifyIL_);
  parts_.ladder->AddBarWidget(btnVerifyLD_);
  connect(btnVerifyIL_, &QPushButton::clicked, this, &VerifyBinding::VerifyIl);
  connect(btnVerifyLD_, &QPushButton::clicked, this, &VerifyBinding::VerifyLadder);
  // Both need the controller, as Read does: they follow its state.
  QPushButton* read = parts_.ilEditor->ReadButton();
  // The filter only sees later changes, so the current state is copied over at once.
  read->installEventFilter(this);
  btnVerifyIL_->setEnabled(read->isEnabled());
  btnVerifyLD_->setEnabled(read->isEnabled());
  // Any edit of the program column drops the difference marks, since their rows may no longer
  // match the text.
  connect(parts_.ilEditor->ProgramColumn(), &QPlainTextEdit::textChanged, this,
          &VerifyBinding::ClearIlMarks);
}

// Clearing the flag makes a result still queued return early. The filter is removed because the
// Read button is not owned by the binding.
VerifyBinding::~VerifyBinding() {
  *alive_ = false;
  parts_.ilEditor->ReadButton()->removeEventFilter(this);
}

bool VerifyBinding::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::EnabledChange && watched == parts_.ilEditor->ReadButton()) {
    const bool enabled = parts_.ilEditor->ReadButton()->isEnabled();
    btnVerifyIL_->setEnabled(enabled);
    btnVerifyLD_->setEnabled(enabled);
  }
  // The filter only observes and passes every event on unchanged.
  return QObject::eventFilter(watched, event);
}

void VerifyBinding::ShowMessage(std::string_view text) { showMessage_(ToQt(text)); }

bool VerifyBinding::Start(std::vector<std::string> lines,
                          std::function<void(const monitor::TVerifyResult&)> then) {
  if (!link_.Session().Connected()) {
    ShowMessage(texts::kNotConnected);
    return false;
  }
  // Only one reading at a time: a running verify, a transfer read or an upload each refuses with
  // the busy message.
  if (running_ || link_.Transfer().Reading() || link_.UploadRunning()) {
    ShowMessage(texts::kVerifyBusy);
    return false;
  }
  // The callback holds a weak copy. It touches `this` only while the flag still exists and is
  // true.
  std::weak_ptr<bool> alive = alive_;
  running_ = monitor::StartVerify(
      link_.Transfer(), std::move(lines), link_.ChosenProgramKind(),
      [this, alive, then = std::move(then)](const monitor::TVerifyResult& result) {
        if (alive.expired() || !*alive.lock()) return;
        // running_ is cleared before the report is shown, so Running() is already false while the
        // message and the follow-up step run.
        running_ = false;
        last_ = result;
        ShowMessage(result.Report);
        then(result);
      });
  // Returns what StartVerify returned: false when the reading did not start.
  return running_;
}

void VerifyBinding::VerifyIl() {
  // Old marks and the old result are dropped first, so a refused start leaves nothing from the
  // previous verify.
  ClearIlMarks();
  last_.reset();
  Start(parts_.ilEditor->ProgramLines(),
        [this](const monitor::TVerifyResult& result) { MarkIlDifferences(result); });
}

void VerifyBinding::VerifyLadder() {
  last_.reset();
  compiler::CompileOutcome compiled =
      compiler::CompileDiagram(parts_.ladder->Grid(), datas_.MaxFragmentBlocks);
  if (!compiled.Success) {
    // As "Compile LD to IL" says it: the message, and the cursor where the scan stopped.
    ShowMessage(compiled.Message);
    if (compiled.Cursor) PutCursor(*parts_.ladder, compiled.Cursor->Row, compiled.Cursor->Col);
    return;
  }
  // The lines are copied for the reading; the rung spans move into the callback to map a
  // difference's line index back to a rung.
  std::vector<std::string> lines = compiled.Lines;
  Start(std::move(lines), [this, rungs = std::move(compiled.Rungs)](
                              const monitor::TVerifyResult& result) {
    // The rung of the first difference the diagram has a line of.
    for (const monitor::TProgramDifference& difference : result.Comparison.Differences) {
      // A difference without a line in the compiled list is skipped. The loop ends at the first
      // one that has a line, whether or not a rung is found for it.
      if (difference.EditorIndex < 0) continue;
      if (const compiler::TRungSpan* rung = compiler::RungOfLine(rungs, difference.EditorIndex)) {
        PutCursor(*parts_.ladder, rung->FirstRow, ladder::BusColumn);
      }
      return;
    }
  });
}

void VerifyBinding::MarkIlDifferences(const monitor::TVerifyResult& result) {
  QPlainTextEdit* edit = parts_.ilEditor->ProgramColumn();
  QList<QTextEdit::ExtraSelection> marks;
  int first = -1;
  for (const monitor::TProgramDifference& difference : result.Comparison.Differences) {
    // Differences with no editor row are skipped, and so is a row past the end of the document
    // (invalid block).
    if (difference.EditorRow < 0) continue;
    const QTextBlock block = edit->document()->findBlockByNumber(difference.EditorRow);
    if (!block.isValid()) continue;
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(block);
    mark.format.setBackground(kDifferenceBackground);
    // FullWidthSelection colours the whole line width, not just its text.
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    marks.append(mark);
    if (first < 0) first = difference.EditorRow;
  }
  // This replaces any earlier marks, and with an empty list it clears them.
  edit->setExtraSelections(marks);
  // marked_ lets ClearIlMarks, which runs on every keystroke, return early when nothing is marked.
  marked_ = !marks.isEmpty();
  // The first marked row in the order of Differences is selected in the editor.
  if (first >= 0) parts_.ilEditor->HighlightLine(first);
}

void VerifyBinding::ClearIlMarks() {
  if (!marked_) return;
  marked_ = false;
  parts_.ilEditor->ProgramColumn()->setExtraSelections({});
}

}  // namespace quarn::ui
