// What the history screen says to a screen reader, as it is told through the bridge to screen
// readers (with_atspi.sh): the figures as it opens and at each change of range, each cell the
// arrow keys reach, and the same figures again at a where-am-I on the drop-down.

#include "../spoken.h"
#include "screens/history/history.h"
#include "screens/history/history_rig.h"
#include "screens/history/pair_map.h"
#include "screens/practice/practice.h"
#include "screens/speaker.h"
#include "support/screen_case.h"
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
    void figuresAreReadAsItOpens();
    void rangeChangeIsSpoken();
    void figuresAreSpokenAfterPractice();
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

// The screen reader says the window with its description, the heading, then the drop-down
// that has the focus with its description: the range and the figures, which the screen does
// not say again as it becomes active. Its where-am-I there reads them again.
void TestHistoryReader::figuresAreReadAsItOpens() {
    SKIP_WITHOUT_READER();
    SmallHistoryScreen screen;
    QVERIFY(screen.written);
    History& history = screen.history;
    QCOMPARE(history.Reading(), SmallHistoryFigures);
    QVERIFY(ShowActive(history));
    QCOMPARE(TakeSpoken(), QStringList());
    QCOMPARE(Description(&history), QStringLiteral("ノーマル 1分モード　範囲 1から9"));
    QCOMPARE(history.focusWidget(), history.Combo1);
    QCOMPARE(Description(history.Combo1), QStringLiteral("1から9 ") + SmallHistoryFigures);
}

// Up and Down on the drop-down choose the range: the new heading and figures are spoken.
void TestHistoryReader::rangeChangeIsSpoken() {
    SKIP_WITHOUT_READER();
    SmallHistoryScreen screen;
    QVERIFY(screen.written);
    History& history = screen.history;
    QVERIFY(ShowActive(history));
    TakeSpoken();
    QTest::keyClick(history.Combo1, Qt::Key_Down);
    QCOMPARE(history.range(), 2);
    QCOMPARE(TakeSpoken(),
             QStringList{QStringLiteral("ノーマル 1分モード　範囲 0から10 ") + ZeroToTenFigures});
    QTest::keyClick(history.Combo1, Qt::Key_Up);
    QCOMPARE(TakeSpoken(),
             QStringList{QStringLiteral("ノーマル 1分モード　範囲 1から9 ") + SmallHistoryFigures});
    // The first range has none above it: nothing changes, nothing is said.
    QTest::keyClick(history.Combo1, Qt::Key_Up);
    QTest::keyClick(history.Combo1, Qt::Key_Up);
    QCOMPARE(history.range(), 0);
    TakeSpoken();
    QTest::keyClick(history.Combo1, Qt::Key_Up);
    QCOMPARE(TakeSpoken(), QStringList());
}

// Back from a practice run, the figures read afresh are spoken.
void TestHistoryReader::figuresAreSpokenAfterPractice() {
    SKIP_WITHOUT_READER();
    SmallHistoryScreen screen;
    QVERIFY(screen.written);
    History& history = screen.history;
    QVERIFY(ShowActive(history));
    TakeSpoken();
    ScriptedHost& host = screen.rig.host;
    host.modalScreens.push_back([](QWidget& practice) {
        QVERIFY(qobject_cast<Practice*>(&practice));
        static_cast<Practice&>(practice).ComClick();
        static_cast<Practice&>(practice).ComClick();
    });
    history.RenshuClick();
    QCOMPARE(host.journal.count(QStringLiteral("modal Practice")), 1);
    QCOMPARE(TakeSpoken(), QStringList{SmallHistoryFigures});
}

// The drop-down's description follows the range it shows.
void TestHistoryReader::whereAmIReadsTheFigures() {
    SmallHistoryScreen screen;
    QVERIFY(screen.written);
    History& history = screen.history;
    QCOMPARE(Description(history.Combo1), QStringLiteral("1から9 ") + SmallHistoryFigures);
    history.Combo1Change(2);
    QCOMPARE(Description(history.Combo1), QStringLiteral("0から10 ") + ZeroToTenFigures);
}

