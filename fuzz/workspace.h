#pragma once

// What the fuzz targets share: a folder of their own made current once, as the game finds its
// folder at start-up, a check that stops the run with a message when it fails, and the writing
// of an input into the file the game reads.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace sorobina::fuzzing {

// work: the current directory, holding "app" (the application folder) and "Temp Dir".
class Workspace {
public:
    Workspace() {
        if (!dir_.isValid() || !QDir().mkdir(app()) || !QDir().mkdir(temp()) ||
            !QDir::setCurrent(work())) {
            std::fputs("cannot set up the fuzzing folder\n", stderr);
            std::abort();
        }
    }
    QString work() const { return dir_.path(); }
    QString app() const { return dir_.filePath(QStringLiteral("app")); }
    QString temp() const { return dir_.filePath(QStringLiteral("Temp Dir")); }

private:
    QTemporaryDir dir_;
};

inline void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

inline void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(bytes) == bytes.size(),
            "the input can be written");
}

} // namespace sorobina::fuzzing
