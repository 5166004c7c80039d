// What the history screen says to a screen reader, as it is told through the bridge to screen
// readers (with_atspi.sh): the figures as it opens and at each change of range, each cell the
// arrow keys reach, and the same figures again at a where-am-I on the drop-down.

#include "../spoken.h"
#include "model/history_file.h"
#include "screens/history/history.h"
#include "screens/history/history_rig.h"
#include "screens/history/pair_map.h"
#include "screens/speaker.h"
#include "support/test_files.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace sorobina;
using namespace sorobina::testing;

namespace {

// Two Normal runs of 1 minute on 1...9: 3 and 4 known; 2 and 9 wrong at its last asking; 6
// and 7 answered right once, slowly; each run ends on a question the time ran out on.
QByteArray Fixture() {
    return QByteArray(HistoryHeader) +
           "2026-12-01T20:00:00+09:00,normal,1,1,1,7,12,3,4,20,0,right\r\n"
           "2026-12-01T20:00:00+09:00,normal,1,1,2,11,18,2,9,80,0,right\r\n"
           "2026-12-01T20:00:00+09:00,normal,1,1,3,10,25,5,5,500,0,timeover\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,1,7,12,3,4,22,0,right\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,2,13,42,6,7,55,0,right\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,3,11,18,2,9,30,1,right\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,4,3,2,1,2,493,0,timeover\r\n";
}

const QString Figures = QStringLiteral("成績の推移 2 回、最新 3問、最高 3問、20位 0問 "
                                       "遅いペア 2と9 5.5 秒 前回誤答、6と7 5.5 秒、3と4 2.1 秒 "
                                       "対局 2 回、問題 5 問、覚えた 1・まだ 2、未出題 42");

QString Description(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

} // namespace

class TestHistoryReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void figuresAreSpokenAsItOpens();
    void rangeChangeIsSpoken();
    void whereAmIReadsTheFigures();
    void noticesAreSpokenAndShownWhole();
    void cellsAreSpokenAsTheKeysReachThem();
    void cellSpoken_data();
    void cellSpoken();
};

void TestHistoryReader::initTestCase() {
    QVERIFY(RecordSpokenFromNowOn());
}

void TestHistoryReader::init() {
    SpokenLines().clear();
}

void TestHistoryReader::cleanupTestCase() {
    QAccessible::installUpdateHandler(nullptr);
}

// The heading is the window's description, which the screen reader says with the window; the
// figures follow once it is active, after its word for the focus.
void TestHistoryReader::figuresAreSpokenAsItOpens() {
    SKIP_WITHOUT_READER();
    HistoryRig rig;
    auto& [work, host, state] = rig;
    QVERIFY(work.isValid());
    QVERIFY(Put(rig.historyPath(), Fixture()));
    History history(host, state, GameMode::Normal, 1, nullptr);
    QCOMPARE(history.Reading(), Figures);
    history.show();
    QCOMPARE(TakeSpoken(), QStringList());
    history.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&history));
    QCOMPARE(TakeSpoken(), QStringList{Figures});
    QCOMPARE(history.accessibleDescription(), QStringLiteral("ノーマル 1分モード　範囲 1...9"));
}

// Up and Down on the drop-down choose the range: the new heading and figures are spoken.
void TestHistoryReader::rangeChangeIsSpoken() {
    SKIP_WITHOUT_READER();
    HistoryRig rig;
    auto& [work, host, state] = rig;
    QVERIFY(work.isValid());
    QVERIFY(Put(rig.historyPath(), Fixture()));
    History history(host, state, GameMode::Normal, 1, nullptr);
    history.show();
    history.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&history));
    TakeSpoken();
    QTest::keyClick(history.Combo1, Qt::Key_Down);
    QCOMPARE(history.range(), 2);
    QCOMPARE(TakeSpoken(),
             QStringList{QStringLiteral("ノーマル 1分モード　範囲 0から10 成績の推移 20位 0問 "
                                        "遅いペア まだありません 対局 0 回、問題 0 問、"
                                        "覚えた 0・まだ 0、未出題 65")});
    QTest::keyClick(history.Combo1, Qt::Key_Up);
    QCOMPARE(TakeSpoken(),
             QStringList{QStringLiteral("ノーマル 1分モード　範囲 1から9 ") + Figures});
    // The first range has none above it: nothing changes, nothing is said.
    QTest::keyClick(history.Combo1, Qt::Key_Up);
    QTest::keyClick(history.Combo1, Qt::Key_Up);
    QCOMPARE(history.range(), 0);
    TakeSpoken();
    QTest::keyClick(history.Combo1, Qt::Key_Up);
    QCOMPARE(TakeSpoken(), QStringList());
}

