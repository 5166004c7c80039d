// The focus ring of the game's style on each kind of button: drawn while the button has the
// focus, however it came there, and nothing changed while it has not; and buttons of the same
// colours drawn from one palette. Run at the normal scale and, by ctest, at twice it
// (QT_SCALE_FACTOR=2).

#include "screen_by_name.h"
#include "screens/focus_style.h"
#include "screens/label_button.h"
#include "screens/look.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>

using namespace sorobina;

namespace {

// The share of the pixels of a line width pixels wide along the inside of ring (in device
// pixels of image) that are black.
double BlackShare(const QImage& image, const QRect& ring, int width) {
    int black = 0;
    int all = 0;
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        for (int x = ring.left(); x <= ring.right(); ++x) {
            const bool onLine = x < ring.left() + width || x > ring.right() - width ||
                                y < ring.top() + width || y > ring.bottom() - width;
            if (!onLine)
                continue;
            ++all;
            black += image.pixelColor(x, y) == QColor(Qt::black);
        }
    }
    return all > 0 ? double(black) / all : 0.0;
}

QImage Picture(QWidget& control) {
    return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Fusion under the game's style, noting the palette that each button's bevel is drawn from.
class BevelPalettes : public QProxyStyle {
public:
    BevelPalettes() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelButtonCommand)
            keys.insert(widget->objectName(), option->palette.cacheKey());
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    mutable QHash<QString, qint64> keys;
};

// Fusion asking for icons on the buttons of boxes, as desktop themes may.
class ButtonIcons : public QProxyStyle {
public:
    ButtonIcons() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

class TestFocusStyle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ringWithTheFocusAlone_data();
    void ringWithTheFocusAlone();
    void bevelsOfOneColourShareAPalette_data();
    void bevelsOfOneColourShareAPalette();
    void boxButtonsHaveNoIcons();

private:
    QTemporaryDir folder_;
};

void TestFocusStyle::initTestCase() {
    QApplication::setStyle(new FocusStyle);
}

void TestFocusStyle::ringWithTheFocusAlone_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("alongTheEdge");

    QTest::newRow("title, button") << "Entrance"
                                   << "Coms(3)" << false;
    QTest::newRow("records, chosen (yellow)") << "Records"
                                              << "Kirik(0)" << false;
    QTest::newRow("records, not chosen") << "Records"
                                         << "Levl(2)" << false;
    QTest::newRow("records, default button") << "Records"
                                             << "Closer" << false;
    QTest::newRow("name entry, key") << "NewRec"
                                     << "Inp(12)" << false;
    QTest::newRow("name entry, cell") << "NewRec"
                                      << "Nam(2)" << false;
    QTest::newRow("quiz, menu button") << "Battle"
                                       << "Com" << false;
    QTest::newRow("settings, OK") << "Setup"
                                  << "OKs" << false;
    // Small controls: the ring runs along their edge, around the box and its text.
    QTest::newRow("settings, check box") << "Setup"
                                         << "Check1" << true;
    QTest::newRow("settings, option button") << "Setup"
                                             << "Option1(1)" << true;
}

void TestFocusStyle::ringWithTheFocusAlone() {
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(bool, alongTheEdge);

    const testing::ScreenByName made(screen, folder_.path());
    QWidget* window = &made.window();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* target = window->findChild<QWidget*>(control);
    QVERIFY(target);
    // Somewhere else first, as a window opens with the focus on another control.
    QWidget* elsewhere = nullptr;
    for (QWidget* w = target->nextInFocusChain(); w != target && !elsewhere;
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            elsewhere = w;
    }
    QVERIFY(elsewhere);
    elsewhere->setFocus(Qt::TabFocusReason);
    QVERIFY(!target->hasFocus());

    // At twice the scale Qt may place a caption's glyphs half a pixel apart between a label's
    // first pictures and the later ones: the focus comes and goes once before the pictures.
    target->setFocus(Qt::TabFocusReason);
    elsewhere->setFocus(Qt::TabFocusReason);
    Picture(*target);
    const QImage before = Picture(*target);
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());
    const QImage focused = Picture(*target);
    elsewhere->setFocus(Qt::TabFocusReason);
    QVERIFY(!target->hasFocus());
    const QImage after = Picture(*target);

    const qreal scale = focused.devicePixelRatio();
    const int inset = alongTheEdge ? 0 : 3;
    const QRect logical = target->rect().adjusted(inset, inset, -inset, -inset);
    const QRect ring(QPoint(qRound(logical.left() * scale), qRound(logical.top() * scale)),
                     QSize(qRound(logical.width() * scale), qRound(logical.height() * scale)));
    const int width = qRound(2 * scale);
    QCOMPARE(BlackShare(focused, ring, width), 1.0);
    QVERIFY2(BlackShare(before, ring, width) < 0.5, qPrintable(QString::number(scale)));
    QCOMPARE(after, before);

    // Without the focus, a styled control looks as in plain Fusion.
    if (!qobject_cast<LabelButton*>(target)) {
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        target->setStyle(fusion.get());
        const QImage plain = Picture(*target);
        target->setStyle(nullptr);
        QCOMPARE(plain, before);
    }
}

void TestFocusStyle::bevelsOfOneColourShareAPalette_data() {
    QTest::addColumn<QColor>("secondColour");
    QTest::addColumn<bool>("secondEnabled");
    QTest::addColumn<bool>("shared");

    const QColor window(192, 192, 255);
    QTest::newRow("the window's colours") << window << true << true;
    QTest::newRow("colours of its own") << QColor(255, 255, 0) << true << false;
    QTest::newRow("the same colours, disabled") << window << false << false;
}

void TestFocusStyle::bevelsOfOneColourShareAPalette() {
    QFETCH(QColor, secondColour);
    QFETCH(bool, secondEnabled);
    QFETCH(bool, shared);

    FocusStyle style;
    auto* seen = new BevelPalettes;
    style.setBaseStyle(seen);
    QWidget window;
    SetBackColor(window, QColor(192, 192, 255));
    QPushButton first(QStringLiteral("1"), &window);
    QPushButton second(QStringLiteral("2"), &window);
    first.setObjectName(QStringLiteral("first"));
    second.setObjectName(QStringLiteral("second"));
    SetBackColor(second, secondColour);
    second.setEnabled(secondEnabled);
    for (QPushButton* button : {&first, &second}) {
        button->setStyle(&style);
        button->resize(120, 40);
        Picture(*button);
    }

    // Each button has a palette of its own, as every widget in a window with colours has.
    QVERIFY(first.palette().cacheKey() != second.palette().cacheKey());
    QVERIFY(seen->keys.contains(QStringLiteral("first")));
    QVERIFY(seen->keys.contains(QStringLiteral("second")));
    QCOMPARE(seen->keys.value(QStringLiteral("first")) ==
                 seen->keys.value(QStringLiteral("second")),
             shared);
}

// Qt's generic desktop theme on Linux, which a desktop without one of its own gets, asks for
// icons on the buttons of boxes (a check mark on OK); the game's style gives none, whatever its
// base would.
void TestFocusStyle::boxButtonsHaveNoIcons() {
    auto* style = new FocusStyle;
    style->setBaseStyle(new ButtonIcons);
    QApplication::setStyle(style);
    bool bare = false;
    {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Ok);
        bare = box.button(QMessageBox::Ok)->icon().isNull();
    }
    QApplication::setStyle(new FocusStyle);
    QVERIFY(bare);
}

QTEST_MAIN(TestFocusStyle)
#include "tst_focus_style.moc"
