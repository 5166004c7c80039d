// A save on its own, for the crash tests: they run it under strace, kill it or fail its system
// calls at chosen points, and then look at the files it leaves.
//
//   save_child records OLD|NEW FOLDER   writes the records table OLD or NEW through the backup in
//                                       FOLDER/tmp onto FOLDER/Sorobina.dat, as Exit does
//   save_child settings OLD|NEW FOLDER  writes the settings OLD or NEW into FOLDER/Sorobina.ini,
//                                       as OK in the settings dialog does
//   save_child history OLD|NEW FOLDER   appends a run to FOLDER/Sorobina-history.csv, as the end
//                                       of a battle does: OLD one of a question, NEW one of two
//   save_child records|settings BOTH FOLDER
//                                       saves OLD and NEW by turns until it is killed, and says
//                                       "saved" after each save
//
// Exit codes: 0 the save finished (records: the program ended after it); 2 the save reported a
// write failure (records: and was given up); 3 it reported one that came after the file was
// replaced or the rows were written (they could not be put on disk; records: and was given
// up); 1 wrong use or an unexpected path.

#include "host/disk.h"
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/history_file.h"
#include "model/records_file.h"
#include "model/settings_file.h"

#include <QString>
#include <cstdio>
#include <cstring>

using namespace sorobina;

namespace {

// Two tables that differ in every entry: OLD the built-in records, NEW every score raised and
// every name and range changed.
RecordTable Table(bool newer) {
    RecordTable table;
    FillBuiltInRecords(table);
    if (!newer)
        return table;
    int i = 0;
    for (int m = 0; m < RecordTable::Modes; ++m) {
        for (int r = 1; r <= RecordTable::Ranks; ++r) {
            for (int L = 1; L <= RecordTable::Levels; ++L, ++i) {
                RecordEntry& e = table.at(static_cast<GameMode>(m), L, r);
                e.Score += 1000003 * (i + 1);
                e.Name = {'N', 'E', 'W', static_cast<std::uint8_t>('0' + i % 10)};
                e.RangeIndex = static_cast<std::uint8_t>(i % 7);
            }
        }
    }
    return table;
}

Settings SettingsOf(bool newer, const QString& folder) {
    Settings s;
    SetDefaultSettings(s, folder);
    if (newer) {
        s.NormalLevel = 3;
        s.SurvivalLevel = 1;
        s.ContestLevel = 2;
        s.RangeIndex = 6;
        s.TempFolder = folder + QStringLiteral("/tmp");
    }
    return s;
}

// Keeps whether the last copy onto the records file failed only after replacing it.
class SaveHost : public ScriptedHost {
public:
    Status copyFile(const QString& from, const QString& to) override {
        const Status s = ScriptedHost::copyFile(from, to);
        unconfirmed = s.unconfirmed();
        return s;
    }

    bool unconfirmed = false;
};

int SaveRecords(bool newer, const QString& folder) {
    SaveHost host;
    host.appFolder = folder;
    GameState state;
    state.records = Table(newer);
    state.settings.TempFolder = folder + QStringLiteral("/tmp");
    try {
        SaveRecordsAndExit(host, state);
    } catch (const ProgramEnded&) {
        return host.messages.empty() ? 0 : 1;
    }
    // With no answer queued the scripted host answers Abort: the save was given up.
    if (host.messages.size() != 1)
        return 1;
    return host.unconfirmed ? 3 : 2;
}

int SaveSettings(bool newer, const QString& folder) {
    ScriptedHost host;
    host.appFolder = folder;
    WriteSettings(host, SettingsOf(newer, folder), !newer);
    return host.messages.empty() ? 0 : 1;
}

int AppendRun(bool newer, const QString& folder) {
    ScriptedHost host;
    host.appFolder = folder;
    std::vector<HistoryRow> rows;
    HistoryRow row;
    row.started = newer ? "2026-12-20T09:41:07+09:00" : "2026-12-19T20:00:00+09:00";
    row.level = 1;
    row.range = 1;
    for (int q = 1; q <= (newer ? 2 : 1); ++q) {
        row.question = q;
        row.first = static_cast<std::int16_t>(q);
        row.second = 4;
        row.sum = static_cast<std::int16_t>(q + 4);
        row.product = static_cast<std::int16_t>(q * 4);
        row.tenths = 23;
        row.end = QuestionEnd::Right;
        rows.push_back(row);
    }
    const Status s = AppendHistory(host, rows);
    if (s.ok())
        return 0;
    return s.unconfirmed() ? 3 : 2;
}

} // namespace

int main(int argc, char** argv) {
    const bool both = argc == 4 && std::strcmp(argv[2], "BOTH") == 0;
    if (argc != 4 ||
        (std::strcmp(argv[2], "OLD") != 0 && std::strcmp(argv[2], "NEW") != 0 && !both) ||
        (std::strcmp(argv[1], "records") != 0 && std::strcmp(argv[1], "settings") != 0 &&
         std::strcmp(argv[1], "history") != 0)) {
        std::fputs("usage: save_child records|settings|history OLD|NEW|BOTH FOLDER\n", stderr);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[3]);
    const auto save = std::strcmp(argv[1], "records") == 0    ? SaveRecords
                      : std::strcmp(argv[1], "settings") == 0 ? SaveSettings
                                                              : AppendRun;
    if (!disk::setCurrentDirectory(folder).ok())
        return 1;
    if (!both)
        return save(std::strcmp(argv[2], "NEW") == 0, folder);
    for (bool newer = false;; newer = !newer) {
        if (save(newer, folder) != 0)
            return 1;
        std::puts("saved");
        std::fflush(stdout);
    }
}
