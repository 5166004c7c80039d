/*
 * Lets the player edit the settings in a dialog: a level for each of three modes, the number range
 * and the temporary folder. ShowSettingsDialog loads the controls from the settings and runs the
 * dialog. Option clicks are kept in the dialog's own fields and the rest in the controls, and only
 * OKsClick, once the folder has passed its check, copies them to settings_ and writes them out.
 * Cancel can therefore leave without undoing anything. Files dropped on the folder box pass
 * through Admit, which settles the drop action, before Text1Drop takes the path.
 */
#include "screens/setup/setup.h"

#include "host/host.h"
#include "model/game_state.h"
#include "model/settings_file.h"
#include "screens/entrance/show_help.h"
#include "screens/look.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <utility>

namespace sorobina {

namespace {

// What the file browser drags: a list of files, the first of them local.
bool IsFileList(const QMimeData& data) {
    // Only the first entry is looked at, and it is also the only one Text1Drop uses.
    const QList<QUrl> urls = data.urls();
    return !urls.isEmpty() && urls.first().isLocalFile();
}

// Files are taken as copies only: a drag source told "moved" may delete what was dragged.
// Anything else comes in whatever the drag offers, so that its drop can say it is no file.
bool Admit(QDropEvent& event) {
    if (!IsFileList(*event.mimeData())) {
        event.acceptProposedAction();
        return true;
    }
    // A source that offers no copy, only a move or a link, is turned away.
    if (!(event.possibleActions() & Qt::CopyAction)) {
        event.ignore();
        return false;
    }
    // accept() keeps the copy action set here; acceptProposedAction() would put back the proposed
    // one, which may be a move.
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

// The folder text box: whatever is dropped on it goes to the dialog, files or not.
class DropTextBox : public QLineEdit {
public:
    // onDrop is called with the dropped data during the drop event, so it has to use the data
    // before it returns.
    DropTextBox(QWidget* parent, std::function<void(const QMimeData&)> onDrop)
        : QLineEdit(parent), onDrop_(std::move(onDrop)) {
        setAcceptDrops(true);
    }

protected:
    // Entering and moving give the same answer as the drop will, so the pointer shows beforehand
    // what will happen. The line edit's own handlers are not called, so it inserts no dropped text
    // itself.
    void dragEnterEvent(QDragEnterEvent* event) override { Admit(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { Admit(*event); }
    void dropEvent(QDropEvent* event) override {
        if (!Admit(*event))
            return;
        // What is no file is refused after its message, so its source deletes nothing.
        if (!IsFileList(*event->mimeData())) {
            event->setDropAction(Qt::IgnoreAction);
            event->ignore();
        }
        onDrop_(*event->mimeData());
    }

private:
    std::function<void(const QMimeData&)> onDrop_;
};

// Returns the widget with its own type, so that a control can be made, named and placed in one
// expression.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, const QString& accessibleName, QRect geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessibleName);
    widget->setGeometry(geometry);
    return widget;
}

// Only the left and top of geometry last; adjustSize replaces its width and height.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* label = Place(new QLabel(text, parent), name, text, geometry);
    // Sized to its text, whatever face stands in for the one the layout was drawn with.
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* button = Place(new QPushButton(caption, parent), name, caption, geometry);
    // No default button: Enter presses only the button that has the focus.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QFrame* MakeLine(QWidget* parent, const char* name, QFrame::Shape shape, QRect geometry) {
    auto* line = Place(new QFrame(parent), name, QStringLiteral("区切り線"), geometry);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    return line;
}

// One frame of a mode: its caption, a label and three option buttons in one group.
struct ModeFrame {
    const char* frameName;
    const char16_t* caption;
    const char* labelName;
    const char16_t* label;
    // In twips, like top. It is only a starting width, since MakeLabel fits the label to its text.
    int labelWidth;
    // The part before the index: Option1 gives the buttons Option1(0), Option1(1) and Option1(2).
    const char* optionName;
    std::array<const char16_t*, 3> options;
    int top;
};

} // namespace

Setup::Setup(Host& host, Settings& settings, QWidget* parent)
    : QDialog(parent), host_(host), settings_(settings) {
    setObjectName(QStringLiteral("Setup"));
    setWindowTitle(QStringLiteral("Sorobina 設定"));
    setAccessibleName(windowTitle());
    MakeFixedWindow(*this, 6975, 6015);
    // Set before the controls are made, because they inherit it and the labels are measured in it
    // as they are built.
    setFont(ScreenFont(SystemFace, 13.5));

    const std::array<ModeFrame, 3> frames = {{
        {"Frame1",
         u"ノーマル",
         "Label1",
         u"制限時間",
         960,
         "Option1",
         {u"１分", u"２分", u"３分"},
         240},
        {"Frame2",
         u"サバイバル",
         "Label2",
         u"１問あたりの制限時間",
         2400,
         "Option2",
         {u"10秒", u"20秒", u"30秒"},
         1560},
        {"Frame3",
         u"コンテスト",
         "Label3",
         u"回答数",
         720,
         "Option3",
         {u"20問", u"40問", u"60問"},
         2880},
    }};
    // Goes with frames and handlers by position: entry f of each belongs to the same mode, so the
    // three must keep the same order.
    const std::array<std::array<QRadioButton*, 3>*, 3> options = {&Option1, &Option2, &Option3};
    const std::array<void (Setup::*)(int), 3> handlers = {
        &Setup::Option1Click, &Setup::Option2Click, &Setup::Option3Click};
    std::array<QGroupBox*, 3> boxes{};
    std::array<QLabel*, 3> labels{};
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const ModeFrame& frame = frames[f];
        const QString caption = QString::fromUtf16(frame.caption);
        // The tops are 1320 twips apart and a box is 1215 high, leaving 105 / 15 = 7 pixels
        // between boxes.
        boxes[f] = Place(new QGroupBox(caption, this), frame.frameName, caption,
                         TwipsRect(120, frame.top, 3255, 1215));
        // A child of the box, so its place counts from the box's corner and not from the window's;
        // the same holds for the options.
        labels[f] = MakeLabel(boxes[f], frame.labelName, QString::fromUtf16(frame.label),
                              TwipsRect(120, 360, frame.labelWidth, 270));
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 3; ++i) {
            const QString text = QString::fromUtf16(frame.options[i]);
            auto* option = new QRadioButton(text, boxes[f]);
            option->setObjectName(
                QStringLiteral("%1(%2)").arg(QLatin1String(frame.optionName)).arg(i));
            option->setAccessibleName(caption + QLatin1Char(' ') + text);
            // Left edges at 120, 1200 and 2280 twips, which are pixels 8, 80 and 152.
            option->setGeometry(TwipsRect(120 + 1080 * i, 720, 855, 270));
            // The id is the option's index 0..2, which idToggled hands to the handler.
            group->addButton(option, i);
            (*options[f])[i] = option;
        }
        // Selecting from code counts as the player's click, as the opening relies on.
        connect(group, &QButtonGroup::idToggled, this,
                [this, handler = handlers[f]](int id, bool on) {
                    // A change of option signals twice, once for the button going off and once for
                    // the one coming on; only the second carries the new choice.
                    if (on)
                        (this->*handler)(id);
                });
    }
    Frame1 = boxes[0];
    Frame2 = boxes[1];
    Frame3 = boxes[2];
    Label1 = labels[0];
    Label2 = labels[1];
    Label3 = labels[2];

