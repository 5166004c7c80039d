/*
 * Pins down the starting values, the default settings, the number ranges and the fixed-length
 * name. A plain GameState is compared with zero or empty values, SetDefaultSettings runs on a
 * Settings of its own, and the name is checked against a table of given and kept texts.
 */
#include "model/game_state.h"

#include <QTest>

using namespace sorobina;

class TestGameState : public QObject {
    Q_OBJECT
private slots:
    void everythingStartsAtZero();
    void defaults();
    void numberRanges();
    void fixedName_data();
    void fixedName();
};

void TestGameState::everythingStartsAtZero() {
    const GameState state;
    QCOMPARE(state.settings.NormalLevel, 0);
    QCOMPARE(state.settings.RangeIndex, 0);
    QVERIFY(state.settings.TempFolder.isEmpty());
    QCOMPARE(static_cast<int>(state.battle.Phase), 0);
    QCOMPARE(state.battle.Mode, GameMode::Normal);
    QCOMPARE(state.battle.Level, 0);
    QCOMPARE(state.battle.PrevFirst, 0);
    QCOMPARE(state.battle.PrevSecond, 0);
    QVERIFY(state.battle.Input.isEmpty());
    // An untouched name is four null characters, not the four spaces that assigning an empty text
    // gives.
    QCOMPARE(state.NewName.text(), QString(4, QChar(0)));
    QCOMPARE(state.records.at(GameMode::Contest, 3, 20).Score, 0);
}

void TestGameState::defaults() {
    Settings settings;
    SetDefaultSettings(settings, QStringLiteral("/opt/game"));
    QCOMPARE(settings.NormalLevel, 1);
    QCOMPARE(settings.SurvivalLevel, 2);
    QCOMPARE(settings.ContestLevel, 1);
    QCOMPARE(settings.RangeIndex, 1);
    QCOMPARE(settings.TempFolder, QStringLiteral("/opt/game"));
}

void TestGameState::numberRanges() {
    // History rows hold a range as its index here, so another order would give saved lines another
    // meaning.
    const int expected[7][2] = {{1, 5}, {1, 9}, {0, 10}, {0, 20}, {-5, 5}, {-10, 10}, {-20, 20}};
    // The low number is right-aligned in three characters, so that the dots line up.
    const char* labels[7] = {"  1...5", "  1...9",  "  0...10", "  0...20",
                             " -5...5", "-10...10", "-20...20"};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(NumberRanges[i].Low, expected[i][0]);
        QCOMPARE(NumberRanges[i].High, expected[i][1]);
        QCOMPARE(QString::fromLatin1(NumberRanges[i].Label), QString::fromLatin1(labels[i]));
    }
}

void TestGameState::fixedName_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("kept");
    QTest::newRow("four") << "abcd"
                          << "abcd";
    QTest::newRow("short is padded") << "ab"
                                     << "ab  ";
    QTest::newRow("empty is spaces") << ""
                                     << "    ";
    QTest::newRow("long is cut") << "abcdef"
                                 << "abcd";
}

// Whatever its length, the given text ends up as four characters: cut at the end or filled up with
// spaces.
void TestGameState::fixedName() {
    QFETCH(QString, given);
    QFETCH(QString, kept);
    FixedName name;
    name.assign(given);
    QCOMPARE(name.text(), kept);
}

QTEST_GUILESS_MAIN(TestGameState)
#include "tst_game_state.moc"
