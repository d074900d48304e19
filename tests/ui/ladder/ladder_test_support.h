// Helpers of the ladder page's widget tests: a page with recorded messages and answers (its
// questions about unsaved edits too), cells found by their place, and modal dialogs driven while
// they are open.
#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ladder/ladder_grid.h"
#include "ladder/register_names.h"
#include "shell/common_datas.h"
#include "ui/ladder/ladder_page.h"
#include "ui/ladder/ldm_grid.h"

namespace quarn::ui::testing {

// Runs the handler on the modal dialog of that type as soon as it is shown; call it before the
// action that opens the dialog. Gives up after a few seconds so that a test cannot hang.
template <typename Dialog>
void WhenModal(std::function<void(Dialog*)> handler) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  auto tries = std::make_shared<int>(500);
  QObject::connect(timer, &QTimer::timeout, [timer, handler, tries] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr && --*tries > 0) return;
    timer->stop();
    timer->deleteLater();
    if (dialog != nullptr) handler(dialog);
  });
  timer->start();
}

// A ladder page of a fixed size, shown, its messages and questions recorded.
struct PageFixture {
  PageFixture() : page(datas, registers) {
    page.SetMessageShower([this](const QString& text) { messages << text; });
    page.SetQuestionAsker([this](const QString& text, ladder::QuestionKind) {
      questions << text;
      return yes;
    });
    // Unsaved edits: `yes` lets them go, No keeps them.
    page.SetDiscardAsker([this](const QString& text) {
      questions << text;
      return yes ? shell::DiscardAnswer::Discard : shell::DiscardAnswer::Cancel;
    });
    page.resize(1200, 700);
    page.show();
  }

  // The page's keys work in the active window, on the grid.
  bool Activate() {
    QApplication::setActiveWindow(&page);
    if (!QTest::qWaitForWindowActive(&page)) return false;
    View()->setFocus();
    return View()->hasFocus();
  }
  ladder::LadderGrid& Grid() { return page.Grid(); }
  LDMGrid* View() { return page.View(); }
  template <typename Widget = QWidget>
  Widget* Find(const char* name) {
    return page.findChild<Widget*>(QString::fromLatin1(name));
  }
  // The centre of a cell in the view's viewport, scrolled into view first.
  QPoint CellCentre(int row, int col) {
    View()->ScrollToCell(row, col);
    return View()->CellRect(row, col).center();
  }
  std::string Kinds(int row, int col) { return Grid().Kinds(row, col); }
  std::string Text(int row, int col) { return Grid().Text(row, col); }

  shell::TCommonDatas datas;
  ladder::NoRegisterNames registers;
  LadderPage page;
  QStringList messages;
  QStringList questions;
  bool yes = true;
};

}  // namespace quarn::ui::testing
