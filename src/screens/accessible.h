#pragma once

#include <QAccessible>
#include <QObject>

namespace sorobina {

// Has Qt give each Widget the accessible interface Interface(Widget*): installs the factory
// the first time it is called. Call it in Widget's constructor, once an application exists.
template <typename Widget, typename Interface> void UseAccessibleInterface() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            auto* widget = qobject_cast<Widget*>(object);
            return widget ? new Interface(widget) : nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace sorobina