// Runs that could not be written and a file that could not be read are said after the
// figures, and each of them can be seen: they wrap, and scroll when they do not fit.
void TestHistoryReader::noticesAreSpokenAndShownWhole() {
    HistoryRig rig;
    auto& [work, host, state] = rig;
    QVERIFY(work.isValid());
    QVERIFY(Put(rig.historyPath(), SmallHistory()));
    const QString failure =
        QStringLiteral("2026-12-20T09:41:07+09:00 に始めたノーマル 1分の 2 問を "
                       "Sorobina-history.csv に書けませんでした: No space left "
                       "on device");
    state.historyFailures = {failure};
    host.failNext(ScriptedHost::Op::ReadFileInPieces, QStringLiteral("Permission denied"));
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
    SmallHistoryScreen screen;
    QVERIFY(screen.written);
    History& history = screen.history;
    QVERIFY(ShowActive(history));
    history.Map1->setFocus();
    TakeSpoken();
    QStringList heard;
    for (const Qt::Key key :
         {Qt::Key_Left, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(history.Map1, key);
        heard << TakeSpoken().join(QLatin1Char('|'));
    }
    // The first key puts the frame on the first cell; a step off the map says the cell again.
    QCOMPARE(heard,
             (QStringList{"1と1 たして 2 かけて 1、0 回、未出題",
                          "1と2 たして 3 かけて 2、1 回、中央値 2.5 秒、誤答 0、まだ、"
                          "次の復習 2026年12月5日",
                          "2と2 たして 4 かけて 4、1 回、中央値 4.0 秒、誤答 1、まだ、前回誤答、"
                          "次の復習 2026年12月3日",
                          "2と2 たして 4 かけて 4、1 回、中央値 4.0 秒、誤答 1、まだ、前回誤答、"
                          "次の復習 2026年12月3日",
                          "2と3 たして 5 かけて 6、0 回、未出題"}));
    QCOMPARE(Description(history.Map1), PairMap::CellText(*history.Map1->ChosenCell()));
}

void TestHistoryReader::cellSpoken_data() {
    QTest::addColumn<MapCell>("cell");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("never asked") << MapCell{1, 2, 0, 0, false, std::nullopt, PairClass::New}
                                 << "1と2 たして 3 かけて 2、0 回、未出題";
    const std::int32_t day = DayNumber(QDate(2026, 12, 24));
    QTest::newRow("known") << MapCell{3, 4, 5, 0, false, 21.0, PairClass::Known, day}
                           << "3と4 たして 7 かけて 12、5 回、中央値 2.1 秒、誤答 0、覚えた、"
                              "次の復習 2026年12月24日";
    QTest::newRow("due") << MapCell{3, 5, 2, 0, false, 14.0, PairClass::Due, day}
                         << "3と5 たして 8 かけて 15、2 回、中央値 1.4 秒、誤答 0、復習、"
                            "次の復習 2026年12月24日";
    QTest::newRow("wrong last time")
        << MapCell{2, 9, 2, 1, true, 80.0, PairClass::NotYetKnown, day}
        << "2と9 たして 11 かけて 18、2 回、中央値 8.0 秒、誤答 1、まだ、前回誤答、"
           "次の復習 2026年12月24日";
    QTest::newRow("never right")
        << MapCell{-5, 5, 1, 1, true, std::nullopt, PairClass::NotYetKnown, day}
        << "-5と5 たして 0 かけて -25、1 回、中央値 なし、誤答 1、まだ、前回誤答、"
           "次の復習 2026年12月24日";
}

void TestHistoryReader::cellSpoken() {
    QFETCH(MapCell, cell);
    QFETCH(QString, spoken);
    QCOMPARE(PairMap::CellSpoken(cell), spoken);
}

QTEST_MAIN(TestHistoryReader)
#include "tst_history_reader.moc"
