// Renders every screen of the game, and every message box it shows, from the real widgets to
// PNG files: render_screens OUT_FOLDER [FOCUS_FOLDER]. The game is played through a
// ScriptedHost in a temporary folder; the message boxes it asked for are then shown through the
// QtHost, as in the game, and taken while they are up. With FOCUS_FOLDER, pictures of each kind
// of button with the focus, beside ones without it, go there. Exits with 1 when a picture comes
// out null or blank.

#include "host/fonts.h"
#include "host/qt_host.h"
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/history_file.h"
#include "model/record_table.h"
#include "model/records_file.h"
#include "model/settings_file.h"
#include "screens/battle/battle.h"
#include "screens/entrance/entrance.h"
#include "screens/entrance/one_copy.h"
#include "screens/entrance/show_help.h"
#include "screens/focus_style.h"
#include "screens/history/history.h"
#include "screens/newrec/newrec.h"
#include "screens/practice/practice.h"
#include "screens/records/records.h"
#include "screens/setup/setup.h"
#include "support/test_files.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeZone>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace sorobina;

namespace {

class Shots {
public:
    explicit Shots(QString folder) : folder_(std::move(folder)) {}

    void take(QWidget& widget, const QString& name) {
        widget.show();
        save(widget.grab().toImage(), name);
    }

    void save(const QImage& image, const QString& name) {
        const QString path = folder_ + QLatin1Char('/') + name + QStringLiteral(".png");
        if (Blank(image)) {
            std::fprintf(stderr, "render_screens: %s came out blank\n", qPrintable(name));
            failed_ = true;
        } else if (!image.save(path)) {
            std::fprintf(stderr, "render_screens: cannot write %s\n", qPrintable(path));
            failed_ = true;
        } else {
            std::printf("%s\n", qPrintable(path));
        }
    }

    bool failed() const { return failed_; }

private:
    static bool Blank(const QImage& image) {
        if (image.isNull())
            return true;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        const QRgb first = rgb.pixel(0, 0);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                if (line[x] != first)
                    return false;
            }
        }
        return true;
    }

    QString folder_;
    bool failed_ = false;
};

// Makes window the active one, as the window system would; false when it does not become so.
bool Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    QDeadlineTimer deadline(5000);
    while (!window.isActiveWindow() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return window.isActiveWindow();
}

// Gives target the focus, as Tab would, and takes the part of its window around the controls
// named, at the window's scale.
void TakeFocus(Shots& shots, QWidget& target, const QList<QWidget*>& around, const QString& name) {
    QWidget& window = *target.window();
    if (!Activate(window)) {
        std::fprintf(stderr, "render_screens: %s did not become active\n", qPrintable(name));
        std::_Exit(EXIT_FAILURE);
    }
    target.setFocus(Qt::TabFocusReason);
    QRect area;
    for (const QWidget* w : around)
        area |= QRect(w->mapTo(&window, QPoint()), w->size());
    shots.save(window.grab(area.adjusted(-8, -8, 8, 8)).toImage(), QStringLiteral("focus-") + name);
}

struct Message {
    QString name;
    ScriptedHost::ShownMessage shown;
};

// Names the messages shown since the last call, in order; an empty name leaves one out.
// False when the game showed another number of messages than expected.
bool Collect(ScriptedHost& host, std::size_t& seen, const QStringList& names,
             std::vector<Message>& messages) {
    const std::size_t count = host.messages.size() - seen;
    if (count != static_cast<std::size_t>(names.size())) {
        std::fprintf(stderr, "render_screens: %zu messages instead of %s\n", count,
                     qPrintable(names.join(QStringLiteral(", "))));
        seen = host.messages.size();
        return false;
    }
    for (const QString& name : names) {
        if (!name.isEmpty())
            messages.push_back({name, host.messages[seen]});
        ++seen;
    }
    return true;
}

// A level 1 record of an earlier player, so that the lists show a few names.
void AddRecord(GameState& state, GameMode mode, std::int32_t score, const char (&name)[5],
               std::uint8_t range) {
    RecordEntry entry;
    entry.Score = score;
    std::copy_n(name, 4, entry.Name.begin());
    entry.RangeIndex = range;
    InsertRecord(state.records, mode, 1, RankOf(state.records, score, mode, 1), entry);
}

// Types an answer on the quiz screen or the practice window as key codes: digits, "-", the
// space for "と", Enter.
template <typename Screen> void Type(Screen& screen, const QString& keys) {
    for (const QChar c : keys)
        screen.CommKeyPress(static_cast<std::int16_t>(c.unicode()));
}

