// A history too long to read at once: the screen opens at once and reads it a slice at a time
// from the event loop, saying how far it is, and closes while it reads; one too long to read at
// all is said, and not read.

#include "model/history_file.h"
#include "model/history_summary.h"
#include "screens/history/history.h"
#include "screens/history/history_rig.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace sorobina;
using namespace sorobina::testing;

namespace {

// SmallHistory's two runs, then a hole of zero bytes to at bytes (a sparse file, which costs no
// disk), then a third Normal run.
bool PutLong(const QString& path, qint64 at) {
    QFile file(path);
    const QByteArray last = "\r\n2026-12-03T20:00:00+09:00,normal,1,1,1,7,12,3,4,20,0,right\r\n"
                            "2026-12-03T20:00:00+09:00,normal,1,1,2,3,2,1,2,500,0,timeover\r\n";
    return file.open(QIODevice::WriteOnly) && file.write(SmallHistory()) > 0 && file.seek(at) &&
           file.write(last) == last.size();
}

const QString Reading = QStringLiteral("Sorobina-history.csv を読み込んでいます… ");

} // namespace

class TestHistoryLong : public QObject {
    Q_OBJECT
private slots:
    void readInSlices();
    void closesWhileItReads();
    void tooLongToRead();
    void aShortOneIsReadAtOnce();
};

void TestHistoryLong::readInSlices() {
    HistoryRig rig;
    QVERIFY(rig.work.isValid());
    QVERIFY(PutLong(rig.historyPath(), HistoryReadAtOnce + 3 * HistorySlice));

    History history(rig.host, rig.state, GameMode::Normal, 1, nullptr);

    // Open, with nothing read but the first slice, and saying so.
    QVERIFY(history.ReadTimer->isActive());
    QVERIFY(history.points.empty());
    QVERIFY(!history.Renshu->isEnabled());
    // 88 MiB and a little: eleven slices of 8 MiB and the rest.
    QCOMPARE(history.Label4->text(), Reading + "9%");
    QStringList said;
    while (history.ReadTimer->isActive()) {
        history.ReadSlice();
        said << history.Label4->text();
    }
    QCOMPARE(said.size(), 11);
    QCOMPARE(said[0], Reading + "18%");
    QCOMPARE(said[9], Reading + "99%");
    // All of it read: the run after the hole too.
    QCOMPARE(said.back(), QString());
    QCOMPARE(history.points.size(), std::size_t{3});
    QVERIFY(history.Renshu->isEnabled());
}

// 閉じる works while the file is read: the event loop runs between the slices.
void TestHistoryLong::closesWhileItReads() {
    HistoryRig rig;
    QVERIFY(rig.work.isValid());
    QVERIFY(PutLong(rig.historyPath(), HistoryReadAtOnce + 8 * HistorySlice));
    History history(rig.host, rig.state, GameMode::Normal, 1, nullptr);
    int slices = 0;
    connect(history.ReadTimer, &QTimer::timeout, this, [&] {
        if (++slices == 2)
            history.Closer->click();
    });

    QCOMPARE(history.exec(), int(QDialog::Rejected));

    QCOMPARE(slices, 2);
    QVERIFY(!history.ReadTimer->isActive());
    QVERIFY(history.points.empty());
}

// A file over 4 GiB (a sparse one of 20 GB froze the screen for seconds) is not read.
void TestHistoryLong::tooLongToRead() {
    HistoryRig rig;
    QVERIFY(rig.work.isValid());
    QFile file(rig.historyPath());
    if (!file.open(QIODevice::WriteOnly) || !file.write(SmallHistory()) ||
        !file.resize(HistoryLongest + 1))
        QSKIP("No file of 4 GiB can be made here");
    file.close();

    History history(rig.host, rig.state, GameMode::Normal, 1, nullptr);

    QVERIFY(!history.ReadTimer->isActive());
    QVERIFY(history.points.empty());
    QCOMPARE(history.Label4->text(), "Sorobina-history.csv が大きすぎて読めません (4 GB): " +
                                         QDir::toNativeSeparators(rig.historyPath()));
    QVERIFY(history.Renshu->isEnabled());
}

// Up to 64 MiB the history is read before the screen shows, as it always was.
void TestHistoryLong::aShortOneIsReadAtOnce() {
    HistoryRig rig;
    QVERIFY(rig.work.isValid());
    QVERIFY(PutLong(rig.historyPath(), HistoryReadAtOnce - 200));
    History history(rig.host, rig.state, GameMode::Normal, 1, nullptr);
    QVERIFY(!history.ReadTimer->isActive());
    QCOMPARE(history.points.size(), std::size_t{3});
    QCOMPARE(history.Label4->text(), QString());
}

QTEST_MAIN(TestHistoryLong)
#include "tst_history_long.moc"
