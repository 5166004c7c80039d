#include "support/screen_case.h"

#include <QApplication>
#include <QTest>

namespace sorobina::testing {

void NoWindowLeft::start() {
    windows_ = QApplication::topLevelWidgets().size();
}

void NoWindowLeft::check() const {
    QCOMPARE(QApplication::topLevelWidgets().size(), windows_);
}

void AppFolderCase::init() {
    windows_.start();
    dir_ = std::make_unique<WorkFolder>(QStringList{"app"}, "app");
    QVERIFY(dir_->isValid());
    app_ = dir_->filePath("app");
}

void AppFolderCase::cleanup() {
    dir_.reset();
    windows_.check();
}

} // namespace sorobina::testing
