/*
 * Runs the dialog in which a new record's four-character name is entered by pressing on-screen
 * keys. The constructor builds the cells, the end button and the keys; InpClick() writes a key's
 * character into the cell at cursor_ and moves on, while NamClick() only moves the cursor. Both go
 * through Cur(), which keeps the cell colours and descriptions in step with cursor_. ExxtClick()
 * joins the cells into the name and accepts.
 */
#include "screens/newrec/newrec.h"

#include "model/game_state.h"
#include "screens/label_button.h"
#include "screens/look.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <iterator>

namespace sorobina {

namespace {

const QColor CursorColor(255, 255, 0);

// The captions of Inp(0)..Inp(69), by index.
constexpr char16_t KeyCaptions[] =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZ-=!?abcdefghijklmnopqrstuvwxyz.,/ 0123456789";
// The 1 is the terminating zero; a caption too many or too few stops the build instead of shifting
// the keys.
static_assert(std::size(KeyCaptions) == 70 + 1);

// The keyboard shows the digits in its first row, above the letters that start at index 0.
struct Place {
    int row;    // 1..7
    int column; // 1..10
};

// Indices 60 to 69, the digits, go to row 1; the rest fill rows 2 to 7 by tens: index 23 (X) gives
// row 4, column 4.
Place KeyPlace(int index) {
    if (index >= 60)
        return {1, index - 60 + 1};
    return {index / 10 + 2, index % 10 + 1};
}

template <typename Label = QLabel>
Label* MakeLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                 const QFont& font) {
    auto* label = new Label(parent);
    label->setText(text);
    label->setObjectName(name);
    label->setAccessibleName(text);
    label->setGeometry(geometry);
    label->setFont(font);
    return label;
}

} // namespace

NewRec::NewRec(FixedName& newName, QWidget* parent)
    : QDialog(parent), newName_(newName), speaker_(*this) {
    setObjectName(QStringLiteral("NewRec"));
    setWindowTitle(QStringLiteral("Sorobina - 新記録"));
    setAccessibleName(QStringLiteral("新記録"));
    MakeFixedWindow(*this, 5055, 5655);
    EnterPressesFocusedButton(*this);

    const QFont title = ScreenFont(PGothic, 21.75);
    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("新記録達成！"),
                       TwipsRect(120, 120, 4815, 495), title);
    Label2 = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("名前入力："),
                       TwipsRect(120, 600, 4815, 495), title);

    const QFont cellFont = ScreenFont(Mincho, 27.75, true);
    for (int k = 0; k < 4; ++k) {
        // A step of 720 twips is 48 pixels and a cell is 49 wide, so neighbouring cells share one
        // border line.
        auto* cell = MakeLabel<LabelButton>(this, QStringLiteral("Nam(%1)").arg(k), QString(),
                                            TwipsRect(240 + 720 * k, 1200, 735, 735), cellFont);
        cell->setFrameStyle(QFrame::Box | QFrame::Plain);
        cell->setLineWidth(1);
        cell->setAlignment(Qt::AlignCenter);
        SetBackColor(*cell, ButtonFace());
        // Tab reaches the cells after the end button, as a click moves the cursor there.
        cell->setFocusPolicy(Qt::TabFocus);
        connect(cell, &LabelButton::activated, this, [this, k] { NamClick(k); });
        Nam[k] = cell;
        ShowInCell(k, QStringLiteral("A"));
    }

    Exxt = new QPushButton(QStringLiteral("終了"), this);
    Exxt->setObjectName(QStringLiteral("Exxt"));
    Exxt->setAccessibleName(QStringLiteral("終了"));
    Exxt->setGeometry(TwipsRect(3240, 1320, 1575, 495));
    Exxt->setFont(ScreenFont(PGothic, 18));
    Exxt->setAutoDefault(false);
    connect(Exxt, &QPushButton::clicked, this, &NewRec::ExxtClick);

    const QFont keyFont = ScreenFont(Mincho, 18, true);
    for (int i = 0; i < static_cast<int>(Inp.size()); ++i) {
        const QString caption{QChar(KeyCaptions[i])};
        auto* key = new QPushButton(caption, this);
        key->setObjectName(QStringLiteral("Inp(%1)").arg(i));
        // A blank caption would tell a screen reader nothing.
        key->setAccessibleName(caption == QLatin1String(" ") ? QStringLiteral("スペース")
                                                             : caption);
        const Place place = KeyPlace(i);
        key->setGeometry(
            TwipsRect(120 + 480 * (place.column - 1), 2160 + 480 * (place.row - 1), 495, 495));
        key->setFont(keyFont);
        // No key is ever the default button; Return, Enter and Space press the focused one.
        key->setAutoDefault(false);
        connect(key, &QPushButton::clicked, this, [this, i] { InpClick(i); });
        Inp[i] = key;
    }
    // The end button keeps the focus when the screen opens; the cells follow it, then the keys
    // in the row order in which they stand on the screen.
    QWidget* previous = Exxt;
    for (QLabel* cell : Nam) {
        setTabOrder(previous, cell);
        previous = cell;
    }
    // Goes row by row, since the digits have the last indices but stand first on the screen.
    for (int row = 1; row <= 7; ++row) {
        for (int i = 0; i < static_cast<int>(Inp.size()); ++i) {
            if (KeyPlace(i).row != row)
                continue;
            setTabOrder(previous, Inp[i]);
            previous = Inp[i];
        }
    }

    Cur(0);
}

