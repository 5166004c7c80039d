/*
 * Drives a host whose answers, modal screens, draws and failures are queued by the test
 * beforehand, and which records what was asked of it in messages and journal. Queued entries are
 * used up in order, and the tests also pin down what happens when a queue is empty. Each test
 * makes its own host, so nothing carries over from one to the next.
 */
#include "host/scripted_host.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace sorobina;

class TestScriptedHost : public QObject {
    Q_OBJECT
private slots:
    void answersMessageBoxesInOrder();
    void unansweredBoxesGiveSafeAnswers();
    void endIsObservedWithoutEnding();
    void drivesModalScreens();
    void fixedDraws();
    void injectedFailureLeavesDiskAlone();
};

void TestScriptedHost::answersMessageBoxesInOrder() {
    ScriptedHost host;
    host.answers = {MessageAnswer::Retry, MessageAnswer::Ignore};
    QCOMPARE(host.message("a\rb", MessageIcon::Error, MessageButtons::AbortRetryIgnore),
             MessageAnswer::Retry);
    QCOMPARE(host.message("c", MessageIcon::Warning, MessageButtons::AbortRetryIgnore),
             MessageAnswer::Ignore);
    QCOMPARE(host.messages.size(), 2u);
    QCOMPARE(host.messages[0].title, QStringLiteral("Sorobina"));
    // The text is recorded as it was passed, with its CR; the Qt host's box shows a line feed
    // instead.
    QCOMPARE(host.messages[0].text, QStringLiteral("a\rb"));
    QCOMPARE(host.messages[0].icon, MessageIcon::Error);
    QCOMPARE(host.messages[1].buttons, MessageButtons::AbortRetryIgnore);
}

// With nothing queued, an OK box gives Ok and an Abort/Retry/Ignore box gives Abort.
void TestScriptedHost::unansweredBoxesGiveSafeAnswers() {
    ScriptedHost host;
    QCOMPARE(host.message("i", MessageIcon::None, MessageButtons::Ok), MessageAnswer::Ok);
    QCOMPARE(host.message("e", MessageIcon::Error, MessageButtons::AbortRetryIgnore),
             MessageAnswer::Abort);
}

void TestScriptedHost::endIsObservedWithoutEnding() {
    ScriptedHost host;
    // The exception takes the place of the end of the process, so code after the call does not
    // run, yet the flag and the journal entry are already set when it is caught.
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, host.endProgram());
    QVERIFY(host.ended);
    QCOMPARE(host.journal.last(), QStringLiteral("end"));
}

void TestScriptedHost::drivesModalScreens() {
    ScriptedHost host;
    QDialog dialog;
    dialog.setObjectName("Probe");
    bool driven = false;
    // The driver is handed the very dialog that was shown, compared by address, and is used up by
    // the first showModal().
    host.modalScreens.push_back([&](QWidget& screen) { driven = &screen == &dialog; });
    host.showModal(dialog, nullptr);
    host.showModal(dialog, nullptr); // nothing queued: returns at once
    QVERIFY(driven);
    // Both calls are journalled under the dialog's object name, whether or not a driver was
    // queued.
    QCOMPARE(host.journal, (QStringList{"modal Probe", "modal Probe"}));
}

void TestScriptedHost::fixedDraws() {
    ScriptedHost host;
    host.draws = {0.0f, 0.5f};
    QCOMPARE(host.randomDraw(), 0.0f);
    QCOMPARE(host.randomDraw(), 0.5f);
    // Once the two fixed draws are used up, further ones still have to keep to the range from 0 up
    // to but not including 1.
    for (int i = 0; i < 1000; ++i) {
        const float v = host.randomDraw();
        QVERIFY(v >= 0.0f && v < 1.0f);
    }
}

void TestScriptedHost::injectedFailureLeavesDiskAlone() {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.dat");
    ScriptedHost host;
    QVERIFY(host.writeFile(path, "old").ok());
    // Fails the next write only, with this text as its error. The read after it works, and finding
    // "old" shows that the failed write did not touch the file.
    host.failNext(ScriptedHost::Op::WriteFile, "disk full");
    const Status failed = host.writeFile(path, "new");
    QVERIFY(!failed.ok());
    QCOMPARE(failed.error(), QStringLiteral("disk full"));
    QByteArray content;
    QVERIFY(host.readFile(path, 100, content).ok());
    QCOMPARE(content, QByteArray("old"));
}

QTEST_MAIN(TestScriptedHost)
#include "tst_scripted_host.moc"
