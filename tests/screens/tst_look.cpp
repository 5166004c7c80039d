// The font of a text that never changes: drawn from its face alone when that face is installed
// and holds the whole text, unshaped only where shaping would change nothing, and looking the
// same either way, with the game's substitutions of the Windows faces.

#include "host/fonts.h"
#include "screens/look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QRawFont>
#include <QTest>

using namespace sorobina;

namespace {

QImage Drawn(const QString& text, const QFont& font) {
    QLabel label(text);
    label.setFont(font);
    label.setWordWrap(true);
    label.resize(209, 49);
    return label.grab().toImage();
}

} // namespace

class TestLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fontForTextAloneWhenItsFaceHoldsTheText_data();
    void fontForTextAloneWhenItsFaceHoldsTheText();
    void fontForTextShapedWhereShapingMatters_data();
    void fontForTextShapedWhereShapingMatters();
    void fontForTextLooksTheSame_data();
    void fontForTextLooksTheSame();
};

void TestLook::initTestCase() {
    InstallFontSubstitutions();
}

void TestLook::fontForTextAloneWhenItsFaceHoldsTheText_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("alone");

    // A face that is installed wherever the tests run.
    QFont installed(QFontInfo(QGuiApplication::font()).family());
    installed.setPointSize(24);
    installed.setBold(true);
    QTest::newRow("letters its face holds") << installed << QStringLiteral("Sorobina") << true;
    // A private-use character of the last plane, which no face holds.
    QTest::newRow("a character its face lacks")
        << installed << QStringLiteral("Sorobina") + QString::fromUcs4(U"\U0010FFFD") << false;
    QTest::newRow("a face not installed")
        << QFont(QStringLiteral("Sorobina No Such Face")) << QStringLiteral("Sorobina") << false;
}

void TestLook::fontForTextAloneWhenItsFaceHoldsTheText() {
    QFETCH(QFont, font);
    QFETCH(QString, text);
    QFETCH(bool, alone);

    const QFont chosen = FontForText(font, text);
    QCOMPARE(bool(chosen.styleStrategy() & QFont::NoFontMerging), alone);
    QCOMPARE(chosen.family(), font.family());
    QCOMPARE(chosen.pointSizeF(), font.pointSizeF());
    QCOMPARE(chosen.bold(), font.bold());
    QCOMPARE(chosen.italic(), font.italic());
    if (!alone)
        QCOMPARE(chosen, font);
}

void TestLook::fontForTextShapedWhereShapingMatters_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");

    // A kana with the combining voiced sound mark, which a face may compose into one glyph.
    QTest::newRow("a combining mark") << ScreenFont(PGothic, 24) << QStringLiteral("か\u3099");
    QTest::newRow("a modifier symbol") << ScreenFont(PGothic, 24) << QStringLiteral("˥˩");
    // A face that places glyphs by its positioning table (kerning, marks).
    for (const QString& family : QFontDatabase::families()) {
        QFont placed(family);
        placed.setPointSize(24);
        if (!QRawFont::fromFont(placed).fontTable("GPOS").isEmpty()) {
            QTest::newRow("a face that places its glyphs") << placed << QStringLiteral("AVAWAY");
            break;
        }
    }
}

void TestLook::fontForTextShapedWhereShapingMatters() {
    QFETCH(QFont, font);
    QFETCH(QString, text);

    QVERIFY(!(FontForText(font, text).styleStrategy() & QFont::PreferNoShaping));
    QCOMPARE(Drawn(text, FontForText(font, text)), Drawn(text, font));
}

void TestLook::fontForTextLooksTheSame_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");

    QTest::newRow("the title") << QStringLiteral("Sorobina") << ScreenFont(PMincho, 48, true, true);
    QTest::newRow("a caption") << QStringLiteral("ノーマル") << ScreenFont(PGothic, 24);
    QTest::newRow("Latin in a Japanese face")
        << QStringLiteral("For Windows") << ScreenFont(PGothic, 24);
    QTest::newRow("kanji, kana and signs")
        << QStringLiteral("１問何秒と時間が決められています。答えられなかった時点で終わりです。")
        << ScreenFont(PGothic, 12);
}

void TestLook::fontForTextLooksTheSame() {
    QFETCH(QString, text);
    QFETCH(QFont, font);

    QCOMPARE(Drawn(text, FontForText(font, text)), Drawn(text, font));
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
