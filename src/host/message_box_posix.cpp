#include "host/message_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace sorobina::message_box {

Answers AddAbortRetryIgnore(QMessageBox& box) {
    // The desktop's convention, as Qt's button box lays it out.
    return {box.addButton(QMessageBox::Abort), box.addButton(QMessageBox::Retry),
            box.addButton(QMessageBox::Ignore)};
}

} // namespace sorobina::message_box
