// Any bytes as "Sorobina.ini" at start-up. Every setting ends within its range, the temporary
// folder is one that exists (or the marked default), nothing is shown, nothing changes the
// file or the current directory, and what the settings dialog would write back reads as the
// same settings.

#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/settings_file.h"
#include "workspace.h"

#include <QFile>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>

using namespace sorobina;
using namespace sorobina::fuzzing;

namespace {

bool operator==(const Settings& a, const Settings& b) {
    return a.NormalLevel == b.NormalLevel && a.SurvivalLevel == b.SurvivalLevel &&
           a.ContestLevel == b.ContestLevel && a.RangeIndex == b.RangeIndex &&
           a.TempFolder == b.TempFolder;
}

Settings Read(const Workspace& workspace) {
    ScriptedHost host;
    host.appFolder = workspace.app();
    Settings settings;
    SetDefaultSettings(settings, workspace.app());
    ReadSettings(host, settings);
    Require(host.messages.empty(), "reading the settings shows nothing");
    return settings;
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    Require(file.open(QIODevice::ReadOnly), "the settings file can be read back");
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Workspace workspace;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString file = workspace.work() + QStringLiteral("/Sorobina.ini");
    Put(file, bytes);

    const Settings settings = Read(workspace);
    Require(settings.NormalLevel >= 1 && settings.NormalLevel <= 3, "NormalLevel is 1 to 3");
    Require(settings.SurvivalLevel >= 1 && settings.SurvivalLevel <= 3, "SurvivalLevel is 1 to 3");
    Require(settings.ContestLevel >= 1 && settings.ContestLevel <= 3, "ContestLevel is 1 to 3");
    Require(settings.RangeIndex <= 6, "RangeIndex is 0 to 6");
    const QString& temp = settings.TempFolder;
    Require(!temp.contains(QChar(0)) && !temp.contains(QLatin1Char('\r')) &&
                !temp.contains(QLatin1Char('\n')),
            "the temporary folder holds no NUL and no line break");
    Require(temp == ScriptedHost().defaultTemp || QFileInfo(temp).isDir(),
            "the temporary folder exists, or is the marked default");
    Require(QDir::currentPath() == workspace.work(), "the current directory stays");
    Require(Contents(file) == bytes, "reading leaves the file as it was");

    // What OK in the settings dialog writes reads back the same, from the same folder.
    ScriptedHost writer;
    writer.appFolder = workspace.app();
    WriteSettings(writer, settings, false);
    Require(QDir::setCurrent(workspace.work()), "the fuzzing folder can be entered again");
    Put(file, Contents(workspace.app() + QStringLiteral("/Sorobina.ini")));
    Require(Read(workspace) == settings, "the written settings read back the same");
    return 0;
}