    Label4 = MakeLabel(this, "Label4", QStringLiteral("数値の出現範囲"),
                       TwipsRect(240, 4320, 1680, 270));
    Combo1 = Place(new QComboBox(this), "Combo1", Label4->text(), TwipsRect(240, 4680, 3015, 390));
    Combo1->setEditable(false);
    Combo1->setFont(ScreenFont(FixedSys, 13.5));
    // Added in the order of NumberRanges, so the position in the list is the RangeIndex that is
    // stored.
    for (const NumberRange& range : NumberRanges)
        Combo1->addItem(QString::fromLatin1(range.Label));
    // Adding the first item to an empty combo box selects it; this takes the selection back, so
    // that no range counts as chosen yet. The signals are connected afterwards and do not see it.
    Combo1->setCurrentIndex(-1);
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] {
        Combo1->setAccessibleDescription(Speaker::Spoken(Combo1->currentText().trimmed()));
    });
    // currentIndexChanged also fires for a change made from code, activated only for the player's
    // own choice. So the description follows both, but only the player's choice is spoken.
    connect(Combo1, &QComboBox::activated, this,
            [this] { speaker_.say(Combo1->accessibleDescription()); });

    Label5 = MakeLabel(this, "Label5", QStringLiteral("テンポラリフォルダ"),
                       TwipsRect(3600, 240, 2160, 270));
    Check1 = Place(new QCheckBox(QStringLiteral("Sorobina.exeと同じ場所"), this), "Check1",
                   QStringLiteral("テンポラリフォルダ: Sorobina.exeと同じ場所"),
                   TwipsRect(3600, 480, 3255, 375));
    // Check1Click uses Text1 and DefaultTemp, which are made below; nothing may toggle the box
    // before they exist.
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1Click(); });

    Text1 = Place(new DropTextBox(this, [this](const QMimeData& data) { Text1Drop(data); }),
                  "Text1", Label5->text(), TwipsRect(3600, 960, 2175, 405));
    Text1->setText(QStringLiteral("c:\\windows\\temp"));
    DefaultTemp =
        MakeButton(this, "DefaultTemp", QStringLiteral("既定値"), TwipsRect(5880, 960, 975, 375));
    DefaultTemp->setAccessibleDescription(QStringLiteral("テンポラリフォルダを既定値にする"));
    connect(DefaultTemp, &QPushButton::clicked, this, [this] { DefaultTempClick(); });

    const QString hint = QStringLiteral(
        "別のフォルダをテンポラリフォルダとして設定する場合は，エクスプローラからフォルダをドラッグ"
        "し，上のテキストボックスにドロップして下さい。");
    Label6 = Place(new QLabel(hint, this), "Label6", hint, TwipsRect(3600, 1560, 3255, 1695));
    Label6->setWordWrap(true);
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A face wider than the one the layout was drawn with needs another line, not a cut one.
    Label6->resize(Label6->width(),
                   std::max(Label6->height(), Label6->heightForWidth(Label6->width())));
    // Someone who cannot see the label hears how to drop a folder when reaching the text box.
    Text1->setAccessibleDescription(hint);

    // The + 1 takes in the last pixel: from 120 / 15 = 8 to 5160 / 15 = 344 is 337 pixels, so the
    // line ends on the row where Line1 runs.
    Line2 = MakeLine(this, "Line2", QFrame::VLine,
                     QRect(Pixels(3480), Pixels(120), 1, Pixels(5160) - Pixels(120) + 1));
    Line1 = MakeLine(this, "Line1", QFrame::HLine,
                     QRect(Pixels(120), Pixels(5160), Pixels(6840) - Pixels(120) + 1, 1));

    OKs = MakeButton(this, "OKs", QStringLiteral("OK"), TwipsRect(1560, 5520, 1215, 375));
    Command1 =
        MakeButton(this, "Command1", QStringLiteral("ｷｬﾝｾﾙ"), TwipsRect(2880, 5520, 1215, 375));
    HelpMe = MakeButton(this, "HelpMe", QStringLiteral("ﾍﾙﾌﾟ"), TwipsRect(4200, 5520, 1215, 375));
    connect(OKs, &QPushButton::clicked, this, [this] { OKsClick(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1Click(); });
    connect(HelpMe, &QPushButton::clicked, this, [this] { HelpMeClick(); });
}

