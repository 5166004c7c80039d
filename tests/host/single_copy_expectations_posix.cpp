// POSIX: the first copy listens on a socket in the player's own runtime folder when that is fit
// for it, or else under a bare name (which Qt puts in /tmp); something the game may not remove
// at the socket's name costs only the raise of the first copy.

#include "host/single_copy.h"
#include "single_copy_expectations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace sorobina::testing {

void CheckListeningName(const QString& name, const QTemporaryDir& work, const QString& dir,
                        bool inside) {
    if (inside)
        QCOMPARE(QFileInfo(name).absolutePath(), dir);
    else
        QVERIFY2(!name.contains('/'), qPrintable(name));
    QVERIFY(name.startsWith(inside ? dir + "/Sorobina-" : "Sorobina-"));
    QCOMPARE(name, SingleCopy::serverName(work.path()));
    QVERIFY(name != SingleCopy::serverName(work.filePath("other")));

    SingleCopy first(work.path());
    QVERIFY(first.claim());
    QCOMPARE(QFileInfo(name).exists(), inside);
    first.release();
}

void CheckATakenNameLosesOnlyTheRaise() {
    const QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString dir = work.filePath("run");
    QVERIFY(QDir().mkdir(dir));
    QFile(dir).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    const QString name = SingleCopy::serverName(work.path());
    QVERIFY2(name.startsWith(dir + "/"), qPrintable(name));
    QVERIFY(QDir().mkpath(name + "/held"));

    SingleCopy first(work.path());
    QVERIFY(first.claim());
    SingleCopy second(work.path());
    QVERIFY(!second.claim());
    QVERIFY(QFileInfo(name + "/held").isDir());
    first.release();
}

} // namespace sorobina::testing
