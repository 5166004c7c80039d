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
const QString UnsavedName = QStringLiteral("Sorobina-unsaved.dat");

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

// The file of a table that the host's close could not save: the image, then a line that names
// the application folder it belongs to. None where the host has no per-user folder.
QString UnsavedPath(Host& host) {
    const QString folder = host.perUserFolder();
    return folder.isEmpty() ? QString() : JoinPath(folder, UnsavedName);
}

// The table kept for this application folder, if there is one.
bool ReadUnsaved(Host& host, const QString& path, RecordTable& table) {
    QByteArray content;
    if (path.isEmpty() || !host.nameExists(path) ||
        !host.readFile(path, FileSize + 64 * 1024, content).ok())
        return false;
    if (content.size() < FileSize + 2 || !content.endsWith("\r\n"))
        return false;
    const QString folder = QString::fromUtf8(content.mid(FileSize, content.size() - FileSize - 2));
    if (!SameFolderName(folder, host.applicationFolder()))
        return false;
    RecordTable read;
    if (!ParseImage(content.left(FileSize), read).ok())
        return false;
    table = read;
    return true;
}

// Nobody can answer at the host's close, but the records of this play need not be lost: they go
// where the next start looks, written as safely as the records file, in a folder that a logout
// does not clear as it may clear the temporary one.
void KeepUnsaved(Host& host, const RecordTable& table) {
    const QString path = UnsavedPath(host);
    QByteArray image;
    if (path.isEmpty() || !BuildImage(table, image).ok())
        return;
    static_cast<void>(host.writeFile(path, image + host.applicationFolder().toUtf8() + "\r\n"));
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

void RecoverUnsavedRecords(Host& host, GameState& state) {
    const QString path = UnsavedPath(host);
    RecordTable table;
    QDateTime kept;
    if (!ReadUnsaved(host, path, table) || !host.modificationTime(path, kept).ok())
        return;
    state.records = table;
    host.message(QStringList{QStringLiteral("前回の終了で書き込めなかった記録を読み込みました。"),
                             QStringLiteral("（%1 の終了時）")
                                 .arg(kept.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")))}
                     .join(QLatin1Char('\r')),
                 MessageIcon::None, MessageButtons::Ok);
}

void SaveRecordsAndExit(Host& host, GameState& state, ExitBy by) {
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
        if (answer == MessageAnswer::Ignore) {
            if (by == ExitBy::Host)
                KeepUnsaved(host, state.records);
            host.endProgram();
        }
    }
    // The records file is complete; what follows may fail without harm.
    static_cast<void>(host.removeFile(BackupName));
    // What the last close could not save is in it now.
    const QString unsaved = UnsavedPath(host);
    if (RecordTable kept; ReadUnsaved(host, unsaved, kept))
        static_cast<void>(host.removeFile(unsaved));
    static_cast<void>(host.setCurrentDirectory(host.applicationFolder()));
    host.endProgram();
}

} // namespace sorobina
