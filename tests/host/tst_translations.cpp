/*
 * Checks that Qt's own texts turn Japanese when a folder in the given list holds the translation,
 * and stay English when none does. The result is read from real widgets, a Cancel button and a
 * line edit's context menu, not from the translator. Translators belong to the application and
 * outlast a test, so cleanup() takes them out after each data row and confirms that English is
 * back.
 */
#include "host/translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <memory>

using namespace sorobina;

namespace {

const QString QtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
// Built from QtFolder, so it has to be defined after it.
const QString QtFile = QtFolder + QStringLiteral("/qtbase_ja.qm");

// A new button box on each call, so the text comes from the translators installed at that moment.
QString CancelText() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

QStringList MenuTexts() {
    QLineEdit edit;
    // The caller owns the menu that createStandardContextMenu() returns. Declared after edit, it
    // is destroyed before it.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

} // namespace

// Runs under an English locale (see CMakeLists.txt).
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void japaneseWhateverTheLocale_data();
    void japaneseWhateverTheLocale();
    void englishWithoutTranslation();
};

// If Cancel were not English to begin with, the later checks would prove nothing. A skip in
// initTestCase skips the whole class.
void TestTranslations::initTestCase() {
    QVERIFY(QLocale::system().language() != QLocale::Japanese);
    QCOMPARE(CancelText(), QStringLiteral("Cancel"));
    if (!QFile::exists(QtFile))
        QSKIP("qtbase_ja.qm is not installed (qt6-translations-l10n)");
}

void TestTranslations::cleanup() {
    // Finds only translators that are children of the application, so InstallQtJapanese has to
    // give them that parent.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QCOMPARE(CancelText(), QStringLiteral("Cancel"));
}

void TestTranslations::japaneseWhateverTheLocale_data() {
    QTest::addColumn<bool>("beside");

    QTest::newRow("Qt's translations") << false;
    QTest::newRow("a translations folder") << true;
}

void TestTranslations::japaneseWhateverTheLocale() {
    QFETCH(bool, beside);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The missing folder comes first here and last in the other row: it must neither stop the
    // search nor spoil a find.
    QStringList folders = {dir.filePath(QStringLiteral("missing")), QtFolder};
    if (beside) {
        // The copy that a packaged executable ships in a folder beside it.
        QVERIFY(QFile::copy(QtFile, dir.filePath(QStringLiteral("qtbase_ja.qm"))));
        folders = {dir.path(), dir.filePath(QStringLiteral("missing"))};
    }
    QVERIFY(InstallQtJapanese(folders));
    QCOMPARE(CancelText(), QStringLiteral("キャンセル"));
    const QStringList menu = MenuTexts();
    // An empty menu would pass the loop below without checking anything.
    QVERIFY2(!menu.isEmpty(), "no context menu");
    // One kana or kanji is enough, since an entry may also hold Latin letters, as in a shortcut.
    for (const QString& text : menu)
        QVERIFY2(text.contains(QRegularExpression(
                     QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"))),
                 qPrintable(text));
}

void TestTranslations::englishWithoutTranslation() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!InstallQtJapanese({dir.path(), dir.filePath(QStringLiteral("missing"))}));
    QCOMPARE(CancelText(), QStringLiteral("Cancel"));
    // A failed install must not leave an unused translator behind.
    QVERIFY(qApp->findChildren<QTranslator*>().isEmpty());
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
