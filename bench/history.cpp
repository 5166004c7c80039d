// The history file at scale. One mode a process, so that each peak of resident memory is the
// mode's own:
//   write ROWS FILE  writes ROWS rows of play, a run every four or five hours in every mode,
//                    level and range, as the game writes them
//   bytes FILE       reads the file in pieces and does nothing with them: the disk and cache
//                    alone, the counterpart of the two below
//   read FILE        reads the file into the summary the history screen draws from
//   screen FILE      opens the history screen on it, to its first paint
// Each reading mode runs five times and prints the median, the fastest and the slowest time
// in ms and the peak resident memory in kB, before reading and after.
#include "screens/history/history.h"

#include "host/fonts.h"
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/history_file.h"
#include "model/history_summary.h"
#include "probe.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStyleFactory>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace sorobina::bench {
namespace {

int Write(qint64 rows, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    file.write(HistoryHeader);
    std::uint32_t seed = 1;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    QDateTime start(QDate(2016, 1, 1), QTime(20, 0), QTimeZone(9 * 3600));
    QByteArray lines;
    for (qint64 written = 0; written < rows;) {
        HistoryRow row;
        row.started = HistoryTimeStamp(start);
        start = start.addSecs(4 * 3600 + std::int64_t(next(3600)));
        row.mode = static_cast<GameMode>(next(3));
        row.level = static_cast<std::uint8_t>(1 + next(3));
        row.range = static_cast<std::uint8_t>(next(7));
        const NumberRange& range = NumberRanges[row.range];
        // A Contest run is cleared; the others end as their time runs out.
        const bool contest = row.mode == GameMode::Contest;
        const int questions = contest ? row.level * 20 : 40 + int(next(20));
        for (int q = 1; q <= questions && written < rows; ++q, ++written) {
            const auto a =
                static_cast<std::int16_t>(range.Low + int(next(range.High - range.Low + 1)));
            const auto b =
                static_cast<std::int16_t>(range.Low + int(next(range.High - range.Low + 1)));
            row.question = q;
            row.first = std::min(a, b);
            row.second = std::max(a, b);
            row.sum = static_cast<std::int16_t>(a + b);
            row.product = static_cast<std::int16_t>(a * b);
            row.tenths = 10 + std::int32_t(next(60));
            row.wrong = next(6) == 0 ? 1 : 0;
            row.end = q == questions && !contest ? QuestionEnd::TimeOver : QuestionEnd::Right;
            lines += HistoryLine(row);
        }
        if (lines.size() > (1 << 20)) {
            file.write(lines);
            lines.clear();
        }
    }
    file.write(lines);
    return file.flush() ? 0 : 1;
}

template <typename Run> void Measure(const char* name, Run run) {
    Print("rss_before_kb", double(ProcessUsage().maxRssKb));
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const double begin = NowMs();
        run();
        times.push_back(NowMs() - begin);
    }
    std::sort(times.begin(), times.end());
    const std::string prefix(name);
    Print((prefix + "_median_ms").c_str(), times[times.size() / 2]);
    Print((prefix + "_min_ms").c_str(), times.front());
    Print((prefix + "_max_ms").c_str(), times.back());
    Print("rss_peak_kb", double(ProcessUsage().maxRssKb));
}

} // namespace
} // namespace sorobina::bench

int main(int argc, char* argv[]) {
    using namespace sorobina;
    using namespace sorobina::bench;
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("write"))
        return Write(args[2].toLongLong(), args[3]);
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: sorobina_bench_history write ROWS FILE | bytes FILE | read "
                             "FILE | screen FILE\n");
        return 2;
    }
    ScriptedHost host;
    const QFileInfo file(args[2]);
    host.appFolder = file.absolutePath();
    if (file.fileName() != QLatin1String(HistoryFileName)) {
        std::fprintf(stderr, "the file must be named %s\n", HistoryFileName);
        return 2;
    }
    const QString mode = args[1];
    if (mode == QLatin1String("bytes")) {
        qint64 total = 0;
        Measure("bytes", [&] {
            host.readFileInPieces(file.absoluteFilePath(),
                                  [&total](QByteArrayView piece) { total += piece.size(); });
        });
        return total > 0 ? 0 : 1;
    }
    if (mode == QLatin1String("read")) {
        std::size_t runs = 0;
        Measure("read", [&] {
            HistorySummary summary;
            ReadHistory(host, summary);
            runs = summary.runsOf(GameMode::Normal, 1, 1).size();
        });
        Print("normal_1_runs", double(runs));
        return runs > 0 ? 0 : 1;
    }
    if (mode == QLatin1String("screen")) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        InstallFontSubstitutions();
        GameState state;
        SetDefaultSettings(state.settings, host.appFolder);
        Measure("screen", [&] {
            History history(host, state, GameMode::Normal, 1, nullptr);
            history.show();
            history.grab();
        });
        return 0;
    }
    return 2;
}
