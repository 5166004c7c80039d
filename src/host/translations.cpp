/*
 * Finds Qt's Japanese texts and hands them to the application; a folder whose load fails just
 * passes the search on.
 */
#include "host/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace sorobina {

bool InstallQtJapanese(const QStringList& folders) {
    // The application owns the translator, which must outlive this call because Qt keeps only a
    // pointer to it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_ja"), folder))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

QStringList QtTranslationFolders() {
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

} // namespace sorobina
