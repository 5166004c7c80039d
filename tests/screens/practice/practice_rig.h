#pragma once

#include "host/scripted_host.h"
#include "model/history_file.h"
#include "model/history_summary.h"
#include "screens/battle/battle_rig.h"
#include "screens/battle/question.h"
#include "screens/practice/practice.h"
#include "support/test_files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>

namespace sorobina {

// A practice window on a range with no history, as the history screen opens it.
struct PracticeRig {
    QTemporaryDir folder;
    ScriptedHost host;
    QStringList failures;
    PairTable table;
    std::unique_ptr<Practice> practice;

    explicit PracticeRig(std::uint8_t range = 1) {
        host.appFolder = folder.path();
        practice = std::make_unique<Practice>(host, table, range, failures, nullptr);
    }

    void ticks(int count) {
        for (int i = 0; i < count; ++i)
            practice->Timer1Tick();
    }
    // The same with the timer stopped after each, for a test that runs the event loop: only the
    // test's ticks count.
    void ticksAlone(int count) {
        for (int i = 0; i < count; ++i) {
            practice->Timer1Tick();
            practice->Timer1->stop();
        }
    }
    void type(const QString& keys) {
        for (QChar c : keys)
            practice->CommKeyPress(CodeOf(c));
    }
    // Counts down to the first question.
    void begin() { ticks(3); }
    QString rightAnswer() const {
        const PracticePair& pair = practice->run().current();
        return QStringLiteral("%1 %2\r").arg(pair.first).arg(pair.second);
    }
    QString question() const {
        const PracticePair& pair = practice->run().current();
        return QuestionText(pair.first, pair.second);
    }
    QByteArray history() const { return testing::Contents(host.appFolder + '/' + HistoryFileName); }
};

} // namespace sorobina