// Moves the cursor, held within cells 0 to 3. The old cell is reset before the new one is marked:
// when both are the same, as after typing in the last cell (Cur(4) becomes 3), the mark must
// survive.
void NewRec::Cur(std::int16_t Cpp) {
    Cpp = std::clamp<std::int16_t>(Cpp, 0, 3);
    SetBackColor(*Nam[cursor_], ButtonFace());
    Nam[cursor_]->setAccessibleDescription(QString());
    SetBackColor(*Nam[Cpp], CursorColor);
    Nam[Cpp]->setAccessibleDescription(QStringLiteral("カーソル"));
    cursor_ = Cpp;
}

void NewRec::InpClick(int index) {
    if (index < 0 || index >= static_cast<int>(Inp.size()))
        return;
    // Kept before Cur() moves on, so the speech names the cell that was written. In the last cell
    // the cursor stays, and the next key overwrites it.
    const int cell = cursor_;
    ShowInCell(cell, Inp[index]->text());
    Cur(static_cast<std::int16_t>(cursor_ + 1));
    speaker_.say(QStringLiteral("%1文字目 %2").arg(cell + 1).arg(Inp[index]->accessibleName()));
    speaker_.say(NameAndCursor());
}

void NewRec::NamClick(int index) {
    Cur(static_cast<std::int16_t>(index));
    speaker_.say(NameAndCursor());
}

// The name is written before accept() ends the dialog, so it is there when the caller resumes.
void NewRec::ExxtClick() {
    newName_.assign(Cells());
    accept();
}

// Asked of the application at each call, so a cell the cursor leaves gets the button colour in
// force then.
QColor NewRec::ButtonFace() {
    return QApplication::palette().color(QPalette::Button);
}

void NewRec::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    speaker_.sayWhenActive(NameAndCursor());
}

void NewRec::keyPressEvent(QKeyEvent* event) {
    // Escape would reject the dialog: the keyboard neither types a name nor ends the entry.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Each cell holds one character, a typed space included, so the name is four characters long.
QString NewRec::Cells() const {
    QString name;
    for (const QLabel* cell : Nam)
        name += cell->text();
    return name;
}

// At the start this reads 名前 AAAA カーソル 1文字目. The chained arg() calls rely on no key typing a
// percent sign, which the second call could take for a place to fill.
QString NewRec::NameAndCursor() const {
    return QStringLiteral("名前 %1 カーソル %2文字目").arg(Cells()).arg(cursor_ + 1);
}

void NewRec::ShowInCell(int cell, const QString& text) {
    Nam[cell]->setText(text);
    Nam[cell]->setAccessibleName(QStringLiteral("名前の%1文字目 %2").arg(cell + 1).arg(text));
}

} // namespace sorobina
