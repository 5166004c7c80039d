#pragma once

#include "screens/speaker.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QRadioButton;

namespace sorobina {

class Host;
struct GameState;
struct Settings;

// Builds the settings dialog afresh from the settings and shows it modally over owner. A help
// opener that fails after its start calls whenHelpFailsLater (see ShowHelp).
void ShowSettingsDialog(Host& host, GameState& state, QWidget* owner,
                        std::function<void()> whenHelpFailsLater = {});

// The settings dialog. It changes the settings only on an OK whose folder passes the test,
// and then writes the settings file. Esc asks for help and leaves the dialog open; the
// close box cancels. A screen reader hears the range the keys choose in the drop-down, which
// it would not say: the range is said at each choice, and is the drop-down's description.
class Setup : public QDialog {
    Q_OBJECT
public:
    Setup(Host& host, Settings& settings, QWidget* parent = nullptr);

    void Option1Click(int index);
    void Option2Click(int index);
    void Option3Click(int index);
    void Check1Click();
    void DefaultTempClick();
    void Text1Drop(const QMimeData& data);
    void OKsClick();
    void Command1Click();
    void HelpMeClick();

    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    std::array<QRadioButton*, 3> Option1{};
    std::array<QRadioButton*, 3> Option2{};
    std::array<QRadioButton*, 3> Option3{};
    QLabel* Label4;
    QComboBox* Combo1;
    QLabel* Label5;
    QCheckBox* Check1;
    QLineEdit* Text1;
    QPushButton* DefaultTemp;
    QLabel* Label6;
    QFrame* Line2;
    QFrame* Line1;
    QPushButton* OKs;
    QPushButton* Command1;
    QPushButton* HelpMe;

    // Called when a help opener fails after its start; without it the warning comes at once.
    std::function<void()> whenHelpFailsLater;

    // Index 0 to 2 of the option last selected in each group; the level is one more.
    std::int16_t NormalOption = 0;
    std::int16_t SurvivalOption = 0;
    std::int16_t ContestOption = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Host& host_;
    Settings& settings_;
    Speaker speaker_{*this};
};

} // namespace sorobina
