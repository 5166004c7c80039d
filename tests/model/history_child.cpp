// Appends runs to the history file, for the test that kills it on the way:
//   history_child FOLDER   for each line it reads, appends a 1-minute Normal run of 500
//                          questions to FOLDER/Sorobina-history.csv, each run's start a second
//                          after the last one's, and prints "appended N" after the N-th; ends
//                          when its input does.
#include "host/scripted_host.h"
#include "model/history_file.h"

#include <QDateTime>
#include <QTimeZone>
#include <cstdio>

using namespace sorobina;

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: history_child FOLDER\n");
        return 1;
    }
    ScriptedHost host;
    host.appFolder = QString::fromLocal8Bit(argv[1]);
    const QDateTime first(QDate(2026, 12, 20), QTime(9, 0), QTimeZone(9 * 3600));
    char go[16];
    for (int run = 1; std::fgets(go, sizeof go, stdin); ++run) {
        std::vector<HistoryRow> rows;
        HistoryRow row;
        row.started = HistoryTimeStamp(first.addSecs(run));
        row.level = 1;
        row.range = 1;
        for (int q = 1; q <= 500; ++q) {
            row.question = q;
            row.first = static_cast<std::int16_t>(1 + q % 9);
            row.second = 9;
            row.sum = static_cast<std::int16_t>(row.first + 9);
            row.product = static_cast<std::int16_t>(row.first * 9);
            row.tenths = 1;
            row.end = q == 500 ? QuestionEnd::TimeOver : QuestionEnd::Right;
            rows.push_back(row);
        }
        if (!AppendHistory(host, rows).ok())
            return 2;
        std::printf("appended %d\n", run);
        std::fflush(stdout);
    }
    return 0;
}