QString RightAnswer(const BattleState& b) {
    return QStringLiteral("%1 %2\r").arg(b.First).arg(b.Second);
}

// Two months of daily 1-minute Normal runs on the range 1..9 by a player who gets faster,
// slowest at the large products; written to the history as the game writes it.
bool WriteHistory(Host& host) {
    std::uint32_t seed = 7;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    const QDateTime first(QDate(2026, 10, 20), QTime(19, 30), QTimeZone(9 * 3600));
    for (int day = 0; day < 60; ++day) {
        std::vector<HistoryRow> rows;
        HistoryRow row;
        row.started = HistoryTimeStamp(first.addDays(day).addSecs(std::int64_t(next(3600))));
        row.level = 1;
        row.range = 1;
        std::int32_t left = 600;
        while (left > 0) {
            const auto a = static_cast<std::int16_t>(1 + next(9));
            const auto b = static_cast<std::int16_t>(1 + next(9));
            row.question = static_cast<std::int32_t>(rows.size()) + 1;
            row.first = std::min(a, b);
            row.second = std::max(a, b);
            row.sum = static_cast<std::int16_t>(a + b);
            row.product = static_cast<std::int16_t>(a * b);
            const std::int32_t effort = 10 + a * b * (90 - day) / 60;
            row.tenths = std::min<std::int32_t>(left, effort + std::int32_t(next(20)));
            row.wrong = next(8) == 0 ? 1 : 0;
            left -= row.tenths;
            row.end = left > 0 ? QuestionEnd::Right : QuestionEnd::TimeOver;
            rows.push_back(row);
        }
        if (!AppendHistory(host, rows).ok())
            return false;
    }
    return true;
}

// Takes the message box that QtHost::message is about to show, then closes it.
void TakeMessageBox(QtHost& qtHost, Shots& shots, const Message& message) {
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            std::fprintf(stderr, "render_screens: message %s did not show\n",
                         qPrintable(message.name));
            std::_Exit(EXIT_FAILURE);
        }
        shots.save(box->grab().toImage(), QStringLiteral("message-") + message.name);
        box->done(QMessageBox::Ok);
    });
    qtHost.message(message.shown.text, message.shown.icon, message.shown.buttons);
}

