#include "host/beep.h"

#include <QApplication>
#include <canberra.h>

namespace sorobina {

namespace {

constexpr const char* End = nullptr;

ca_context* OpenSoundContext() {
    ca_context* context = nullptr;
    if (ca_context_create(&context) != CA_SUCCESS)
        return nullptr;
    ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Sorobina", CA_PROP_APPLICATION_ID,
                            "io.github.sorobina.Sorobina", CA_PROP_APPLICATION_ICON_NAME,
                            "sorobina", End);
    // Fails at once when no sound server or device answers; the game then uses the toolkit's
    // beep for good.
    if (ca_context_open(context) != CA_SUCCESS) {
        ca_context_destroy(context);
        return nullptr;
    }
    return context;
}

ca_context* SoundContext() {
    // Opened at the first beep and never closed: a bell still ringing when the game ends plays
    // out in the server.
    static ca_context* const context = OpenSoundContext();
    return context;
}

} // namespace

void PlayBeep() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Each bell is a sound of its own: a quick second one plays over the first, not instead of
    // it. The server keeps the sample after the first, so later ones start at once.
    if (ca_context* context = SoundContext();
        context && ca_context_play(context, 0, CA_PROP_EVENT_ID, "bell-window-system",
                                   CA_PROP_EVENT_DESCRIPTION, "Sorobina",
                                   CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", End) == CA_SUCCESS)
        return;
    QApplication::beep();
}

} // namespace sorobina
