/*
 * Opens SDL game controllers and turns their events into writes on a GamepadMapping. Start opens
 * the pads already present and Feed those that arrive later; both go through Open, which keeps one
 * handle per instance id in open_. The pads share a single mapping, which does not know which of
 * them set a value.
 */
#include "app/gamepads.h"

#include <optional>

#include "app/front_end_notes.h"
#include "app/gamepad_mapping.h"

namespace citydrive {

namespace {

// Buttons without a PadButton, such as the stick clicks, give nullopt, and Feed then leaves the
// mapping as it was.
std::optional<PadButton> ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

std::optional<PadAxis> AxisFromSdl(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool Gamepads::Start() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        FrontEndNotef("Game controllers are not read: {}", SDL_GetError());
        return false;
    }
    // Set only after SDL has started, so that the destructor gives back exactly the one start made
    // here.
    started_ = true;
    // Pads already plugged in arrive as "device added" events too; opening twice is harmless (one handle per
    // instance id is kept).
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
    return true;
}

Gamepads::~Gamepads() {
    // The handles are closed first, while the controller subsystem they belong to is still
    // running.
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // A device index shifts as pads come and go, while the instance id stays the same for as long
    // as the pad is connected, so the id is the map key.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (open_.count(id)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        open_[id] = pad;
        const char* name = SDL_GameControllerName(pad);
        FrontEndNotef("Game controller connected: {}", name ? name : "unnamed");
    }
}

bool Gamepads::Feed(const SDL_Event& e, GamepadMapping& mapping) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here "which" is a device index, as Open expects; in the removed event below it is an
            // instance id and can be looked up in open_ directly.
            Open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
                FrontEndNote("Game controller disconnected");
            }
            // The mapping cannot tell one pad's input from another's, so all of it is let go, even
            // when the id was not in open_.
            mapping.Release();
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto button = ButtonFromSdl(e.cbutton.button))
                mapping.SetButton(*button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // SDL axis values run from -32768 to 32767, so a stick at its lowest end gives
            // slightly less than -1; GamepadMapping clamps when it reads.
            if (auto axis = AxisFromSdl(e.caxis.axis))
                mapping.SetAxis(*axis, static_cast<float>(e.caxis.value) / 32767.0f);
            return true;
        default:
            return false;
    }
}

}  // namespace citydrive
