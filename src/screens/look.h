#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QPushButton;
class QString;
class QWidget;

// The common look of the screens: their sizes in twips, the Windows face names (mapped onto
// installed fonts at start-up) and the back colours that tests read back.
namespace sorobina {

inline constexpr int TwipsPerPixel = 15;

constexpr int Pixels(int twips) {
    return twips / TwipsPerPixel;
}
QRect TwipsRect(int left, int top, int width, int height);

inline constexpr const char16_t* PGothic = u"ＭＳ Ｐゴシック";
inline constexpr const char16_t* Gothic = u"ＭＳ ゴシック";
inline constexpr const char16_t* PMincho = u"ＭＳ Ｐ明朝";
inline constexpr const char16_t* Mincho = u"ＭＳ 明朝";
inline constexpr const char16_t* FixedSys = u"FixedSys";
inline constexpr const char16_t* SystemFace = u"System";

QFont ScreenFont(const char16_t* face, qreal points, bool bold = false, bool italic = false);
// font for a text that never changes: when the face font is drawn from is installed and holds
// every character of text, the same font drawn from that face alone, and unshaped where
// shaping would change nothing. The text looks the same, and Qt no longer looks up faces to
// fall back on, as it does for each script of the text the first time it draws it
// (milliseconds at start-up), nor shapes it: the shaping library is linked by libQt6Gui and
// mapped all the same, what is saved is its work.
QFont FontForText(const QFont& font, const QString& text);

void SetBackColor(QWidget& widget, const QColor& color);
QColor BackColor(const QWidget& widget);
void SetForeColor(QWidget& widget, const QColor& color);

// A button in the screens' 18-point face: its name, its caption, which is also its name to a
// screen reader, and its place.
QPushButton* MakePushButton(QWidget* parent, const QString& name, const QString& caption,
                            QRect geometry);

// A window of a fixed inner size in twips, with a close box but no minimise or maximise box.
void MakeFixedWindow(QWidget& window, int widthTwips, int heightTwips);
// Centres the window with its frame on the screen; called before the window is first shown.
void CenterOnScreen(QWidget& window);

// Return and Enter press the window's focused button, as they do on Windows, where the
// toolkit would otherwise press only a dialog's default button or none.
void EnterPressesFocusedButton(QWidget& window);

} // namespace sorobina
