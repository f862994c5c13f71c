// port_state.cpp — the backend's services and the settings, shared by the port's pieces.
#include "platform/port/port_state.h"

#include "platform/pc/machine.h"
#include "platform/platform.h"

namespace {

// One record holds all that the port's pieces share, filled by useBackend and emptied by
// forgetBackend. backend() and settings() return references into it, so a caller that needs the
// old values across changeSettings must copy them first.
struct Shared {
    port::Backend backend;
    port::SettingsStore store;
    port::Settings settings;
};

Shared shared;

} // namespace

namespace port {

const Backend& backend() {
    return shared.backend;
}

uint64_t wallMillis() {
    return shared.backend.wallMillis ? shared.backend.wallMillis() : 0;
}

const Settings& settings() {
    return shared.settings;
}

void changeSettings(const Settings& settings) {
    // What save returns becomes the settings in use; without a save the change lives only in
    // memory.
    shared.settings = shared.store.save ? shared.store.save(settings) : settings;
}

bool gameReadsKeys() {
    return platform::getVector(platform::KeyboardVector) != pc::biosKeyboardHandler;
}

void useBackend(const Backend& backend, const SettingsStore& store) {
    shared.backend = backend;
    shared.store = store;
    shared.settings = store.load ? store.load() : defaultSettings();
}

void forgetBackend() {
    shared = Shared{};
}

} // namespace port
