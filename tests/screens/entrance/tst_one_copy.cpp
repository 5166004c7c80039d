// The start's claim on its folder, as the host answers it: which starts go on, and what the
// player is told when another copy does not answer or the guard cannot be used.

#include "host/scripted_host.h"
#include "screens/entrance/one_copy.h"

#include <QTest>

using namespace sorobina;

// QTest keeps a row's values in QVariants, so an enum used as a column type must be known to the
// meta-type system; QFETCH reads it back by that same type.
Q_DECLARE_METATYPE(FolderClaim)
Q_DECLARE_METATYPE(MessageAnswer)

class TestOneCopy : public QObject {
    Q_OBJECT
private slots:
    void claim_data();
    void claim();
};

void TestOneCopy::claim_data() {
    QTest::addColumn<FolderClaim>("first");
    QTest::addColumn<MessageAnswer>("answer"); // to a box, if one comes
    // Each row has to fill every column, so rows without a Retry put Claimed here though the claim
    // is not made a second time.
    QTest::addColumn<FolderClaim>("second");   // after Retry
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QStringList>("journal");

    const QString claim = QStringLiteral("claim folder");
    const QString box = QStringLiteral("message");
    QTest::newRow("the only copy") << FolderClaim::Claimed << MessageAnswer::Ok
                                   << FolderClaim::Claimed << true << QStringList{claim};
    // The first copy comes forward; this one ends without a word.
    QTest::newRow("another copy answered") << FolderClaim::Answered << MessageAnswer::Ok
                                           << FolderClaim::Claimed << false << QStringList{claim};
    // The box offers only Ok, so there is no choice to go on: the start ends after one claim and
    // one box.
    QTest::newRow("another copy does not answer")
        << FolderClaim::NotAnswered << MessageAnswer::Ok << FolderClaim::Claimed << false
        << QStringList{claim, box};
    QTest::newRow("unusable, Abort") << FolderClaim::Unusable << MessageAnswer::Abort
                                     << FolderClaim::Claimed << false << QStringList{claim, box};
    QTest::newRow("unusable, Ignore") << FolderClaim::Unusable << MessageAnswer::Ignore
                                      << FolderClaim::Claimed << true << QStringList{claim, box};
    // The first claim is Unusable and brings the box, Retry claims again, and the second claim is
    // Claimed: the journal reads claim, box, claim, and the start goes on.
    QTest::newRow("unusable, Retry, then the only copy")
        << FolderClaim::Unusable << MessageAnswer::Retry << FolderClaim::Claimed << true
        << QStringList{claim, box, claim};
    // After a Retry the new claim is judged like a first one, so Answered ends the start with no
    // second box.
    QTest::newRow("unusable, Retry, then another copy answered")
        << FolderClaim::Unusable << MessageAnswer::Retry << FolderClaim::Answered << false
        << QStringList{claim, box, claim};
}

void TestOneCopy::claim() {
    QFETCH(FolderClaim, first);
    QFETCH(MessageAnswer, answer);
    QFETCH(FolderClaim, second);
    QFETCH(bool, goesOn);
    QFETCH(QStringList, journal);
    ScriptedHost host;
    host.appFolder = QStringLiteral("/games/Sorobina");
    const QString why = QStringLiteral("Not a regular file: /games/Sorobina/Sorobina.lock");
    // The claims are queued in the order they are handed out; only the first carries a reason,
    // which the box for an unusable guard must repeat word for word.
    host.folderClaims = {{first, why}, {second, QString()}};
    host.answers = {answer};

    QCOMPARE(ClaimTheFolder(host), goesOn);
    // The whole journal is compared, so a claim or a box too many fails as surely as a missing
    // one.
    QCOMPARE(host.journal, journal);
    if (first == FolderClaim::NotAnswered) {
        QCOMPARE(host.messages.at(0).icon, MessageIcon::None);
        QCOMPARE(host.messages.at(0).buttons, MessageButtons::Ok);
        QCOMPARE(host.messages.at(0).text,
                 "ほかの Sorobina が応答しません。\r/games/Sorobina の Sorobina "
                 "を終わらせてから起動してください。");
    }
    if (first == FolderClaim::Unusable) {
        QCOMPARE(host.messages.at(0).icon, MessageIcon::Error);
        QCOMPARE(host.messages.at(0).buttons, MessageButtons::AbortRetryIgnore);
        QCOMPARE(host.messages.at(0).text,
                 "二重起動を防ぐためのファイルを使うことができませんでした。\r" + why +
                     "\r\r[中止]－プログラムの起動を中止する\r[再試行]－再度ファイルを確かめる\r"
                     "[無視]－今回は二重起動を防がずに起動する");
    }
}

// Runs on a QCoreApplication without a GUI, so nothing in this test may create a widget.
QTEST_GUILESS_MAIN(TestOneCopy)
#include "tst_one_copy.moc"
