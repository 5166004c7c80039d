/*
 * Asks the host for the application folder and turns the outcome into one answer: true lets the
 * start go on, false ends it. Only a guard that cannot be used leads round the loop again, for as
 * long as the player answers Retry.
 */
#include "screens/entrance/one_copy.h"

#include "host/host.h"

#include <QStringList>

namespace sorobina {

namespace {

QString UnusableGuardText(const QString& why) {
    return QStringList{QStringLiteral("二重起動を防ぐためのファイルを使うことができませんでした。"),
                       why,
                       QString(),
                       QStringLiteral("[中止]－プログラムの起動を中止する"),
                       QStringLiteral("[再試行]－再度ファイルを確かめる"),
                       QStringLiteral("[無視]－今回は二重起動を防がずに起動する")}
        .join(QLatin1Char('\r'));
}

QString NoAnswerText(const QString& folder) {
    return QStringList{QStringLiteral("ほかの Sorobina が応答しません。"),
                       folder + QStringLiteral(" の Sorobina を終わらせてから起動してください。")}
        .join(QLatin1Char('\r'));
}

} // namespace

bool ClaimTheFolder(Host& host) {
    for (;;) {
        // Empty again for each attempt, so no reason is carried over from the one before.
        QString why;
        switch (host.claimFolder(why)) {
        case FolderClaim::Claimed:
            return true;
        case FolderClaim::Answered:
            return false;
        case FolderClaim::NotAnswered:
            host.message(NoAnswerText(host.applicationFolder()), MessageIcon::None,
                         MessageButtons::Ok);
            return false;
        case FolderClaim::Unusable:
            break;
        }
        switch (host.message(UnusableGuardText(why), MessageIcon::Error,
                             MessageButtons::AbortRetryIgnore)) {
        case MessageAnswer::Abort:
            return false;
        case MessageAnswer::Ignore:
            return true;
        // Retry, or an answer other than Abort and Ignore, leads to a fresh claim.
        default:
            break;
        }
    }
}

} // namespace sorobina
