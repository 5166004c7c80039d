/*
 * Gives LabelButton a screen-reader interface with the button role, whose press action emits
 * activated(). The constructor registers the factory through which Qt obtains that interface.
 */
#include "screens/battle/label_button.h"

#include <QAccessibleWidget>

namespace sorobina {

namespace {

class LabelButtonAccessible : public QAccessibleWidget {
public:
    explicit LabelButtonAccessible(LabelButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction())
            emit static_cast<LabelButton*>(widget())->activated();
    }
};

QAccessibleInterface* LabelButtonInterface(const QString&, QObject* object) {
    if (auto* button = qobject_cast<LabelButton*>(object))
        return new LabelButtonAccessible(button);
    // Null leaves objects of other classes to Qt's other factories.
    return nullptr;
}

} // namespace

LabelButton::LabelButton(QWidget* parent) : QLabel(parent) {
    // A function-local static runs its initializer once, so later buttons do not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(LabelButtonInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace sorobina
