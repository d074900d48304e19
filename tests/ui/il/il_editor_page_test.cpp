// The IL editor page driven through its widgets, on the offscreen platform.
#include "ui/il/il_editor_page.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

#include "program_model/il_editor_texts.h"
#include "ui/il/edit_context_menu.h"

using quarn::program_model::ClearAnswer;
using quarn::ui::IlEditorPage;
using Lines = std::vector<std::string>;

namespace {

// Joins with single newlines, with no newline at the end.
QString Joined(const Lines& lines) {
  QStringList list;
  for (const std::string& line : lines) list << QString::fromStdString(line);
  return list.join(QLatin1Char('\n'));
}

// Every third line (k % 3 == 2) is a comment and the rest are instructions, so 600 lines hold 400
// instructions.
Lines Program(int count) {
  Lines lines;
  for (int k = 0; k < count; ++k) lines.push_back(k % 3 == 2 ? "// note" : "LD\tM0");
  return lines;
}

// A failed open fails the check and returns from the helper without writing anything.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Returns -1 when the file cannot be read.
int PdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  // Page objects, not the page tree ("/Type /Pages").
  return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "));
}

}  // namespace

class IlEditorPageTest : public QObject {
  Q_OBJECT

 private:
  // A page with a recording asker and message shower.
  struct Fixture {
    // The askers count their calls. The clear asker returns whatever answer is set at that moment,
    // and the discard asker always chooses discard. The page is shown so that visibility and
    // geometry are real.
    Fixture() {
      page.SetClearAsker([this] {
        ++questions;
        return answer;
      });
      page.SetMessageShower([this](const QString&, const QString& text) { messages << text; });
      page.SetDiscardAsker([this](const QString&) {
        ++discardQuestions;
        return quarn::shell::DiscardAnswer::Discard;
      });
      page.resize(900, 600);
      page.show();
      // Widgets are found by object name and stay null if a name is missing.
      numbers = page.findChild<QWidget*>(QStringLiteral("MemoIlNums"));
      program = page.findChild<QPlainTextEdit*>(QStringLiteral("RichEditILP"));
      values = page.findChild<QPlainTextEdit*>(QStringLiteral("MemoParamValues"));
      limit = page.findChild<QLineEdit*>(QStringLiteral("EditMaxAutoEnumerating"));
    }
    IlEditorPage page;
    ClearAnswer answer = ClearAnswer::Yes;
    int questions = 0;
    int discardQuestions = 0;
    QStringList messages;
    QWidget* numbers = nullptr;
    QPlainTextEdit* program = nullptr;
    QPlainTextEdit* values = nullptr;
    QLineEdit* limit = nullptr;
  };

  // One temporary directory serves every test slot; initTestCase checks it before any slot runs.
  QTemporaryDir dir_;

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void numbersFollowEditsAfterThePause() {
    Fixture f;
    f.program->setPlainText(QStringLiteral("LD\tM0\n\n// start\nOUT\tY0"));
    // Instructions are numbered from 0 as "N->  ", while empty and comment lines get a single
    // space. QTRY_COMPARE waits because numbering follows an edit after a pause.
    QTRY_COMPARE(f.page.NumberLines(), (Lines{"0->  ", " ", " ", "1->  "}));

    // Typing a new instruction above renumbers the lines below it.
    QTextCursor cursor(f.program->document());
    f.program->setTextCursor(cursor);
    // Typing at the very start inserts a new first instruction, so OUT moves from number 1 to 2.
    QTest::keyClicks(f.program, "LD\tX1");
    QTest::keyClick(f.program, Qt::Key_Return);
    QTRY_COMPARE(f.page.NumberLines(), (Lines{"0->  ", "1->  ", " ", " ", "2->  "}));
  }

