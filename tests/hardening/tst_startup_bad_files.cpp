// The whole start-up of the title screen with odd files in place of both "Sorobina.ini" and
// "Sorobina.dat": it ends with the title screen up (or, on Abort, without it), shows only the
// read-failure message where the records cannot be read, and leaves both files as they were.

#include "bad_file.h"
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "screens/entrance/entrance.h"
#include "support/test_files.h"
#include "support/test_game.h"

#include <QApplication>
#include <QTest>
#include <memory>

using namespace sorobina;
using namespace sorobina::hardening;
using namespace sorobina::testing;

// Runs the title screen's load against unusual records and settings files, one pair per data row.
// load_data gives each row the two shapes, their bytes, the scripted answer to a message box and
// the expected results. load places both files in a fresh folder, takes its snapshots, runs
// Entrance::Load inside RunsFree and Ends, and then checks messages, settings, records, files and
// windows. The snapshots must come after the files are placed and before the load, or they would
// not isolate what the load does.
Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(MessageAnswer)

class TestStartupBadFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void load_data();
    void load();

private:
    std::unique_ptr<WorkFolder> dir_;
};

void TestStartupBadFiles::init() {
    // Qt Test calls init before each data row, so no row sees files that an earlier one placed.
    dir_ = std::make_unique<WorkFolder>();
    QVERIFY(dir_->isValid());
}

void TestStartupBadFiles::cleanup() {
    dir_.reset();
}

void TestStartupBadFiles::load_data() {
    QTest::addColumn<Shape>("records");
    QTest::addColumn<QByteArray>("recordBytes");
    QTest::addColumn<Shape>("settings");
    QTest::addColumn<QByteArray>("settingBytes");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("normal");

    QByteArray random(1620, '\0');
    // Gives repeatable bytes from 3 to 253, so NUL is not among them: i = 0 gives 13 + 3 = 16 and
    // i = 1 gives 7932 % 251 + 3 = 154.
    for (int i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 7919 + 13) % 251 + 3);
    // The length is passed because the text holds NULs; without it the array would end after the 8
    // bytes of "normal=3". The value is expected to survive the NUL behind it, hence the 3 in the
    // rows below.
    const QByteArray nul("normal=3\0\r\nrange=\0\xff\r\n", 21);
    QTest::newRow("both FIFOs") << Shape::Fifo << QByteArray() << Shape::Fifo << QByteArray()
                                << MessageAnswer::Ignore << 0 << 1;
    QTest::newRow("both folders") << Shape::Folder << QByteArray() << Shape::Folder << QByteArray()
                                  << MessageAnswer::Ignore << 0 << 1;
    QTest::newRow("both dangling links") << Shape::Link << QByteArray() << Shape::Link
                                         << QByteArray() << MessageAnswer::Ignore << 0 << 1;
    QTest::newRow("empty records, settings with NUL bytes")
        << Shape::Bytes << QByteArray() << Shape::Bytes << nul << MessageAnswer::Ignore << 1 << 3;
    QTest::newRow("random records, then Abort")
        << Shape::Bytes << random << Shape::Bytes << nul << MessageAnswer::Abort << 1 << 3;
}

void TestStartupBadFiles::load() {
    QFETCH(Shape, records);
    QFETCH(QByteArray, recordBytes);
    QFETCH(Shape, settings);
    QFETCH(QByteArray, settingBytes);
    QFETCH(MessageAnswer, answer);
    QFETCH(int, messages);
    QFETCH(int, normal);
    const QString folder = dir_->path();
    for (const Shape shape : {records, settings}) {
        if (const QString why = CannotPlace(shape); !why.isNull())
            QSKIP(qPrintable(why));
    }
    // Nothing makes gone.dat or gone.ini, so links to them dangle.
    QVERIFY(Place("Sorobina.dat", records, recordBytes, folder + "/gone.dat"));
    QVERIFY(Place("Sorobina.ini", settings, settingBytes, folder + "/gone.ini"));
    const QStringList before = FolderSnapshot(folder);
    const qsizetype windows = QApplication::topLevelWidgets().size();

    ScriptedHost host;
    host.appFolder = folder;
    host.answers = {answer};
    GameState state;
    bool ended = false;
    bool shown = false;
    {
        // The screen lives in its own block, so that it is destroyed before the windows are
        // counted again and one left behind shows up.
        Entrance entrance(host, state);
        QVERIFY2(RunsFree([&] { ended = Ends([&] { entrance.Load(); }); },
                          {"Sorobina.dat", "Sorobina.ini"}),
                 "Start-up blocked");
        shown = entrance.isVisible();
    }

    QCOMPARE(ended, answer == MessageAnswer::Abort);
    QCOMPARE(shown, !ended);
    QCOMPARE(int(host.messages.size()), messages);
    if (messages > 0)
        QVERIFY(host.messages.front().text.startsWith("記録を読み込むことができませんでした。\r"));
    QCOMPARE(int(state.settings.NormalLevel), normal);
    QCOMPARE(int(state.settings.RangeIndex), 1);
    if (!ended)
        QVERIFY(state.records == BuiltIn());
    QCOMPARE(FolderSnapshot(folder), before);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
}

QTEST_MAIN(TestStartupBadFiles)
#include "tst_startup_bad_files.moc"
