// A first copy of the game as far as the one-copy guard goes, for the tests that start later
// copies beside it or kill it:
//   lock_child APPFOLDER PRIVATEFOLDER   claims APPFOLDER, its socket in PRIVATEFOLDER, and
//                                        prints "held", or the claim's failure; then prints
//                                        "raised" for each later start that asks it to come
//                                        forward, until it is killed
#include "host/single_copy.h"

#include <QCoreApplication>
#include <cstdio>

using namespace sorobina;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: lock_child APPFOLDER PRIVATEFOLDER\n", stderr);
        return 1;
    }
    SingleCopy copy(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    QString why;
    if (copy.claim(std::chrono::milliseconds(0), why) != FolderClaim::Claimed) {
        std::printf("not held: %s\n", qPrintable(why));
        return 1;
    }
    QObject::connect(&copy, &SingleCopy::raiseRequested, [] {
        std::puts("raised");
        std::fflush(stdout);
    });
    std::puts("held");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
