// The joining of a folder and a name, and the scoring rule, that the files and the battle share.

#include "model/paths.h"
#include "model/scoring.h"

#include <QDir>
#include <QTest>

using namespace sorobina;

class TestPaths : public QObject {
    Q_OBJECT
private slots:
    void joinPath_data();
    void joinPath();
    void survivalPoints_data();
    void survivalPoints();
};

void TestPaths::joinPath_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("joined");
    QTest::newRow("plain") << "/home/p/game"
                           << "/"
                           << "/home/p/game/Sorobina.dat";
    QTest::newRow("ends in /") << "/home/p/game/"
                               << "/"
                               << "/home/p/game/Sorobina.dat";
    QTest::newRow("the root") << "/"
                              << "/"
                              << "/Sorobina.dat";
    QTest::newRow("system separator added") << "base" << QString(QDir::separator())
                                            << "base" + QString(QDir::separator()) + "Sorobina.dat";
    // On Windows a folder ending in its own separator gets none added; elsewhere "\" is no
    // separator.
    QTest::newRow("ends in \\") << "C:\\Games\\"
                                << "/"
                                << (QDir::separator() == '\\' ? "C:\\Games\\Sorobina.dat"
                                                              : "C:\\Games\\/Sorobina.dat");
}

void TestPaths::joinPath() {
    QFETCH(QString, folder);
    QFETCH(QString, separator);
    QFETCH(QString, joined);
    QCOMPARE(JoinPath(folder, "Sorobina.dat", separator.at(0)), joined);
}

void TestPaths::survivalPoints_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("points");
    QTest::newRow("at once") << 200 << 200 << 200;
    QTest::newRow("at the last tenth") << 1 << 300 << 100;
    QTest::newRow("none left") << 0 << 100 << 100;
    QTest::newRow("rounded down") << 299 << 300 << 199;
    QTest::newRow("half") << 50 << 100 << 150;
}

// The battle scores with it, and the history sums a run's points with it again.
void TestPaths::survivalPoints() {
    QFETCH(int, left);
    QFETCH(int, limit);
    QFETCH(int, points);
    QCOMPARE(SurvivalPoints(left, limit), points);
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