  void limitKeepsLongProgramsUnnumberedUntilEnumerate() {
    Fixture f;
    f.program->setPlainText(Joined(Program(600)));
    // 600 lines exceed the limit of 500, so the column is emptied at once, and the 1.2 s wait
    // shows that no timer fills it later.
    QVERIFY(f.page.NumberLines().empty());  // at once, no timer involved
    QTest::qWait(1200);
    QVERIFY(f.page.NumberLines().empty());
    // The empty column says why.
    auto* hint = f.page.findChild<QLabel*>(QStringLiteral("lblNumberingHint"));
    QCOMPARE(hint->text(), QStringLiteral("No numbers: 600 lines, limit 500"));
    QVERIFY(f.numbers->toolTip().contains(QStringLiteral("Enumerate")));

    QTest::mouseClick(f.page.findChild<QPushButton*>(QStringLiteral("BtnEnumerate")),
                      Qt::LeftButton);
    QCOMPARE(f.page.NumberLines().size(), 600u);
    QCOMPARE(f.page.NumberLines()[598], std::string("399->  "));
    QVERIFY(f.program->isEnabled());
    QCOMPARE(hint->text(), QString());

    f.program->appendPlainText(QStringLiteral("OUT\tY0"));  // longer than the limit again
    QVERIFY(f.page.NumberLines().empty());
    QCOMPARE(hint->text(), QStringLiteral("No numbers: 601 lines, limit 500"));

    // Raising the limit refills the short column at once.
    f.limit->setText(QStringLiteral("601"));
    // setText does not emit editingFinished, so the signal is invoked by hand to make the page
    // take the new limit.
    QMetaObject::invokeMethod(f.limit, "editingFinished");
    QCOMPARE(f.page.NumberLines().size(), 601u);
    QCOMPARE(hint->text(), QString());

    // A limit that is no number reads as the default on the next change.
    f.limit->setText(QStringLiteral("abc"));
    // The bad limit is only read when the text next changes, and it is then rewritten as the
    // default 500.
    f.program->appendPlainText(QStringLiteral("OUT\tY1"));
    QCOMPARE(f.limit->text(), QStringLiteral("500"));
    QCOMPARE(f.page.Editor().Limit(), 500);
  }

  void loadAsksBeforeClearingAndDropsEmptyLines() {
    Fixture f;
    const QString path = dir_.filePath(QStringLiteral("blink.il"));
    // CR LF and LF endings are mixed and two empty lines are included, to show that both are
    // handled.
    WriteFile(path, "LD\tX0\r\n\r\nOUT\tY0\n\n");

    f.page.LoadProgramFile(path);  // an empty list is not asked about
    QCOMPARE(f.questions, 0);
    QCOMPARE(f.page.ProgramLines(), (Lines{"LD\tX0", "OUT\tY0"}));
    QCOMPARE(f.page.NumberLines(), (Lines{"0->  ", "1->  "}));  // numbered without waiting

    // No keeps the current lines and appends the file's. Cancel, below, leaves the program as it
    // was.
    f.answer = ClearAnswer::No;
    f.page.LoadProgramFile(path);
    QCOMPARE(f.questions, 1);
    QCOMPARE(f.page.ProgramLines(), (Lines{"LD\tX0", "OUT\tY0", "LD\tX0", "OUT\tY0"}));

    f.answer = ClearAnswer::Cancel;
    f.page.LoadProgramFile(path);
    QCOMPARE(f.page.ProgramLines().size(), 4u);

    f.answer = ClearAnswer::Yes;
    f.page.LoadProgramFile(path);
    QCOMPARE(f.page.ProgramLines(), (Lines{"LD\tX0", "OUT\tY0"}));
    QCOMPARE(f.discardQuestions, 1);  // the appended lines were edits no file had

    // A file that cannot be read costs nothing, even after "Yes".
    f.page.LoadProgramFile(dir_.filePath(QStringLiteral("missing.il")));
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages.first().startsWith(
        QString::fromUtf8(quarn::program_model::il_texts::kFileNotFound.data())));
    QCOMPARE(f.page.ProgramLines(), (Lines{"LD\tX0", "OUT\tY0"}));

