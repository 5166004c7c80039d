// The Qt host's Abort/Retry/Ignore box without a Cancel, and its boxes and modal screens once
// the host is closing the program. Each box is driven by a helper queued before it opens.

#include "host/qt_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace sorobina;

namespace {

QMessageBox* OpenBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

} // namespace

class TestQtHostUnattended : public QObject {
    Q_OBJECT
private slots:
    void abortRetryIgnoreHasNoCancel_data();
    void abortRetryIgnoreHasNoCancel();
    void closingAnswersTheOpenBox_data();
    void closingAnswersTheOpenBox();
    void closingClosesTheOpenScreen();
};

void TestQtHostUnattended::abortRetryIgnoreHasNoCancel_data() {
    QTest::addColumn<QString>("gesture");
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("close box") << "close box";
}

// Escape at the read-failure box at start-up would otherwise answer Abort and end the game.
void TestQtHostUnattended::abortRetryIgnoreHasNoCancel() {
    QFETCH(QString, gesture);
    QtHost host;
    bool stayed = false;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = OpenBox();
        QVERIFY(box);
        if (gesture == "Escape")
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
        else
            box->close();
        QTimer::singleShot(0, [&, box = QPointer<QMessageBox>(box)] {
            stayed = box && box->isVisible() && OpenBox() == box;
            // By its caption: Windows' order takes buttons of Qt's that are not its standard ones.
            if (OpenBox()) {
                for (QAbstractButton* button : OpenBox()->buttons()) {
                    if (button->text() == QStringLiteral("再試行"))
                        button->click();
                }
            }
        });
    });
    const MessageAnswer answer = host.message("記録を読み込むことができませんでした。\rOverflow",
                                              MessageIcon::Error, MessageButtons::AbortRetryIgnore);
    QVERIFY(stayed);
    QCOMPARE(answer, MessageAnswer::Retry);
}

void TestQtHostUnattended::closingAnswersTheOpenBox_data() {
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<MessageAnswer>("first");
    QTest::addColumn<MessageAnswer>("next");
    QTest::newRow("OK") << MessageButtons::Ok << MessageAnswer::Ok << MessageAnswer::Ok;
    QTest::newRow("Abort/Retry/Ignore")
        << MessageButtons::AbortRetryIgnore << MessageAnswer::Retry << MessageAnswer::Ignore;
}

// No one may be there to answer: the box that is up takes the unattended answer, and the
// boxes after it are not shown at all.
void TestQtHostUnattended::closingAnswersTheOpenBox() {
    QFETCH(MessageButtons, buttons);
    QFETCH(MessageAnswer, first);
    QFETCH(MessageAnswer, next);
    QtHost host;
    bool inside = false;
    QTimer::singleShot(0, [&] {
        QVERIFY(OpenBox());
        inside = host.insideModal();
        host.closeUnattended();
    });
    QCOMPARE(host.message("記録を書き込むことができませんでした。", MessageIcon::Error, buttons),
             first);
    QVERIFY(inside);
    QVERIFY(!host.insideModal());

    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = OpenBox() != nullptr;
        if (OpenBox())
            OpenBox()->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(host.message("again", MessageIcon::Error, buttons), next);
    QVERIFY(!shown);
    QCoreApplication::processEvents();
}

void TestQtHostUnattended::closingClosesTheOpenScreen() {
    QtHost host;
    QDialog screen;
    screen.setObjectName("NewRec");
    screen.setResult(QDialog::Rejected);
    QTimer::singleShot(0, [&] { host.closeUnattended(); });
    host.showModal(screen, nullptr);
    QVERIFY(!screen.isVisible());
    QCOMPARE(screen.result(), int(QDialog::Rejected));

    // Not shown at all from now on.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = screen.isVisible();
        screen.reject();
    });
    host.showModal(screen, nullptr);
    QVERIFY(!shown);
    QCoreApplication::processEvents();
}

QTEST_MAIN(TestQtHostUnattended)
#include "tst_qt_host_unattended.moc"