void TestHistoryReader::whereAmIReadsTheFigures() {
    HistoryRig rig;
    auto& [work, host, state] = rig;
    QVERIFY(work.isValid());
    QVERIFY(Put(rig.historyPath(), Fixture()));
    History history(host, state, GameMode::Normal, 1, nullptr);
    QCOMPARE(Description(history.Combo1),
             QStringLiteral("ノーマル 1分モード　範囲 1から9 ") + Figures);
    history.Combo1Change(3);
    QVERIFY2(
        Description(history.Combo1).startsWith(QStringLiteral("ノーマル 1分モード　範囲 0から20 ")),
        qPrintable(Description(history.Combo1)));
}

// Runs that could not be written and a file that could not be read are said after the
// figures, and each of them can be seen: they wrap, and scroll when they do not fit.
void TestHistoryReader::noticesAreSpokenAndShownWhole() {
    HistoryRig rig;
    auto& [work, host, state] = rig;
    QVERIFY(work.isValid());
    QVERIFY(Put(rig.historyPath(), Fixture()));
    const QString failure =
        QStringLiteral("2026-12-20T09:41:07+09:00 に始めたノーマル 1分の 2 問を "
                       "Sorobina-history.csv に書けませんでした: No space left "
                       "on device");
    state.historyFailures = {failure};
    host.failNext(ScriptedHost::Op::ReadFileInStretches, QStringLiteral("Permission denied"));
    History history(host, state, GameMode::Normal, 1, nullptr);
    const QString notes = QStringLiteral("お知らせ Sorobina-history.csv を読めませんでした: "
                                         "Permission denied ") +
                          failure;
    QVERIFY2(history.Reading().endsWith(notes), qPrintable(history.Reading()));
    history.show();
    QVERIFY(QTest::qWaitForWindowExposed(&history));
    QLabel& label = *history.Label4;
    QVERIFY(label.wordWrap());
    QVERIFY(label.height() >= label.heightForWidth(label.width()));
    const QWidget& viewport = *history.Notes->viewport();
    QVERIFY(label.height() > viewport.height());
    QCOMPARE(history.Notes->verticalScrollBar()->maximum(), label.height() - viewport.height());
    QCOMPARE(history.Notes->horizontalScrollBar()->maximum(),
             std::max(0, label.width() - viewport.width()));
    QVERIFY(history.Notes->geometry().bottom() < history.height());
}

void TestHistoryReader::cellsAreSpokenAsTheKeysReachThem() {
    SKIP_WITHOUT_READER();
    HistoryRig rig;
    auto& [work, host, state] = rig;
    QVERIFY(work.isValid());
    QVERIFY(Put(rig.historyPath(), Fixture()));
    History history(host, state, GameMode::Normal, 1, nullptr);
    history.show();
    history.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&history));
    history.Map1->setFocus();
    TakeSpoken();
    QStringList heard;
    for (const Qt::Key key :
         {Qt::Key_Left, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(history.Map1, key);
        heard << TakeSpoken().join(QLatin1Char('|'));
    }
    // The first key puts the frame on the first cell; a step off the map says nothing.
    QCOMPARE(heard, (QStringList{"1と1 たして 2 かけて 1、0 回、未出題",
                                 "1と2 たして 3 かけて 2、0 回、未出題",
                                 "2と2 たして 4 かけて 4、0 回、未出題", "",
                                 "2と3 たして 5 かけて 6、0 回、未出題"}));
    QCOMPARE(Description(history.Map1), PairMap::CellText(*history.Map1->ChosenCell()));
}

void TestHistoryReader::cellSpoken_data() {
    QTest::addColumn<MapCell>("cell");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("never asked") << MapCell{1, 2, 0, 0, false, std::nullopt, PairClass::New}
                                 << "1と2 たして 3 かけて 2、0 回、未出題";
    QTest::newRow("known") << MapCell{3, 4, 5, 0, false, 21.0, PairClass::Known}
                           << "3と4 たして 7 かけて 12、5 回、中央値 2.1 秒、誤答 0、覚えた";
    QTest::newRow("wrong last time")
        << MapCell{2, 9, 2, 1, true, 80.0, PairClass::NotYetKnown}
        << "2と9 たして 11 かけて 18、2 回、中央値 8.0 秒、誤答 1、まだ、前回誤答";
    QTest::newRow("never right")
        << MapCell{-5, 5, 1, 1, true, std::nullopt, PairClass::NotYetKnown}
        << "-5と5 たして 0 かけて -25、1 回、中央値 なし、誤答 1、まだ、前回誤答";
}

void TestHistoryReader::cellSpoken() {
    QFETCH(MapCell, cell);
    QFETCH(QString, spoken);
    QCOMPARE(PairMap::CellSpoken(cell), spoken);
}

QTEST_MAIN(TestHistoryReader)
#include "tst_history_reader.moc"
