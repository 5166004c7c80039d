#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <utility>

namespace sorobina::testing {

// The lines the screens give a screen reader to speak, as it is told of them: the name of each
// notification shown anew (Speaker). RecordSpoken is an accessibility update handler, or a
// part of one.
inline QStringList& SpokenLines() {
    static QStringList lines;
    return lines;
}

inline void RecordSpoken(QAccessibleEvent* event) {
    if (event->type() != QAccessible::ObjectShow)
        return;
    QAccessibleInterface* shown = event->accessibleInterface();
    if (shown && shown->role() == QAccessible::Notification)
        SpokenLines() << shown->text(QAccessible::Name);
}

// Records the lines from now on through handler, RecordSpoken or one that calls it; with the bus
// of with_atspi.sh, once the bridge has found it. False when it did not.
inline bool RecordSpokenFromNowOn(QAccessible::UpdateHandler handler = RecordSpoken) {
    QAccessible::installUpdateHandler(handler);
    return !qEnvironmentVariableIsSet("SOROBINA_ATSPI") ||
           QTest::qWaitFor([] { return QAccessible::isActive(); }, 60000);
}

// The lines given since the last call, once the events in hand have run: a speaker speaks
// what an event said when the event is done.
inline QStringList TakeSpoken() {
    QCoreApplication::processEvents();
    return std::exchange(SpokenLines(), {});
}

// Types keys into a test's rig (a type(keys) of its own) one at a time and takes what each has
// spoken, "" where it spoke nothing.
template <typename Rig> QStringList TypeAndHear(Rig& rig, const QString& keys) {
    QStringList heard;
    for (QChar c : keys) {
        rig.type(QString(c));
        heard << TakeSpoken().join(QLatin1Char('|'));
    }
    return heard;
}

} // namespace sorobina::testing

// Skips a test that needs the events a screen reader is told of: Qt makes them only while a
// screen reader's bus is there, as with_atspi.sh provides.
#define SKIP_WITHOUT_READER()                                                                      \
    do {                                                                                           \
        if (!QAccessible::isActive())                                                              \
            QSKIP("no screen reader's bus here: run through with_atspi.sh");                       \
    } while (false)
