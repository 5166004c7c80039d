#include "screens/entrance/entrance.h"

#include "host/host.h"
#include "model/game_state.h"
#include "model/records_file.h"
#include "model/settings_file.h"
#include "screens/entrance/show_help.h"
#include "screens/look.h"
#include "screens/records/records.h"
#include "screens/setup/setup.h"

#include <QCloseEvent>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace sorobina {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                  const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(FontForText(font, text));
    return label;
}

} // namespace

Entrance::Entrance(Host& host, GameState& state)
    : host_(host), state_(state), battle_(host, state, *this) {
    setObjectName(QStringLiteral("Entrance"));
    setWindowTitle(QStringLiteral("Sorobina For Windows"));
    // Named as PNG, so the reader does not load every image plugin to ask which one reads it.
    QImageReader icon(QStringLiteral(":/sorobina.png"), "png");
    icon.setAutoDetectImageFormat(false);
    setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
    MakeFixedWindow(*this, 6615, 5895);
    SetBackColor(*this, QColor(192, 192, 255));

    Label1 = MakeLabel(this, "Label1", QStringLiteral("Sorobina"), TwipsRect(120, 120, 6375, 975),
                       ScreenFont(PMincho, 48, true, true));
    SetBackColor(*Label1, QColor(255, 255, 0));

    Label2 = MakeLabel(this, "Label2", QStringLiteral("For Windows"),
                       TwipsRect(120, 1080, 6375, 495), ScreenFont(PGothic, 24));
    Label2->setAlignment(Qt::AlignCenter);
    SetBackColor(*Label2, QColor(255, 255, 0));
    SetForeColor(*Label2, QColor(0, 0, 255));

    const QFont small = ScreenFont(PGothic, 12);
    Label3 = MakeLabel(this, "Label3", QStringLiteral("時間内に答えられるだけ答えていきます。"),
                       TwipsRect(3360, 1800, 3135, 495), small);
    Label4 = MakeLabel(
        this, "Label4",
        QStringLiteral("１問何秒と時間が決められています。答えられなかった時点で終わりです。"),
        TwipsRect(3360, 2520, 3135, 735), small);
    Label5 = MakeLabel(this, "Label5", QStringLiteral("問題数に対してかかった時間を計測します。"),
                       TwipsRect(3360, 3480, 3135, 495), small);
    // From the top, as a Windows label draws its text: a face taller than the box, as Noto CJK is
    // where the IPA faces are missing, then runs past its bottom alone.
    for (QLabel* label : {Label3, Label4, Label5}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    struct Button {
        const char16_t* caption;
        int left, top;
    };
    const std::array<Button, 7> buttons = {{
        {u"ノーマル", 120, 1680},
        {u"サバイバル", 120, 2520},
        {u"コンテスト", 120, 3360},
        {u"記録", 120, 4200},
        {u"設定", 3360, 4200},
        {u"ヘルプ", 120, 5040},
        {u"終了", 3360, 5040},
    }};
    const QFont buttonFont = ScreenFont(PGothic, 24);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const QString caption = QString::fromUtf16(buttons[i].caption);
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QStringLiteral("Coms(%1)").arg(i));
        button->setGeometry(TwipsRect(buttons[i].left, buttons[i].top, 3135, 735));
        button->setFont(FontForText(buttonFont, caption));
        connect(button, &QPushButton::clicked, this,
                [this, i] { ComsClick(static_cast<std::int16_t>(i)); });
        Coms[i] = button;
    }
    EnterPressesFocusedButton(*this);

    HostCloseTimer = new QTimer(this);
    HostCloseTimer->setObjectName(QStringLiteral("HostCloseTimer"));
    HostCloseTimer->setSingleShot(true);
    HostCloseTimer->setInterval(0);
    connect(HostCloseTimer, &QTimer::timeout, this, &Entrance::FinishHostClose);

    // From the event loop, so that the box does not open inside the show that brought the
    // title screen back.
    HelpWarningTimer = new QTimer(this);
    HelpWarningTimer->setObjectName(QStringLiteral("HelpWarningTimer"));
    HelpWarningTimer->setSingleShot(true);
    HelpWarningTimer->setInterval(0);
    connect(HelpWarningTimer, &QTimer::timeout, this, &Entrance::ShowHelpWarning);
}

void Entrance::Load() {
    battle_.setWindowIcon(windowIcon());
    host_.seedRandom();
    state_.battle.Phase = BattlePhase::Idle;
    SetDefaultSettings(state_.settings, host_.applicationFolder());
    state_.viewer = RecordsChoice{0, 1};
    ReadSettings(host_, state_.settings);
    LoadRecords(host_, state_);
    // The records are in; a close by the host from here on saves them, the ones recovered too.
    loaded_ = true;
    RecoverUnsavedRecords(host_, state_);
    // Placed before it is mapped: a move after it would reach the window as a move and, under
    // the pointer, an enter, each of them waking the idle title screen once it is drawn.
    CenterOnScreen(*this);
    show();
}

void Entrance::ComsClick(std::int16_t index) {
    switch (index) {
    case 0:
    case 1:
    case 2:
        battle_.StartBattle(static_cast<GameMode>(index));
        break;
    case 3:
        ShowRecords();
        break;
    case 4: {
        const QScopedValueRollback settingsOpen(settingsOpen_, true);
        ShowSettingsDialog(host_, state_, this, HelpFailedLater());
        break;
    }
    case 5:
        ShowHelp(host_, HelpFailedLater());
        break;
    case 6:
        SaveRecordsAndExit(host_, state_, hostClosing_ ? ExitBy::Host : ExitBy::Player);
        break;
    default:
        break;
    }
    // A warning that came while a box or screen opened from here was up.
    ShowHelpWarning();
}

std::function<void()> Entrance::HelpFailedLater() {
    return [self = QPointer<Entrance>(this)] {
        if (!self)
            return;
        self->helpWarningPending_ = true;
        self->ShowHelpWarning();
    };
}

void Entrance::ShowHelpWarning() {
    // Over the settings dialog too, which has a help button of its own and stays open under it.
    const int modalsAllowed = settingsOpen_ ? 1 : 0;
    if (!helpWarningPending_ || !isVisible() || host_.openModals() != modalsAllowed || hostClosing_)
        return;
    helpWarningPending_ = false;
    WarnHelpUnavailable(host_);
}

void Entrance::ShowRecords() {
    Records viewer(state_, this, &host_);
    viewer.Refres(10, 10);
    host_.showModal(viewer, this);
}

void Entrance::HostClose() {
    if (hostClosing_)
        return;
    hostClosing_ = true;
    // The records file has not been read yet (its read-failure box is up): writing the table
    // now would put made-up records over it.
    if (!loaded_)
        host_.endProgram();
    host_.closeUnattended();
    FinishHostClose();
}

void Entrance::FinishHostClose() {
    // The boxes and screens that were open are closing; their callers go on first.
    if (host_.insideModal()) {
        HostCloseTimer->start();
        return;
    }
    if (battle_.isVisible())
        battle_.CloseRequest();
    ComsClick(6);
}

void Entrance::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (helpWarningPending_)
        HelpWarningTimer->start();
}

void Entrance::closeEvent(QCloseEvent* event) {
    // Leaving always goes through the save; an abandoned save keeps the window open.
    event->ignore();
    ComsClick(6);
}

} // namespace sorobina
