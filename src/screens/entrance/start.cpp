#include "screens/entrance/start.h"

#include "host/close_requests.h"
#include "host/fonts.h"
#include "host/qt_host.h"
#include "host/single_copy.h"
#include "host/translations.h"
#include "model/game_state.h"
#include "screens/entrance/entrance.h"
#include "screens/entrance/one_copy.h"
#include "screens/focus_style.h"

#include <QApplication>
#include <QDir>

namespace sorobina {

int RunGame(int& argc, char* argv[]) {
    QApplication app(argc, argv);
    // Before anything else, so that a signal from here on closes the game the way it should.
    HostCloseRequests closeRequests;

    QtHost host;
    // Ties the window to its desktop entry and icon (Wayland, task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.sorobina.Sorobina"));
    QApplication::setStyle(new FocusStyle);
    // Before the first box, which the claim below may show.
    InstallFontSubstitutions();

    // The socket for later starts lives with the temporary files, in a folder of the player's
    // own; without one, later starts are told that this copy does not answer.
    QString privateFolder;
    if (!host.defaultTempFolder(privateFolder).ok())
        privateFolder.clear();
    SingleCopy copy(host.applicationFolder(), privateFolder);
    host.setSingleCopy(&copy);
    {
        // Nothing is read yet: a close request ends the start at once.
        const QMetaObject::Connection early = QObject::connect(
            &closeRequests, &HostCloseRequests::requested, [&host] { host.endProgram(); });
        const bool claimed = ClaimTheFolder(host);
        QObject::disconnect(early);
        if (!claimed)
            return 0;
    }
    // Started in its own folder (a double-click) while its files live in the per-user folder,
    // the game reads them from where it writes them.
    const QString executableFolder =
        QDir::toNativeSeparators(QDir::cleanPath(QCoreApplication::applicationDirPath()));
    if (host.applicationFolder() != executableFolder && host.currentDirectory() == executableFolder)
        static_cast<void>(host.setCurrentDirectory(host.applicationFolder()));

    InstallQtJapanese(QtTranslationFolders());

    GameState state;
    Entrance entrance(host, state);
    QObject::connect(&closeRequests, &HostCloseRequests::requested, &entrance,
                     &Entrance::HostClose);
    QObject::connect(&copy, &SingleCopy::raiseRequested, &entrance, [&entrance] {
        QWidget* front = QApplication::activeModalWidget();
        if (!front)
            front = entrance.battle().isVisible() ? static_cast<QWidget*>(&entrance.battle())
                                                  : &entrance;
        front->raise();
        front->activateWindow();
    });
    entrance.Load();
    return QApplication::exec();
}

} // namespace sorobina
