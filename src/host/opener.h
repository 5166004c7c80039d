#pragma once

#include "host/host.h"

#include <QString>
#include <functional>

// Starting another program for the Qt host: the system's file browser for "Explorer" (the help
// page), any other program by its name.
namespace sorobina::opener {

// The program that a command line's first word names: "Explorer" stands for the system's file
// browser, any other word for itself.
QString programFor(const QString& word);

// Starts commandLine's program without waiting for it. Where the system can tell that the
// program failed once started, whenFailed runs then, on the event thread.
Status start(const QString& commandLine, std::function<void()> whenFailed);

} // namespace sorobina::opener
