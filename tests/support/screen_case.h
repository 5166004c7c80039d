#pragma once

// What the screen suites do around each of their tests: make sure no window that a test opened
// is left behind, and for the suites of the title screen's ways out, give it an application
// folder of its own; and how a test makes a window the active one, as keys and screen readers
// need.

#include "support/test_files.h"

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <memory>

class QWidget;

namespace sorobina::testing {

// Counts the top-level windows when a test starts; check() fails the test if it left more.
class NoWindowLeft {
public:
    void start();
    void check() const;

private:
    qsizetype windows_ = 0;
};

// Counts the moves that reach a window once it has been shown: a window placed before it is
// shown gets none, one moved after it gets one.
class MovesOnceShown : public QObject {
public:
    explicit MovesOnceShown(QWidget& window);
    bool eventFilter(QObject* watched, QEvent* event) override;

    int moves = 0;

private:
    bool shown_ = false;
};

// Shows window and makes it the active one, so that the keys reach it and a screen reader
// reads it; false when it did not become active in time.
bool ShowActive(QWidget& window);

// A fresh work folder holding an empty application folder "app", the current directory while
// a test runs, with NoWindowLeft around the test. A suite calls init() and cleanup() from its
// own.
class AppFolderCase {
public:
    void init();
    void cleanup();

    // Both in the host's own separators, as the game's host reports folders.
    QString work() const { return dir_->path(); }
    const QString& app() const { return app_; }

private:
    NoWindowLeft windows_;
    std::unique_ptr<WorkFolder> dir_;
    QString app_;
};

} // namespace sorobina::testing
