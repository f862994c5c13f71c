// sdl_pad.cpp — SDL's game controllers as the port's pads: a controller's buttons by the one pad
// table (port/pad_table.h), its triggers and left stick as axes. What each input presses is the
// port's (port/pad.cpp).
#include "platform/sdl/sdl_pad.h"

#include "platform/port/pad.h"
#include "platform/port/pad_table.h"
#include "platform/port/port.h"

namespace {

// A further pad finds no free slot in addPad and is left unopened, so its buttons are ignored.
constexpr int MaxPads = 4;

// The pad table keeps SDL's button numbers as plain numbers.
static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_START == 6 &&
                  SDL_CONTROLLER_BUTTON_LEFTSHOULDER == 9 && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14,
              "SDL's game controller buttons as the pad table numbers them");

// A slot is free when its controller pointer is null; its id means something only while the
// pointer is set, since removePad leaves the old id behind.
struct Pads {
    SDL_GameController* controllers[MaxPads];
    SDL_JoystickID ids[MaxPads];
    bool opened;
};

Pads state;

// The pointer is tested before the id because 0 is a valid instance id: an empty, zeroed slot
// would otherwise match the first pad. Returns -1 for a pad that is not open.
int slotOf(SDL_JoystickID id) {
    for (int i = 0; i < MaxPads; ++i) {
        if (state.controllers[i] && state.ids[i] == id)
            return i;
    }
    return -1;
}

// SDL names a pad in two ways: by device index when it is added, which shifts as pads come and go,
// and by instance id in every later event. The slot keeps the instance id, and the port knows the
// pad by it too.
void addPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex))
        return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (slotOf(id) >= 0)
        return; // pads plugged in at the start are announced twice
    for (int i = 0; i < MaxPads; ++i) {
        if (state.controllers[i])
            continue;
        state.controllers[i] = SDL_GameControllerOpen(deviceIndex);
        if (!state.controllers[i])
            return;
        state.ids[i] = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(state.controllers[i]));
        port::padPlugged(int(state.ids[i]), SDL_GameControllerName(state.controllers[i]));
        return;
    }
}

void removePad(int slot) {
    port::padUnplugged(int(state.ids[slot]));
    SDL_GameControllerClose(state.controllers[slot]);
    state.controllers[slot] = nullptr;
}

} // namespace

namespace sdl {

// If the subsystem does not start, opened stays false: the game runs without pads, padClose has
// nothing to undo, and a later call tries again.
void padOpen() {
    if (state.opened)
        return;
    state = Pads{};
    state.opened = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Pads already plugged in arrive as SDL_CONTROLLERDEVICEADDED events.
}

void padClose() {
    if (!state.opened)
        return;
    // Controllers are closed while their subsystem still runs; quitting it first would leave these
    // pointers stale.
    for (SDL_GameController* c : state.controllers) {
        if (c)
            SDL_GameControllerClose(c);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    state = Pads{};
}

bool padEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        addPad(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        int slot = slotOf(e.cdevice.which);
        if (slot >= 0)
            removePad(slot);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        // A negative input is a button the pad table gives no use. The event is still taken, so it
        // goes no further.
        int input = port::padInputOfSdlButton(e.cbutton.button);
        if (slotOf(e.cbutton.which) >= 0 && input >= 0) {
            port::padButton(int(e.cbutton.which), port::PadInput(input),
                            e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        return true;
    }
    // Values go on as SDL gives them, -32768 to 32767 for the stick and 0 to 32767 for a trigger;
    // no dead zone or threshold is applied here. The right stick falls to default and does
    // nothing.
    case SDL_CONTROLLERAXISMOTION: {
        int id = int(e.caxis.which);
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            port::padAxis(id, port::PadAxis::LeftTrigger, e.caxis.value);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            port::padAxis(id, port::PadAxis::RightTrigger, e.caxis.value);
            break;
        case SDL_CONTROLLER_AXIS_LEFTX:
            port::padAxis(id, port::PadAxis::LeftX, e.caxis.value);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            port::padAxis(id, port::PadAxis::LeftY, e.caxis.value);
            break;
        default:
            break;
        }
        return true;
    }
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true; // the game controller events above carry the same
    default:
        return false;
    }
}

} // namespace sdl
