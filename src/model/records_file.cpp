#include "model/records_file.h"

#include "host/host.h"
#include "model/paths.h"
#include "model/settings_file.h"

#include <QStringList>
#include <cmath>

namespace sorobina {

namespace {

constexpr int FileSize = 1620;
const QString RecordsName = QStringLiteral("Sorobina.dat");
const QString BackupName = QStringLiteral("Sorobina.bak");

// Visits every entry in the order of the file: mode, then rank, then level.
template <typename Visit> Status ForEachEntry(Visit visit) {
    for (int m = 0; m < RecordTable::Modes; ++m) {
        for (int r = 1; r <= RecordTable::Ranks; ++r) {
            for (int L = 1; L <= RecordTable::Levels; ++L) {
                if (Status s = visit(static_cast<GameMode>(m), r, L); !s.ok())
                    return s;
            }
        }
    }
    return Status::success();
}

QString FailureText(const QString& what, const QString& why, const QString& abort,
                    const QString& retry, const QString& ignore) {
    return QStringList{what, why, QString(), abort, retry, ignore}.join(QLatin1Char('\r'));
}

QString ReadFailureText(const QString& why) {
    return FailureText(QStringLiteral("記録を読み込むことができませんでした。"), why,
                       QStringLiteral("[中止]－プログラムの起動を中止する"),
                       QStringLiteral("[再試行]－再度読み込みを行う"),
                       QStringLiteral("[無視]－記録を初期化して起動する"));
}

QString WriteFailureText(const QString& why) {
    return FailureText(QStringLiteral("記録を書き込むことができませんでした。"), why,
                       QStringLiteral("[中止]－書き込みを中止して Sorobina に戻る"),
                       QStringLiteral("[再試行]－再度書き込みを行う"),
                       QStringLiteral("[無視]－記録を書き込まないで終了する"));
}

// Fills the table from the image position by position, in ascending order.
Status ParseImage(const QByteArray& image, RecordTable& table) {
    // Nothing of a cut-off file is trusted: its missing bytes would read as made-up records.
    if (image.size() < FileSize)
        return Status::failure(
            QStringLiteral("File too short: %1 of %2 bytes").arg(image.size()).arg(FileSize));
    return ForEachEntry([&](GameMode mode, int rank, int level) {
        const auto byte = [&](int k) {
            return static_cast<std::uint8_t>(image[RecordPosition(mode, rank, level, k) - 1]);
        };
        // Scores are stored big-endian without a sign: a first byte of 128 or more stands for
        // a value past the largest 32-bit score.
        if (byte(1) >= 128)
            return Status::failure(QStringLiteral("Overflow"));
        RecordEntry& entry = table.at(mode, level, rank);
        entry.Score = static_cast<std::int32_t>(
            (std::uint32_t{byte(1)} << 24) | (std::uint32_t{byte(2)} << 16) |
            (std::uint32_t{byte(3)} << 8) | std::uint32_t{byte(4)});
        for (int k = 5; k <= 8; ++k)
            entry.Name[k - 5] = byte(k);
        entry.RangeIndex = byte(9);
        return Status::success();
    });
}

Status BuildImage(const RecordTable& table, QByteArray& image) {
    image = QByteArray(FileSize, '\0');
    return ForEachEntry([&](GameMode mode, int rank, int level) {
        const RecordEntry& entry = table.at(mode, level, rank);
        // The file has no form for a negative score.
        if (entry.Score < 0)
            return Status::failure(QStringLiteral("Overflow"));
        const auto put = [&](int k, std::uint8_t value) {
            image[RecordPosition(mode, rank, level, k) - 1] = static_cast<char>(value);
        };
        const auto score = static_cast<std::uint32_t>(entry.Score);
        for (int k = 1; k <= 4; ++k)
            put(k, static_cast<std::uint8_t>(score >> (8 * (4 - k))));
        for (int k = 5; k <= 8; ++k)
            put(k, entry.Name[k - 5]);
        put(9, entry.RangeIndex);
        return Status::success();
    });
}

QString RecordsPath(const QString& folder) {
    return JoinPath(folder, RecordsName);
}

// Writes the backup in the current directory and copies it onto the records file.
Status WriteRecords(Host& host, const RecordTable& table) {
    QByteArray image;
    if (Status s = BuildImage(table, image); !s.ok())
        return s;
    if (Status s = host.writeFile(BackupName, image); !s.ok())
        return s;
    return host.copyFile(BackupName, RecordsPath(host.applicationFolder()));
}

} // namespace

int RecordPosition(GameMode mode, int rank, int level, int k) {
    return 540 * static_cast<int>(mode) + 27 * (rank - 1) + 9 * (level - 1) + k;
}

void FillBuiltInRecords(RecordTable& table) {
    for (int r = 1; r <= RecordTable::Ranks; ++r) {
        for (int L = 1; L <= RecordTable::Levels; ++L) {
            const std::int32_t scores[] = {
                static_cast<std::int32_t>(std::floor((25 - r) * 4 * L / 20.0)),
                static_cast<std::int32_t>(std::floor((21 - r) * 10 * L / 60.0 * 100)) + 100,
                150 * L * r + 2000 * L,
            };
            for (int m = 0; m < RecordTable::Modes; ++m) {
                RecordEntry& e = table.at(static_cast<GameMode>(m), L, r);
                e.Score = scores[m];
                e.Name = {'Q', 'R', 'W', ' '};
                e.RangeIndex = 5;
            }
        }
    }
}

void LoadRecords(Host& host, GameState& state) {
    const QString records = FileToRead(host, RecordsName);
    if (!host.probeFile(records).ok()) {
        FillBuiltInRecords(state.records);
        return;
    }
    for (;;) {
        QByteArray image;
        Status s = host.readFile(records, FileSize, image);
        if (s.ok())
            s = ParseImage(image, state.records);
        if (s.ok())
            return;
        const MessageAnswer answer = host.message(ReadFailureText(s.error()), MessageIcon::Error,
                                                  MessageButtons::AbortRetryIgnore);
        if (answer == MessageAnswer::Abort)
            host.endProgram();
        if (answer == MessageAnswer::Ignore) {
            FillBuiltInRecords(state.records);
            return;
        }
    }
}

void SaveRecordsAndExit(Host& host, GameState& state) {
    // Entering the temporary folder is retried with the rest: a folder that has gone since it
    // was chosen can be made again while the message is up.
    bool inTempFolder = false;
    for (;;) {
        Status s;
        if (!inTempFolder) {
            s = CheckTempFolder(host, state.settings.TempFolder);
            if (s.ok())
                s = host.setCurrentDirectory(state.settings.TempFolder);
            inTempFolder = s.ok();
        }
        if (s.ok())
            s = WriteRecords(host, state.records);
        if (s.ok())
            break;
        const MessageAnswer answer = host.message(WriteFailureText(s.error()), MessageIcon::Error,
                                                  MessageButtons::AbortRetryIgnore);
        if (answer == MessageAnswer::Abort)
            return;
        if (answer == MessageAnswer::Ignore)
            host.endProgram();
    }
    // The records file is complete; what follows may fail without harm.
    static_cast<void>(host.removeFile(BackupName));
    static_cast<void>(host.setCurrentDirectory(host.applicationFolder()));
    host.endProgram();
}

} // namespace sorobina