    // Loading is one step back for undo.
    f.program->undo();
    // One undo goes back past the whole load to the four lines that were there before it.
    QCOMPARE(f.page.ProgramLines(), (Lines{"LD\tX0", "OUT\tY0", "LD\tX0", "OUT\tY0"}));
  }

  void saveWritesTheProgramAndReportsFailure() {
    Fixture f;
    f.program->setPlainText(QStringLiteral("LD\tM0\nEND\n"));
    const QString path = dir_.filePath(QStringLiteral("saved.txt"));
    // The file gets exactly the text, trailing newline included.
    QVERIFY(f.page.SaveProgramFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("LD\tM0\nEND\n"));
    // Saving into a folder that does not exist returns false and shows one message.
    QVERIFY(!f.page.SaveProgramFile(dir_.filePath(QStringLiteral("no/such/folder.txt"))));
    QCOMPARE(f.messages.size(), 1);
  }

  void cleanUpThroughItsButton() {
    Fixture f;
    // A line with text after its last operand is refused by the upload: Comment marks it too.
    f.program->setPlainText(QStringLiteral("LD\tM0\n\nFOO\tM1\nOUT\tY0\tY1\nOUT\tY0"));
    auto* cleanUp = f.page.findChild<QPushButton*>(QStringLiteral("btnCleanUpILP"));
    // In Comment mode, wrong lines are kept as comments that name the fault, and the empty line is
    // dropped.
    f.page.findChild<QRadioButton*>(QStringLiteral("rbWrongLinesComment"))->setChecked(true);
    QTest::mouseClick(cleanUp, Qt::LeftButton);
    QCOMPARE(f.page.ProgramLines(),
             (Lines{"LD\tM0", "// wrong command: -> FOO\tM1",
                    "// wrong parameters number: -> OUT\tY0\tY1", "OUT\tY0"}));

    f.program->undo();  // one step back
    QCOMPARE(f.page.ProgramLines(), (Lines{"LD\tM0", "", "FOO\tM1", "OUT\tY0\tY1", "OUT\tY0"}));
    // In Clear mode, the wrong command and the empty line are removed, while the line with an
    // extra operand stays.
    f.page.findChild<QRadioButton*>(QStringLiteral("rbWrongLinesClear"))->setChecked(true);
    QTest::mouseClick(cleanUp, Qt::LeftButton);
    QCOMPARE(f.page.ProgramLines(), (Lines{"LD\tM0", "OUT\tY0\tY1", "OUT\tY0"}));  // no text lost
  }

  // Numbers are drawn beside the program, never written into it: renumbering leaves the text's
  // undo steps alone, and undo and redo go through the typing across it.
  void undoIsKeptAcrossNumbering() {
    Fixture f;
    // setPlainText clears the undo history, so undoing everything returns exactly to this text.
    f.program->setPlainText(QStringLiteral("LD\tX0"));
    f.program->setFocus();
    f.program->moveCursor(QTextCursor::End);
    QTest::keyClick(f.program, Qt::Key_Return);
    QTest::keyClicks(f.program, QStringLiteral("OUT Y0"));
    // Numbering between the typing and the undo must add no undo step of its own.
    f.page.Enumerate();
    QCOMPARE(f.page.NumberLines().size(), 2u);
    while (f.program->document()->isUndoAvailable()) f.program->undo();
    QCOMPARE(f.page.ProgramLines(), (Lines{"LD\tX0"}));
    while (f.program->document()->isRedoAvailable()) f.program->redo();
    QCOMPARE(f.page.ProgramLines(), (Lines{"LD\tX0", "OUT Y0"}));
  }

  void clearEmptiesProgramAndValues() {
    Fixture f;
    f.program->setPlainText(QStringLiteral("LD\tM0"));
    f.values->setPlainText(QStringLiteral("M0=1"));
    QTest::mouseClick(f.page.findChild<QPushButton*>(QStringLiteral("btnClearILP")),
                      Qt::LeftButton);
    QVERIFY(f.page.ProgramLines().empty());
    QCOMPARE(f.values->toPlainText(), QString());
  }

  void valuesColumnTakesRoomOnlyWithValues() {
    Fixture f;
    f.program->setPlainText(QStringLiteral("LD\tM0"));
    // Hidden while it has no text, so the program column gets the full width.
    QVERIFY(!f.values->isVisible());
    const int alone = f.program->width();
    f.values->setPlainText(QStringLiteral("M0=1"));  // the debugger's values
    QVERIFY(f.values->isVisible());
    // Lets the layout settle before the widths are compared.
    QCoreApplication::processEvents();
    QVERIFY(f.program->width() < alone);
    f.values->clear();
    QVERIFY(!f.values->isVisible());
  }

  void typingInTheValuesColumnLandsInTheProgram() {
    Fixture f;
    f.program->setPlainText(QStringLiteral("LD\tM0"));
    f.values->setPlainText(QStringLiteral("M0=1"));
    // The program's caret sits at the end, which is where the keys typed into the values column
    // land.
    f.program->moveCursor(QTextCursor::End);
    f.values->setFocus();
    QTest::keyClick(f.values, Qt::Key_Return);
    QTest::keyClicks(f.values, "OUT\tY0");
    QCOMPARE(f.page.ProgramLines(), (Lines{"LD\tM0", "OUT\tY0"}));
    QCOMPARE(f.values->toPlainText(), QStringLiteral("M0=1"));
    QCOMPARE(f.page.focusWidget(), f.program);  // the keys that follow go there directly
  }

  void clickingANumberPutsTheCaretOnItsLine() {
    Fixture f;
    f.program->setPlainText(Joined(Program(10)));
    // The numbers are filled in before the click.
    f.page.RenumberLines(0);
    const int y = static_cast<int>(
        f.program->cursorRect(QTextCursor(f.program->document()->findBlockByNumber(4)))
            .center()
            .y());
    QTest::mouseClick(f.numbers, Qt::LeftButton, {}, QPoint(5, y));
    QCOMPARE(f.program->textCursor().blockNumber(), 4);
  }

  void columnsScrollTogether() {
    Fixture f;
    const QString text = Joined(Program(300));
    f.program->setPlainText(text);
    f.values->setPlainText(text);
    f.page.Enumerate();
    QScrollBar* programBar = f.program->verticalScrollBar();
    QScrollBar* valuesBar = f.values->verticalScrollBar();
    // 300 lines give a scroll range large enough for values such as 120.
    QVERIFY(programBar->maximum() > 100);

    programBar->setValue(120);  // the program's scroll bar dragged
    QCOMPARE(valuesBar->value(), 120);
    valuesBar->setValue(100);  // the values column's
    QCOMPARE(programBar->value(), 100);

    // The wheel over the numbers column and over the values column.
    const QPointF at(10, 10);
    for (QWidget* target : {f.numbers, f.values->viewport()}) {
      const int before = programBar->value();
      // One downward wheel notch (delta -120), sent straight to each widget, must scroll the
      // program and carry the values column with it.
      QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(target, &wheel);
      QVERIFY(programBar->value() > before);
      QCOMPARE(valuesBar->value(), programBar->value());
    }

    // Keyboard: Page Down moves all three by the page less one line, Down at the last visible
    // line by one.
    f.program->setFocus();
    const int first = programBar->value();
    // The caret is put on the line after the top one and the view is reset to first, so the key
    // starts from a known caret and scroll position.
    f.program->setTextCursor(QTextCursor(f.program->document()->findBlockByNumber(first + 1)));
    programBar->setValue(first);
    QTest::keyClick(f.program, Qt::Key_PageDown);
    // page is the number of whole lines the viewport shows. Scroll values here count lines, so
    // Page Down is expected to move by page - 1.
    const int page = f.program->viewport()->height() / f.program->fontMetrics().lineSpacing();
    QCOMPARE(programBar->value(), first + page - 1);
    QCOMPARE(valuesBar->value(), programBar->value());
    QTest::keyClick(f.program, Qt::Key_PageUp);
    QCOMPARE(programBar->value(), first);
    QCOMPARE(valuesBar->value(), first);

    // Renumbering keeps the columns where they are.
    f.page.Enumerate();
    QCOMPARE(programBar->value(), first);
    QCOMPARE(valuesBar->value(), first);
  }

  void editMenuEnableRules() {
    Fixture f;
    // The clipboard is emptied first, so Paste starts disabled.
    QApplication::clipboard()->clear();
    f.program->setPlainText(QStringLiteral("LD\tM0"));
    f.program->selectAll();
    // The menu is built with no parent and owned by the unique_ptr. Each reset builds a new menu,
    // so its enable state is read afresh.
    std::unique_ptr<QMenu> menu(quarn::ui::BuildEditContextMenu(f.program, nullptr));
    auto enabled = [&menu](const char* name) {
      return menu->findChild<QAction*>(QString::fromLatin1(name))->isEnabled();
    };
    QVERIFY(enabled("actCut"));
    QVERIFY(enabled("actCopy"));
    QVERIFY(enabled("actDelete"));
    QVERIFY(!enabled("actPaste"));  // nothing on the clipboard
    QVERIFY(!enabled("actUndo"));   // set, not edited

    menu->findChild<QAction*>(QStringLiteral("actCut"))->trigger();
    QCOMPARE(f.program->toPlainText(), QString());
    menu.reset(quarn::ui::BuildEditContextMenu(f.program, nullptr));
    QVERIFY(enabled("actPaste"));
    QVERIFY(enabled("actUndo"));
    // After the cut nothing is selected, so Copy is off.
    QVERIFY(!enabled("actCopy"));

    f.values->setPlainText(QStringLiteral("M0=1"));
    f.values->selectAll();
    // In the values column only Copy is offered for a selection; Cut and Paste stay off.
    menu.reset(quarn::ui::BuildEditContextMenu(f.values, nullptr));
    QVERIFY(enabled("actCopy"));
    QVERIFY(!enabled("actCut"));
    QVERIFY(!enabled("actPaste"));
  }

  void printsToPdf() {
    Fixture f;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString empty = dir_.filePath(QStringLiteral("empty.pdf"));
    printer.setOutputFileName(empty);
    // An empty program prints no page and writes no file.
    QCOMPARE(f.page.PrintProgram(printer), 0);
    QVERIFY(!QFile::exists(empty));

    f.program->setPlainText(QStringLiteral("LD\tM0 // start\nOUT\tY0"));
    f.page.RenumberLines(0);
    const QString small = dir_.filePath(QStringLiteral("small.pdf"));
    printer.setOutputFileName(small);
    QCOMPARE(f.page.PrintProgram(printer), 1);
    // The page count returned must match the page objects in the written PDF.
    QCOMPARE(PdfPages(small), 1);

    // A long program runs over several pages; a comment longer than the page wraps onto
    // further lines, so the same program with such comments needs more pages.
    f.program->setPlainText(Joined(Program(150)));
    f.page.Enumerate();
    const QString longer = dir_.filePath(QStringLiteral("long.pdf"));
    printer.setOutputFileName(longer);
    const int pages = f.page.PrintProgram(printer);
    QVERIFY(pages > 1);
    QCOMPARE(PdfPages(longer), pages);

    Lines commented = Program(150);
    // Each line gets a comment of over 300 characters, longer than a printed line, so the same 150
    // lines need more pages.
    for (std::string& line : commented) line += " // " + std::string(300, 'w') + " end";
    f.program->setPlainText(Joined(commented));
    f.page.Enumerate();
    const QString wrapped = dir_.filePath(QStringLiteral("wrapped.pdf"));
    printer.setOutputFileName(wrapped);
    const int wrappedPages = f.page.PrintProgram(printer);
    QVERIFY(wrappedPages > pages);
    QCOMPARE(PdfPages(wrapped), wrappedPages);
  }

  void currentInstructionLine() {
    Fixture f;
    f.program->setPlainText(Joined(Program(10)));
    // Block 4 is reached even though, with a comment at block 2, that block holds instruction 3,
    // so the argument is taken as a line index.
    f.page.SetCurrentInstrStr(4);
    QCOMPARE(f.program->textCursor().blockNumber(), 4);
    QCOMPARE(f.program->textCursor().positionInBlock(), 0);
    f.page.SetCurrentInstrStr(99);  // past the end: the first line
    QCOMPARE(f.program->textCursor().blockNumber(), 0);
  }
};

QTEST_MAIN(IlEditorPageTest)
#include "il_editor_page_test.moc"
