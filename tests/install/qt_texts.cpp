// Prints Qt's own texts that a player of the installed game sees, after loading Qt's
// translation as the game does: the buttons of its message boxes and the context menu of a
// text box, one line each. Run from the game's program folder, it shows what that folder
// gives the game.
#include "host/translations.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    sorobina::InstallQtJapanese(sorobina::QtTranslationFolders());
    QTextStream out(stdout);

    QMessageBox box;
    for (const QMessageBox::StandardButton button :
         {QMessageBox::Ok, QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore})
        out << box.addButton(button)->text() << '\n';
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            out << action->text() << '\n';
    }
    return 0;
}
