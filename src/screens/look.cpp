#include "screens/look.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QPalette>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <QtEndian>

namespace sorobina {

namespace {

// Sees the keys that the focused widget left to its window.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto* button =
            qobject_cast<QAbstractButton*>(static_cast<QWidget*>(watched)->focusWidget());
        if (!button || !button->isEnabled())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

// Whether face draws text the same without shaping: it moves no glyph (no GPOS or kern table)
// and substitutes none by default but marks and modifier symbols composed with what they
// follow (ccmp), of which text has none, or the forms of vertical text.
bool ShapingChangesNothing(const QRawFont& face, const QString& text) {
    if (!face.fontTable("GPOS").isEmpty() || !face.fontTable("kern").isEmpty())
        return false;
    for (const QChar character : text) {
        if (character.isMark() || character.category() == QChar::Symbol_Modifier)
            return false;
    }
    const QByteArray gsub = face.fontTable("GSUB");
    if (gsub.isEmpty())
        return true;
    const auto word = [&gsub](qsizetype at) {
        return at >= 0 && at + 2 <= gsub.size() ? qFromBigEndian<quint16>(gsub.constData() + at)
                                                : -1;
    };
    const int features = word(6);
    const int count = word(features);
    if (features < 0 || count < 0 || features + 2 + 6 * count > gsub.size())
        return false;
    static const QList<QByteArray> harmless = {"ccmp", "vert", "vrt2", "vkna", "vrtr"};
    for (int i = 0; i < count; ++i) {
        if (!harmless.contains(gsub.mid(features + 2 + 6 * i, 4)))
            return false;
    }
    return true;
}

} // namespace

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

QFont ScreenFont(const char16_t* face, qreal points, bool bold, bool italic) {
    QFont font(QString::fromUtf16(face));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont FontForText(const QFont& font, const QString& text) {
    // The face Qt merges the others into: the first installed of the family and its
    // substitutes. Alone, Qt may match another to the script it draws first.
    const QStringList installed = QFontDatabase::families();
    QString face;
    for (const QString& family : QStringList{font.family()} + QFont::substitutes(font.family())) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            face = family;
            break;
        }
    }
    QFont alone = font;
    alone.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferNoShaping));
    if (face.isEmpty() || QFontInfo(alone).family().compare(face, Qt::CaseInsensitive) != 0)
        return font;
    const QFontMetrics metrics(alone);
    for (const char32_t character : text.toUcs4()) {
        if (!metrics.inFontUcs4(character))
            return font;
    }
    // Unshaped where shaping would change nothing, which spares the shaping its work.
    if (!ShapingChangesNothing(QRawFont::fromFont(alone), text))
        alone.setStyleStrategy(QFont::NoFontMerging);
    return alone;
}

void SetBackColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Button, color);
    palette.setColor(QPalette::Base, color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QColor BackColor(const QWidget& widget) {
    return widget.palette().color(QPalette::Window);
}

void SetForeColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

QPushButton* MakePushButton(QWidget* parent, const QString& name, const QString& caption,
                            QRect geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setGeometry(geometry);
    button->setFont(ScreenFont(PGothic, 18));
    return button;
}

void MakeFixedWindow(QWidget& window, int widthTwips, int heightTwips) {
    window.setWindowFlags((window.windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window.setFixedSize(Pixels(widthTwips), Pixels(heightTwips));
}

void CenterOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Made first, so that its frame is known where the system knows it before the window is
    // shown; the window manager of X11 adds its frame only later.
    static_cast<void>(window.winId());
    const QMargins margins = window.windowHandle()->frameMargins();
    QRect frame = window.geometry().marginsAdded(margins);
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void EnterPressesFocusedButton(QWidget& window) {
    window.installEventFilter(new EnterPresses(&window));
}

} // namespace sorobina
