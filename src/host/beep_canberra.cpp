#include "host/beep.h"

#include <QApplication>
#include <canberra.h>
#include <dlfcn.h>
#include <mutex>
#include <thread>

namespace sorobina {

namespace {

constexpr const char* End = nullptr;

// libcanberra and its decoders are loaded only once a sound is wanted, not with the program:
// the title screen never beeps.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_play) play = nullptr;
};

template <typename Function> bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Never unloaded, like the context that it opens.
bool LoadCanberra(Canberra& ca) {
    void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
    return library && Find(library, "ca_context_create", ca.create) &&
           Find(library, "ca_context_change_props", ca.changeProps) &&
           Find(library, "ca_context_open", ca.open) &&
           Find(library, "ca_context_destroy", ca.destroy) &&
           Find(library, "ca_context_play", ca.play);
}

struct Sound {
    Canberra ca;
    ca_context* context = nullptr;
};

Sound OpenSound() {
    Sound sound;
    Canberra& ca = sound.ca;
    if (!LoadCanberra(ca) || ca.create(&sound.context) != CA_SUCCESS)
        return {};
    ca.changeProps(sound.context, CA_PROP_APPLICATION_NAME, "Sorobina", CA_PROP_APPLICATION_ID,
                   "io.github.sorobina.Sorobina", CA_PROP_APPLICATION_ICON_NAME, "sorobina", End);
    // Fails at once when no sound server or device answers; the game then uses the toolkit's
    // beep for good.
    if (ca.open(sound.context) != CA_SUCCESS) {
        ca.destroy(sound.context);
        return {};
    }
    return sound;
}

const Sound& TheSound() {
    // Opened once, by PrepareBeep's thread or the first beep, whichever comes first (the other
    // waits), and never closed: a bell still ringing when the game ends plays out in the server.
    static const Sound sound = OpenSound();
    return sound;
}

} // namespace

void PlayBeep() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Each bell is a sound of its own: a quick second one plays over the first, not instead of
    // it. The server keeps the sample after the first, so later ones start at once.
    if (const Sound& sound = TheSound();
        sound.context &&
        sound.ca.play(sound.context, 0, CA_PROP_EVENT_ID, "bell-window-system",
                      CA_PROP_EVENT_DESCRIPTION, "Sorobina", CA_PROP_CANBERRA_CACHE_CONTROL,
                      "permanent", End) == CA_SUCCESS)
        return;
    QApplication::beep();
}

void PrepareBeep() {
    // Loading the library and reaching the sound server can take a moment; the screens go on
    // meanwhile. The game ends with _Exit, which a thread still at it does not hold up.
    static std::once_flag started;
    std::call_once(started, [] { std::thread([] { TheSound(); }).detach(); });
}

} // namespace sorobina
