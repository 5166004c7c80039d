#pragma once

class QMessageBox;
class QPushButton;

// How the system's own message boxes set out their answers: message_box_posix.cpp or
// message_box_windows.cpp, as CMake picks.
namespace sorobina::message_box {

struct Answers {
    QPushButton* abort;
    QPushButton* retry;
    QPushButton* ignore;
};

// Adds the buttons Abort, Retry and Ignore to box, in the system's order.
Answers AddAbortRetryIgnore(QMessageBox& box);

} // namespace sorobina::message_box