// Kept as an index 0..2 until OK, which stores it as a level 1..3.
void Setup::Option1Click(int index) {
    NormalOption = static_cast<std::int16_t>(index);
}

void Setup::Option2Click(int index) {
    SurvivalOption = static_cast<std::int16_t>(index);
}

void Setup::Option3Click(int index) {
    ContestOption = static_cast<std::int16_t>(index);
}

// Only enables or disables: the folder typed before stays in Text1 and is there again when the box
// is unticked.
void Setup::Check1Click() {
    const bool own = !Check1->isChecked();
    Text1->setEnabled(own);
    DefaultTemp->setEnabled(own);
}

void Setup::DefaultTempClick() {
    Text1->setText(DefaultTempFolder(host_));
}

void Setup::Text1Drop(const QMimeData& data) {
    if (IsFileList(data)) {
        // Qt gives the path with forward slashes; on Windows this turns C:/Temp into C:\Temp.
        // Whether it can serve as the folder is left to OKsClick.
        Text1->setText(QDir::toNativeSeparators(data.urls().first().toLocalFile()));
        return;
    }
    host_.message(QStringLiteral("ファイル以外はドロップできません！"), MessageIcon::Error,
                  MessageButtons::Ok);
}

void Setup::OKsClick() {
    const bool useProgramFolder = Check1->isChecked();
    const QString folder = useProgramFolder ? host_.applicationFolder() : Text1->text();
    // Checked before any setting is touched, so a refusal leaves the settings as they were and the
    // dialog open for another try.
    if (!CanUseTempFolder(host_, folder)) {
        host_.message(QStringLiteral("テンポラリフォルダの指定が不正です。"), MessageIcon::Error,
                      MessageButtons::Ok);
        return;
    }
    // From index to level: the first option, １分, has index 0 and is stored as level 1.
    settings_.NormalLevel = static_cast<std::int16_t>(NormalOption + 1);
    settings_.SurvivalLevel = static_cast<std::int16_t>(SurvivalOption + 1);
    settings_.ContestLevel = static_cast<std::int16_t>(ContestOption + 1);
    // With nothing selected the index is -1, which would turn into 255 in the cast; the stored
    // range is kept instead.
    if (Combo1->currentIndex() >= 0)
        settings_.RangeIndex = static_cast<std::uint8_t>(Combo1->currentIndex());
    settings_.TempFolder = AbsoluteFolder(host_, folder);
    // Comes last, when settings_ holds the new values. The tick is passed on separately, since the
    // folder alone does not say how it was chosen.
    WriteSettings(host_, settings_, useProgramFolder);
    accept();
}

