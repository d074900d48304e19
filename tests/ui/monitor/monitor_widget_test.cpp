// The ladder page's monitor in the window, over a source the test plays: what it asks to read
// as the view scrolls, how the grid shows what was read, why it shows nothing for a diagram
// the controller does not hold, and breakpoints set from a rung's margin. The controller is the
// in-process simulator, so that the link knows which program it holds.
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "compiler/compile_command.h"
#include "ladder/ladder_grid.h"
#include "monitor/monitor_source.h"
#include "tests/ui/monitor/workbench_support.h"
#include "ui/ladder/ladder_page.h"
#include "ui/ladder/ldm_grid.h"
#include "ui/monitor/monitor_binding.h"

using quarn::monitor::TOperandKey;
using quarn::monitor::TOperandValue;
using quarn::ui::LDMGrid;
using quarn::ui::MonitorBinding;
using quarn::ui::testing::Workbench;

namespace {

class PlayedSource final : public quarn::monitor::TMonitorSource {
 public:
  void Watch(std::vector<TOperandKey> operands, std::function<void()> read) override {
    watched = std::move(operands);
    read_ = std::move(read);
    ++watches;
  }
  std::map<TOperandKey, TOperandValue> Values() const override { return values; }
  std::optional<int> SuspendedAt() const override { return suspended; }
  bool Debugging() const override { return debugging; }
  std::vector<int> Breakpoints() const override { return breakpoints; }
  bool ToggleBreakpoint(int line, int first, int last) override {
    toggled.push_back({line, first, last});
    breakpoints = {line};
    return true;
  }
  // One round of reading has ended.
  void Round() {
    if (read_) read_();
  }

  std::vector<TOperandKey> watched;
  int watches = 0;
  std::map<TOperandKey, TOperandValue> values;
  std::optional<int> suspended;
  bool debugging = false;
  std::vector<int> breakpoints;
  std::vector<std::array<int, 3>> toggled;

 private:
  std::function<void()> read_;
};

TOperandKey Key(char letter, int index) {
  return {static_cast<std::uint8_t>(letter), static_cast<std::uint16_t>(index), false};
}

}  // namespace

class MonitorWidgetTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // The colour of a cell's ground, away from its drawing (the rail at its left edge, the text
  // above the middle, the symbol in the middle, the wire below).
  static QColor GroundOf(LDMGrid* view, int row, int col) {
    const QImage image = view->viewport()->grab().toImage();
    const QRect cell = view->CellRect(row, col);
    return image.pixelColor(cell.left() + cell.width() * 7 / 8, cell.top() + cell.height() / 8);
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void showsTheProgramRunningOnTheDiagram() {
    PlayedSource source;  // outlives the window, whose monitor reads through it
    Workbench bench(dir_.filePath(QStringLiteral("none.txt")));
    quarn::ui::LadderPage* page = bench.window.Ladder();
    bench.window.Pages()->setCurrentWidget(page);
    MonitorBinding& binding = *bench.window.UseMonitorSource(source);
    QStringList shown;
    binding.SetMessageShower([&shown](const QString& text) { shown << text; });

    // Start/stop in rows 0-1, and 40 rungs of a contact and a coil below it.
    quarn::ladder::LadderGrid& grid = page->Grid();
    while (grid.RowCount() < 84) grid.AppendRow();  // the last rung in row 81
    const auto put = [&grid](int row, int col, const char* kinds, const std::string& text) {
      grid.SetKinds(row, col, kinds);
      grid.SetText(row, col, text);
    };
    const auto rung = [&](int row, const std::string& contact, const std::string& coil) {
      put(row, 3, "CommonBus;LD;", contact);
      for (int col = 4; col < 14; ++col) put(row, col, "HLine;", "");
      put(row, 14, "OUT;", coil);
    };
    rung(0, "X0", "Y0");
    put(0, 4, "VLine1;LDI;", "X1");
    put(1, 3, "CommonBus;LD;", "Y0");
    put(1, 4, "VLine2;", "");
    for (int k = 0; k < 40; ++k)
      rung(3 + 2 * k, "M" + std::to_string(k), "M" + std::to_string(50 + k));
    page->View()->GridChanged();

    QTest::mouseClick(binding.Button(), Qt::LeftButton);
    QVERIFY(binding.Button()->isChecked());
    QCOMPARE(binding.StatusLabel()->text(),
             QStringLiteral("Monitor: connect to a controller to watch the program run"));
    QVERIFY(source.watched.empty());

    QVERIFY(bench.ConnectSimulator());
    binding.FollowLink();
    QCOMPARE(binding.StatusLabel()->text(),
             QStringLiteral("Monitor: the program in the controller is not known; upload this "
                            "diagram, or Verify it with the controller in STOP"));
    QVERIFY(source.watched.empty());

    const quarn::compiler::CompileOutcome compiled =
        quarn::compiler::CompileDiagram(grid, bench.window.CommonDatas().MaxFragmentBlocks);
    QVERIFY(bench.Upload(compiled.Lines));
    binding.FollowLink();
    QCOMPARE(binding.StatusLabel()->text(), QStringLiteral("Monitor: watching the program run"));
    // Only the rows in view are read.
    LDMGrid* view = page->View();
    QVERIFY(!source.watched.empty());
    QCOMPARE(source.watched.front(), Key('X', 0));
    const int inView = view->VisibleRows();
    QVERIFY(inView < 60);
    QVERIFY(source.watched.size() < 3 + 40 * 2);
    QVERIFY(std::find(source.watched.begin(), source.watched.end(), Key('M', 89)) ==
            source.watched.end());

    // What was read lights the elements that pass power.
    grid.SetCursor(60, 10);  // the cursor's frame away from the cells looked at
    view->GridChanged();
    const QColor white(255, 255, 255);
    QCOMPARE(GroundOf(view, 0, 3), white);
    source.values = {{Key('X', 0), {0, 0}}, {Key('X', 1), {0, 0}}, {Key('Y', 0), {0, 2}}};
    source.Round();
    QCOMPARE(GroundOf(view, 0, 3), white);                  // X0 open
    QVERIFY(GroundOf(view, 0, 4) != white);                 // X1 off: the closed contact conducts
    QCOMPARE(GroundOf(view, 0, 14), GroundOf(view, 0, 4));  // the coil is on
    QCOMPARE(GroundOf(view, 1, 3), GroundOf(view, 0, 4));   // and so is its contact
    QCOMPARE(GroundOf(view, 0, 8), white);                  // wires are not coloured

    // Scrolling to the bottom reads what is there now.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QVERIFY(std::find(source.watched.begin(), source.watched.end(), Key('M', 89)) !=
            source.watched.end());
    QVERIFY(std::find(source.watched.begin(), source.watched.end(), Key('X', 0)) ==
            source.watched.end());
    view->verticalScrollBar()->setValue(0);

    // A breakpoint from the margin needs a debug session; it goes to the rung's first line.
    const QPoint margin = view->CellRect(1, 0).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, margin);
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.last().startsWith(QStringLiteral("A breakpoint acts in a debug session")));
    source.debugging = true;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(5, 0).center());
    QCOMPARE(source.toggled.size(), std::size_t{1});
    QCOMPARE(source.toggled[0],
             (std::array<int, 3>{compiled.Rungs[2].FirstLine, compiled.Rungs[2].FirstLine,
                                 compiled.Rungs[2].FirstLine + 1}));
    source.suspended = 2;  // ANI X1
    source.Round();
    QCOMPARE(binding.StatusLabel()->text(), QStringLiteral("Monitor: suspended at 2: ANI X1"));
    QVERIFY(binding.Monitor().RungMarksAt(5).Breakpoint);
    QVERIFY(binding.Monitor().RungMarksAt(0).Suspended);

    // An edit the controller does not hold: no colours, nothing read, and the line says why.
    grid.SetText(0, 3, "X7");
    page->View()->GridChanged();
    QVERIFY(QTest::qWaitFor([&] { return source.watched.empty(); }, 2000));
    QCOMPARE(binding.StatusLabel()->text(),
             QStringLiteral("Monitor: the diagram differs from the program in the controller; "
                            "upload it, or Verify to see where"));
    QCOMPARE(GroundOf(view, 0, 4), white);
    QVERIFY(source.watched.empty());

    QTest::mouseClick(binding.Button(), Qt::LeftButton);
    QVERIFY(!binding.Button()->isChecked());
    QCOMPARE(binding.StatusLabel()->text(), QString());
  }
};

QTEST_MAIN(MonitorWidgetTest)
#include "monitor_widget_test.moc"