// Each kind of button with the focus, beside its neighbours without it.
void TakeFocusPictures(Shots& shots, ScriptedHost& host, GameState& state, QtHost& qtHost,
                       const std::vector<Message>& messages) {
    {
        Entrance title(host, state);
        title.show();
        const QList<QWidget*> buttons(title.Coms.begin(), title.Coms.end());
        TakeFocus(shots, *title.Coms[3], buttons, QStringLiteral("title"));
        title.hide();
    }
    {
        Records viewer(state, nullptr, &host);
        viewer.Refres(1, 2);
        const QList<QWidget*> rows = {viewer.Kirik[0], viewer.Kirik[2], viewer.Levl[0],
                                      viewer.Levl[2]};
        TakeFocus(shots, *viewer.Kirik[1], rows, QStringLiteral("records-chosen"));
        TakeFocus(shots, *viewer.Levl[2], rows, QStringLiteral("records-plain"));
        TakeFocus(shots, *viewer.Closer, {viewer.Closer, viewer.Seiseki},
                  QStringLiteral("records-default"));
        TakeFocus(shots, *viewer.Seiseki, {viewer.Closer, viewer.Seiseki},
                  QStringLiteral("records-default-without"));
        viewer.hide();
    }
    {
        FixedName name;
        NewRec newRec(name, nullptr);
        newRec.Cur(1);
        TakeFocus(shots, *newRec.Inp[12], {newRec.Inp[0], newRec.Inp[24]},
                  QStringLiteral("newrec-key"));
        TakeFocus(shots, *newRec.Nam[2], {newRec.Nam[0], newRec.Exxt},
                  QStringLiteral("newrec-cell"));
        newRec.hide();
    }
    {
        QWidget title;
        Battle battle(host, state, title);
        battle.StartBattle(GameMode::Contest);
        battle.ComClick();
        TakeFocus(shots, *battle.Com, {battle.Label5, battle.Com}, QStringLiteral("battle-menu"));
        battle.hide();
    }
    {
        Setup setup(host, state.settings);
        TakeFocus(shots, *setup.Check1, {setup.Check1, setup.Text1},
                  QStringLiteral("setup-check-box"));
        TakeFocus(shots, *setup.Option1[0], {setup.Option1[0], setup.Option1[2]},
                  QStringLiteral("setup-option"));
        TakeFocus(shots, *setup.OKs, {setup.OKs, setup.Command1}, QStringLiteral("setup-ok"));
        setup.hide();
    }
    for (const Message& message : messages) {
        if (message.shown.buttons != MessageButtons::AbortRetryIgnore)
            continue;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                std::fprintf(stderr, "render_screens: the box did not show\n");
                std::_Exit(EXIT_FAILURE);
            }
            QList<QWidget*> answers;
            QWidget* abort = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                answers << button;
                if (button->text() == QStringLiteral("中止"))
                    abort = button;
            }
            TakeFocus(shots, *abort, answers, QStringLiteral("message-box"));
            box->done(QMessageBox::Ok);
        });
        qtHost.message(message.shown.text, message.shown.icon, message.shown.buttons);
        break;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: render_screens OUT_FOLDER [FOCUS_FOLDER]\n");
        return 2;
    }
    QApplication::setStyle(new FocusStyle);
    InstallFontSubstitutions();

    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "render_screens: cannot make %s\n", qPrintable(out));
        return 1;
    }
    const testing::WorkFolder work;
    if (!work.isValid()) {
        std::fprintf(stderr, "render_screens: no temporary folder\n");
        return 1;
    }

    Shots shots(out);
    ScriptedHost host;
    host.appFolder = work.path();
    GameState state;
    std::vector<Message> messages;
    std::size_t seen = 0;
    bool played = true;
    const auto collect = [&](const QStringList& names) {
        played = Collect(host, seen, names, messages) && played;
    };

    Entrance entrance(host, state);
    entrance.Load();
    shots.take(entrance, QStringLiteral("entrance"));

    // A Normal run: the count-down, a run with a few right answers and one half typed, and
    // the end, where the result makes a new record.
    Battle& battle = entrance.battle();
    entrance.ComsClick(0);
    shots.take(battle, QStringLiteral("battle-countdown"));
    for (int i = 0; i < 3; ++i)
        battle.Timer1Tick();
    for (int i = 0; i < 6; ++i)
        Type(battle, RightAnswer(state.battle));
    for (int i = 0; i < 240; ++i)
        battle.Timer1Tick();
    Type(battle, QString::number(state.battle.First) + QLatin1Char(' '));
    shots.take(battle, QStringLiteral("battle-run"));

    host.modalScreens.push_back([&](QWidget& screen) {
        auto& newRec = static_cast<NewRec&>(screen);
        for (const int key : {18, 44, 47, 44}) // "Soro"
            newRec.InpClick(key);
        shots.take(newRec, QStringLiteral("newrec"));
        newRec.ExxtClick();
    });
    while (state.battle.Phase != BattlePhase::Idle)
        battle.Timer1Tick();
    collect({QStringLiteral("new-record")});
    shots.take(battle, QStringLiteral("battle-end"));
    battle.ComClick();

    // A Contest run played to the end, for the time it was cleared in.
    entrance.ComsClick(2);
    for (int i = 0; i < 3; ++i)
        battle.Timer1Tick();
    while (state.battle.Phase == BattlePhase::Running) {
        for (int i = 0; i < 25; ++i)
            battle.Timer1Tick();
        Type(battle, RightAnswer(state.battle));
    }
    collect({QStringLiteral("clear"), QString()});
    battle.ComClick();

    AddRecord(state, GameMode::Normal, 11, "Mika", 4);
    AddRecord(state, GameMode::Normal, 5, "Ken!", 2);
    AddRecord(state, GameMode::Survival, 1630, "Tomo", 0);
    AddRecord(state, GameMode::Survival, 455, "Yu-1", 5);
    AddRecord(state, GameMode::Contest, 412, "Aki.", 3);
    AddRecord(state, GameMode::Contest, 1045, "Ryo?", 6);
    const std::array<const char*, 3> modes = {"normal", "survival", "contest"};
    for (std::uint8_t mode = 0; mode < modes.size(); ++mode) {
        Records viewer(state, &entrance, &host);
        viewer.Refres(mode, 1);
        shots.take(viewer, QStringLiteral("records-") + QLatin1String(modes[mode]));
    }

    if (!WriteHistory(host)) {
        std::fprintf(stderr, "render_screens: cannot write the history\n");
        return 1;
    }
    state.settings.RangeIndex = 1;
    // Looked at some days after the last run, when some of the pairs it made known are due.
    host.clock = QDateTime(QDate(2026, 12, 27), QTime(20, 0), QTimeZone(9 * 3600));
    {
        History history(host, state, GameMode::Normal, 1, &entrance);
        shots.take(history, QStringLiteral("history"));

        // A practice run on the same range: a question with its answer half typed, and the end
        // of the run, one answer wrong on the way.
        host.modalScreens.push_back([&](QWidget& screen) {
            auto& practice = static_cast<Practice&>(screen);
            const auto ticks = [&practice](int count) {
                for (int i = 0; i < count; ++i)
                    practice.Timer1Tick();
            };
            const auto answer = [&] {
                const PracticePair& pair = practice.run().current();
                Type(practice, QStringLiteral("%1 %2\r").arg(pair.first).arg(pair.second));
            };
            ticks(3);
            for (int q = 0; q < 6; ++q) {
                ticks(18 + 7 * q);
                answer();
            }
            ticks(43);
            Type(practice, QString::number(practice.run().current().first) + QLatin1Char(' '));
            shots.take(practice, QStringLiteral("practice-question"));
            Type(practice, QStringLiteral("0\r"));
            ticks(PracticeShowTenths + 12);
            answer();
            while (!practice.ended()) {
                ticks(21);
                answer();
            }
            shots.take(practice, QStringLiteral("practice-end"));
            practice.ComClick();
        });
        history.Renshu->click();
    }

    host.modalScreens.push_back([&](QWidget& screen) {
        auto& setup = static_cast<Setup&>(screen);
        shots.take(setup, QStringLiteral("setup"));
        QMimeData text;
        text.setText(QStringLiteral("Sorobina"));
        setup.Text1Drop(text);
        collect({QStringLiteral("drop")});
        setup.Check1->setChecked(false);
        setup.Check1Click();
        setup.Text1->setText(work.filePath(QStringLiteral("no-such-folder")));
        setup.OKsClick();
        collect({QStringLiteral("temp-folder")});
        setup.hide();
    });
    ShowSettingsDialog(host, state, &entrance);

    // The records file cut short, read at start-up; Ignore goes on with the built-in records.
    {
        QFile cut(QStringLiteral("Sorobina.dat"));
        if (!cut.open(QIODevice::WriteOnly) || cut.write(QByteArray(100, '\0')) != 100) {
            std::fprintf(stderr, "render_screens: cannot write Sorobina.dat\n");
            return 1;
        }
    }
    host.answers.push_back(MessageAnswer::Ignore);
    LoadRecords(host, state);
    collect({QStringLiteral("read-failure")});

    // Leaving with a temporary folder that has gone; Abort keeps the game going.
    state.settings.TempFolder = work.filePath(QStringLiteral("gone"));
    host.answers.push_back(MessageAnswer::Abort);
    SaveRecordsAndExit(host, state);
    collect({QStringLiteral("write-failure")});

    host.failNext(ScriptedHost::Op::StartProgram, QStringLiteral("xdg-open not found"));
    ShowHelp(host, {});
    collect({QStringLiteral("help")});

    // A start beside a copy that does not answer, and one whose lock cannot be used (Abort).
    host.folderClaims = {
        {FolderClaim::NotAnswered, QString()},
        {FolderClaim::Unusable,
         QStringLiteral("Not a regular file: ") + work.filePath(QStringLiteral("Sorobina.lock"))}};
    host.answers.push_back(MessageAnswer::Abort);
    ClaimTheFolder(host);
    ClaimTheFolder(host);
    collect({QStringLiteral("no-answer"), QStringLiteral("lock-failure")});

    // ">>" where every name for a folder of the player's own is taken.
    host.failNext(ScriptedHost::Op::DefaultTempFolder,
                  QStringLiteral("No folder of the player's own: /tmp/sorobina-1000, "
                                 "/tmp/sorobina-1000-1, ... /tmp/sorobina-1000-9"));
    DefaultTempFolder(host);
    collect({QStringLiteral("default-temp")});

    entrance.hide();
    battle.hide();
    QtHost qtHost;
    for (const Message& message : messages)
        TakeMessageBox(qtHost, shots, message);

    if (argc == 3) {
        const QString focusOut = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
        if (!QDir().mkpath(focusOut)) {
            std::fprintf(stderr, "render_screens: cannot make %s\n", qPrintable(focusOut));
            return 1;
        }
        Shots focus(focusOut);
        TakeFocusPictures(focus, host, state, qtHost, messages);
        if (focus.failed())
            return 1;
    }
    return shots.failed() || !played ? 1 : 0;
}
