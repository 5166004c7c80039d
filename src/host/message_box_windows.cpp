#include "host/message_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace sorobina::message_box {

Answers AddAbortRetryIgnore(QMessageBox& box) {
    // Windows' own box reads Abort, Retry, Ignore from left to right. Qt's layout for Windows
    // would put Abort, the one that rejects, last; with one role for all three they stay in the
    // order added.
    QPushButton* abort = box.addButton(QString(), QMessageBox::AcceptRole);
    QPushButton* retry = box.addButton(QString(), QMessageBox::AcceptRole);
    QPushButton* ignore = box.addButton(QString(), QMessageBox::AcceptRole);
    return {abort, retry, ignore};
}

} // namespace sorobina::message_box
