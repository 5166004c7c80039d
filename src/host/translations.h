#pragma once

#include <QStringList>

namespace sorobina {

// Qt's own texts (standard buttons, the text boxes' context menus) in Japanese, whatever the
// locale, since every text of the game is Japanese: the first "qtbase_ja" found in folders is
// installed into the application, which must exist. Returns whether one was found; without one
// Qt's texts stay in English.
bool InstallQtJapanese(const QStringList& folders);

// Where the translation is looked for: a "translations" folder beside the executable (what a
// packaged copy ships with its own Qt), then Qt's own translations.
QStringList QtTranslationFolders();

} // namespace sorobina
