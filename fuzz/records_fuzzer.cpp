// Any bytes as "Sorobina.dat" at start-up. A file that holds a whole table loads exactly as its
// layout says, and saving it again gives back its first 1,620 bytes; any other file shows the
// read-failure message once and leaves the built-in records.

#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/records_file.h"
#include "records_image.h"
#include "workspace.h"

#include <QFile>
#include <cstddef>
#include <cstdint>

using namespace sorobina;
using namespace sorobina::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Workspace workspace;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Put(QStringLiteral("Sorobina.dat"), bytes);

    ScriptedHost host;
    host.appFolder = workspace.app();
    host.answers = {MessageAnswer::Ignore};
    GameState state;
    state.records.at(GameMode::Contest, 3, 20).Score = -1;
    LoadRecords(host, state);

    const std::optional<RecordTable> table = hardening::Decode(bytes);
    if (!table) {
        RecordTable builtIn;
        FillBuiltInRecords(builtIn);
        Require(host.messages.size() == 1, "a file that holds no table shows one message");
        Require(state.records == builtIn, "Ignore leaves the built-in records");
        return 0;
    }
    Require(host.messages.empty(), "a whole table loads without a message");
    Require(state.records == *table, "the table is loaded as the file's layout says");

    ScriptedHost saver;
    saver.appFolder = workspace.app();
    state.settings.TempFolder = workspace.temp();
    bool ended = false;
    try {
        SaveRecordsAndExit(saver, state);
    } catch (const ProgramEnded&) {
        ended = true;
    }
    Require(ended && saver.messages.empty(), "the loaded table saves");
    Require(QDir::setCurrent(workspace.work()), "the fuzzing folder can be entered again");
    QFile saved(workspace.app() + QStringLiteral("/Sorobina.dat"));
    Require(saved.open(QIODevice::ReadOnly) && saved.readAll() == bytes.left(hardening::ImageSize),
            "saving gives back the image that was loaded");
    return 0;
}
