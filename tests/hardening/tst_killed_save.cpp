// A save killed at any moment leaves the old or the new file, whole and readable, on every
// system; the strace tests (crash_save.sh) go through each system call on Linux, this one kills
// a process that saves the two contents by turns wherever it happens to be, as a crash or a
// power cut would stop it, and so also runs where there is no strace (Windows).

#include "support/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QThread>

using namespace sorobina::testing;

class TestKilledSave : public QObject {
    Q_OBJECT
private slots:
    void oldOrNew_data();
    void oldOrNew();
};

namespace {

QString SaveChild() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/save_child");
}

// The file that one plain save of OLD or NEW leaves in folder.
QByteArray SavedContent(const QString& kind, const QString& which, const QString& folder,
                        const QString& file) {
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder + QStringLiteral("/tmp")) ||
        QProcess::execute(SaveChild(), {kind, which, folder}) != 0)
        return QByteArray();
    return Contents(folder + QLatin1Char('/') + file);
}

} // namespace

void TestKilledSave::oldOrNew_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    QTest::newRow("records") << "records"
                             << "Sorobina.dat";
    QTest::newRow("settings") << "settings"
                              << "Sorobina.ini";
}

void TestKilledSave::oldOrNew() {
    QFETCH(QString, kind);
    QFETCH(QString, file);
    const WorkFolder work;
    QVERIFY(work.isValid());
    // Both contents are made in the folder of every run, as the settings file names it.
    const QString app = work.filePath(QStringLiteral("app"));
    const QByteArray newer = SavedContent(kind, "NEW", app, file);
    const QByteArray older = SavedContent(kind, "OLD", app, file);
    QVERIFY(!older.isEmpty() && !newer.isEmpty() && older != newer);

    int olds = 0;
    int news = 0;
    for (int run = 0; run < 40; ++run) {
        QProcess child;
        child.start(SaveChild(), {kind, "BOTH", app});
        // A few saves in, and a little further on each run: the kill falls into the one that
        // follows at another step each time (the pauses only spread the moments, nothing
        // depends on their length).
        qsizetype saved = 0;
        while (saved < run % 4 + 1) {
            QVERIFY2(child.waitForReadyRead(60000), "the saves did not go on");
            saved += child.readAll().count('\n');
        }
        QThread::usleep(static_cast<unsigned long>(run % 10) * 150);
        child.kill();
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QByteArray left = Contents(app + QLatin1Char('/') + file);
        QVERIFY2(left == older || left == newer, qPrintable(QString::number(run)));
        ++(left == older ? olds : news);
    }
    qInfo("%s: %d kills left the old file, %d the new one", qPrintable(kind), olds, news);
}

QTEST_GUILESS_MAIN(TestKilledSave)
#include "tst_killed_save.moc"
