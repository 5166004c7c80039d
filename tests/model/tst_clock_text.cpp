/*
 * Checks the number and clock texts against tables: a _data slot fills rows of input and expected
 * text, and Qt Test runs the slot of the same name once per row.
 */
#include "model/clock_text.h"

#include <QTest>

using namespace sorobina;

class TestClockText : public QObject {
    Q_OBJECT
private slots:
    void zeroPad_data();
    void zeroPad();
    void clockText_data();
    void clockText();
};

void TestClockText::zeroPad_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("5/2") << 5 << 2 << "05";
    // Digits beyond the width are cut from the left, so 123 at width 2 keeps 23.
    QTest::newRow("123/2") << 123 << 2 << "23";
    QTest::newRow("754/1") << 754 << 1 << "4";
    QTest::newRow("0/1") << 0 << 1 << "0";
    QTest::newRow("0/2") << 0 << 2 << "00";
    QTest::newRow("negative uses the magnitude") << -7 << 2 << "07";
    QTest::newRow("int32 max") << 2147483647 << 1 << "7";
}

void TestClockText::zeroPad() {
    QFETCH(int, n);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(ZeroPad(n, width), text);
}

void TestClockText::clockText_data() {
    QTest::addColumn<int>("tenths");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "00 分 00 秒 0";
    // 754 tenths are 75 seconds and 4 tenths, thus 1 minute 15 seconds 4.
    QTest::newRow("754") << 754 << "01 分 15 秒 4";
    QTest::newRow("600") << 600 << "01 分 00 秒 0";
    QTest::newRow("35999") << 35999 << "59 分 59 秒 9";
    // An hour stays 60 minutes: no hours field and no wrap to 00.
    QTest::newRow("36000") << 36000 << "60 分 00 秒 0";
    QTest::newRow("55 min 0.3 s") << 33003 << "55 分 00 秒 3";
}

void TestClockText::clockText() {
    QFETCH(int, tenths);
    QFETCH(QString, text);
    QCOMPARE(ClockText(tenths), text);
}

QTEST_GUILESS_MAIN(TestClockText)
#include "tst_clock_text.moc"
