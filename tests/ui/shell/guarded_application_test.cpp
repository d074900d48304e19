// An event handler that runs out of memory or throws: the application drops that event, tells
// the user once the loop turns again, and goes on with the next event.
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <new>
#include <stdexcept>

#include "ui/shell/guarded_application.h"

namespace {

class Thrower final : public QObject {
 public:
  int handled = 0;
  bool throwBadAlloc = false;
  bool throwError = false;

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    if (throwBadAlloc) throw std::bad_alloc();
    if (throwError) throw std::runtime_error("the list is too long");
    ++handled;
    return true;
  }
};

// Closes the warning the application shows once it is up, and keeps its text in `shown`.
void CloseWarningWhenShown(QString& shown) {
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [poll, &shown] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
      poll->stop();
      poll->deleteLater();
    }
  });
  poll->start();
}

class GuardedApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void aFailedEventIsDroppedAndTheNextOneRuns() {
    Thrower thrower;
    QEvent event(QEvent::User);

    thrower.throwBadAlloc = true;
    QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
    QString shown;
    CloseWarningWhenShown(shown);
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 5000);
    QVERIFY(shown.startsWith(QStringLiteral("Out of memory")));

    thrower.throwBadAlloc = false;
    thrower.throwError = true;
    QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
    shown.clear();
    CloseWarningWhenShown(shown);
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 5000);
    QVERIFY(shown.endsWith(QStringLiteral("the list is too long")));

    thrower.throwError = false;
    QVERIFY(QCoreApplication::sendEvent(&thrower, &event));
    QCOMPARE(thrower.handled, 1);
  }
};

}  // namespace

int main(int argc, char** argv) {
  quarn::ui::GuardedApplication application(argc, argv);
  GuardedApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "guarded_application_test.moc"
