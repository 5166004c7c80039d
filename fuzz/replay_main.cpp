// Runs a fuzz target over files and folders of inputs without libFuzzer, so that every seed and
// every finding of the corpus stays a case of the ordinary tests. A failing check aborts.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Run(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::abort();
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    int inputs = 0;
    // All made absolute first: a target may leave another current directory behind.
    QStringList paths;
    for (int i = 1; i < argc; ++i)
        paths << QFileInfo(QFile::decodeName(argv[i])).absoluteFilePath();
    for (const QString& path : paths) {
        if (!QFileInfo(path).isDir()) {
            Run(path);
            ++inputs;
            continue;
        }
        const QDir folder(path);
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            Run(folder.filePath(name));
            ++inputs;
        }
    }
    std::printf("%d inputs replayed\n", inputs);
    return inputs > 0 ? 0 : 1;
}
