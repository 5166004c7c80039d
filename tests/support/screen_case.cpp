/*
 * Brackets a test with a window count and a fresh folder, and tracks moves and activation of shown
 * windows.
 */
#include "support/screen_case.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

namespace sorobina::testing {

void NoWindowLeft::start() {
    windows_ = QApplication::topLevelWidgets().size();
}

void NoWindowLeft::check() const {
    QCOMPARE(QApplication::topLevelWidgets().size(), windows_);
}

// As the filter's parent, the window deletes it if it is still alive when the window goes.
MovesOnceShown::MovesOnceShown(QWidget& window) : QObject(&window) {
    window.installEventFilter(this);
}

bool MovesOnceShown::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show)
        shown_ = true;
    else if (shown_ && event->type() == QEvent::Move)
        ++moves;
    return false;
}

bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

void AppFolderCase::init() {
    windows_.start();
    dir_ = std::make_unique<WorkFolder>(QStringList{"app"}, "app");
    QVERIFY(dir_->isValid());
    app_ = dir_->filePath("app");
}

void AppFolderCase::cleanup() {
    // The folder goes first, so the previous directory is back even when the window check fails.
    dir_.reset();
    windows_.check();
}

} // namespace sorobina::testing