void Setup::Command1Click() {
    reject();
}

void Setup::HelpMeClick() {
    // The fallback captures the host and not the dialog, so it does not depend on the dialog still
    // being there if it is called late.
    if (whenHelpFailsLater)
        ShowHelp(host_, whenHelpFailsLater);
    else
        ShowHelp(host_, [&host = host_] { WarnHelpUnavailable(host); });
}

void Setup::keyPressEvent(QKeyEvent* event) {
    // Esc belongs to the help button here; only Cancel and the close box leave.
    if (event->matches(QKeySequence::Cancel)) {
        // Returning here keeps Esc from QDialog, which would close the dialog as rejected.
        HelpMeClick();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // With the focus on anything but a push button, Enter does nothing; the return below also
        // keeps it from QDialog's default-button handling.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {

// Selects the option of level 1..3. A level outside them, which the settings never hold,
// selects none, and OK then stores level 1.
void SelectLevel(const std::array<QRadioButton*, 3>& options, std::int16_t level) {
    // Level 1 is options[0]. Checking the button reaches its click handler through idToggled, so
    // the dialog's field follows the button.
    if (level >= 1 && level <= static_cast<int>(options.size()))
        options[static_cast<std::size_t>(level - 1)]->setChecked(true);
}

} // namespace

void ShowSettingsDialog(Host& host, GameState& state, QWidget* owner,
                        std::function<void()> whenHelpFailsLater) {
    // The same object the dialog writes to on OK; here it is only read, before the dialog is
    // shown.
    const Settings& settings = state.settings;
    Setup dialog(host, state.settings, owner);
    // Handed over before the dialog is shown, since HelpMeClick looks at it on each press.
    dialog.whenHelpFailsLater = std::move(whenHelpFailsLater);
    SelectLevel(dialog.Option1, settings.NormalLevel);
    SelectLevel(dialog.Option2, settings.SurvivalLevel);
    SelectLevel(dialog.Option3, settings.ContestLevel);
    // An index past the end of the list selects nothing, and OK then keeps the stored one.
    dialog.Combo1->setCurrentIndex(settings.RangeIndex);
    // The program's folder is shown by the tick alone. Ticking the box also runs Check1Click,
    // which disables the text box, so the folder is not shown there as if it had been typed.
    if (settings.TempFolder == host.applicationFolder()) {
        dialog.Text1->clear();
        dialog.Check1->setChecked(true);
    } else {
        dialog.Text1->setText(settings.TempFolder);
    }
    CenterOnScreen(dialog);
    host.showModal(dialog, owner);
}

} // namespace sorobina
