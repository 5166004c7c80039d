/*
 * Gives the quiz labels their voice for screen readers. The accessible class asks the LiveLabel
 * for its state at each query, so a label can change between plain text and progress bar as its
 * text comes and goes. Changes of the bar's width are reported from resizeEvent.
 */
#include "screens/battle/live_label.h"

#include "screens/accessible.h"
#include "screens/speaker.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QResizeEvent>
#include <cmath>
#include <utility>

namespace sorobina {

namespace {

class LiveLabelAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit LiveLabelAccessible(LiveLabel* label) : QAccessibleWidget(label) {}

    QAccessible::Role role() const override {
        return label()->isBar() ? QAccessible::ProgressBar : QAccessible::StaticText;
    }

    // Only the name is special: what the label is, then its text or percentage. With nothing
    // shown, the name is what() alone.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString shown = label()->isBar()
                                  ? QStringLiteral("残り %1%").arg(label()->barPercent())
                                  : label()->liveText();
        // Read as words, as the speaker says its lines.
        return shown.isEmpty() ? label()->what()
                               : label()->what() + QLatin1Char(' ') + Speaker::Spoken(shown);
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // Offered only while the label is a bar. The cast is needed because the value interface is
        // a second base, whose address can differ from that of this, and void* loses the type.
        if (t == QAccessible::ValueInterface && label()->isBar())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QVariant currentValue() const override { return label()->barPercent(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    LiveLabel* label() const { return static_cast<LiveLabel*>(widget()); }
};

} // namespace

LiveLabel::LiveLabel(QWidget* parent, QString what, QString caret)
    : QLabel(parent), what_(std::move(what)), caret_(std::move(caret)) {
    UseAccessibleInterface<LiveLabel, LiveLabelAccessible>();
}

// Cuts the caret only at the very end, so the same character elsewhere stays in.
QString LiveLabel::liveText() const {
    const QString shown = text();
    return !caret_.isEmpty() && shown.endsWith(caret_) ? shown.chopped(caret_.size()) : shown;
}

// Rounded to the nearest percent: 205 of a full width of 409 gives 50. Without a full width set it
// is 0.
int LiveLabel::barPercent() const {
    return barWidth_ > 0 ? static_cast<int>(std::lround(100.0 * width() / barWidth_)) : 0;
}

void LiveLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    const int before =
        barWidth_ > 0 ? static_cast<int>(std::lround(100.0 * event->oldSize().width() / barWidth_))
                      : 0;
    // Compares rounded shares, so a move from 50.4 to 50.1 percent stays silent. The name is
    // reported along with the value because it contains the percentage.
    if (isBar() && barPercent() != before) {
        QAccessibleValueChangeEvent change(this, barPercent());
        QAccessible::updateAccessibility(&change);
        QAccessibleEvent name(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
    }
}

} // namespace sorobina
