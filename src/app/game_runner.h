#pragma once
// One run of the game, shared by `play` (windowed or headless), `demo` and `screenshot`: the engine with the
// run's services, the first scene, and the frame step that merges the devices' input with a script's.
//
// Every frame of the engine lasts 1/60 s whatever the mode: headless runs step as fast as they can, the
// window paces the same frames to the clock. So a recording made in the window replays frame for frame
// headless, and the same seed and script always give the same game.
#include <array>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/gamepad_mapping.h"
#include "app/input_recorder.h"
#include "app/menu_navigation.h"
#include "app/overlay_keys.h"
#include "app/run_options.h"
#include "app/script_player.h"
#include "app/touch_controls.h"
#include "app/ui_element_list.h"
#include "app/ui_pointer.h"
#include "engine/engine.h"

namespace citydrive {

class FrontEndPump;

class GameRunner {
  public:
    /// Real seconds of one engine frame.
    static constexpr float kFrameSeconds = 1.0f / RunOptions::kFramesPerSecond;

    /// Messages that are not log lines (files that cannot be written) go to `err`, which must outlive it.
    explicit GameRunner(RunOptions options, std::ostream& err);
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    /// Installs the services, seeds the generator, reads the script and loads the first scene. False with
    /// the reason in `error` when the run cannot start.
    bool Start(std::string& error);

    // Devices (between frames).
    void SetDeviceKey(Key key, bool held);
    /// Lets go of every key the devices hold (the window lost focus).
    void ReleaseDeviceKeys();
    /// The pointer on the canvas and whether it is pressed.
    void SetPointer(Vec2 canvas, bool held);
    /// A tap of the devices on a UI control; delivered inside the next frame.
    void QueuePress(const PressTarget& target);
    /// A tap on one of the front end's overlay buttons ("@skip-video", ...); delivered inside the next frame.
    void QueueOverlayPress(const std::string& overlay);
    /// Focus loss holds the game's time and lets go of the keys; focus back releases the hold, so the time
    /// runs as the game has set it (a video that ended meanwhile does not start it before).
    void SetFocused(bool focused);
    bool focused() const { return focused_; }

    /// Runs one frame: the script's next input, the merged keys, one engine step.
    void RunFrame();
    /// The run is over: a quit step, the end of a headless script or run length, or the game quitting.
    bool finished() const { return finished_; }
    void Stop() { finished_ = true; }
    /// Runs frames until the run is over, then Finish().
    int RunHeadless();
    /// Writes the recording and the snapshot the options ask for; 0, or 1 when a file (these, or a script's
    /// dump) could not be written.
    int Finish();

    /// The keyboard and gamepad focus on the UI (the front end draws it and hides it on pointer use).
    MenuNavigation& navigation() { return navigation_; }
    /// The focused button of the overlay that covers the game ("@rate", ...), or "" while none shows.
    const std::string& overlayFocus() const { return overlayKeys_.focused(); }
    /// The UI elements shown now (what CollectUiElements gives), from a list kept until the scenes change.
    const std::vector<UiElement>& UiElementsNow();
    /// The game controllers' state, merged with the keys and axes every frame (buttons as their keys).
    GamepadMapping& gamepad() { return gamepad_; }
    /// The on-screen touch controls (steer, gas, brake, door), merged like the pad.
    TouchControls& touch() { return touch_; }
    Engine& engine() { return *engine_; }
    AppServices& services() { return services_; }
    const RunOptions& options() const { return options_; }
    uint32_t seed() const { return seed_; }
    long long framesRun() const { return framesRun_; }

  private:
    struct QueuedTap {
        PressTarget target;          ///< a device tap on a control
        std::string overlay;         ///< or an overlay button
        std::optional<size_t> step;  ///< or a script click: its step index and target
        std::string scriptTarget;
    };
    void DeliverTaps();
    void DeliverScriptClick(const QueuedTap& tap);
    bool PressOverlay(const std::string& overlay);
    void Teleport(const ScriptAction& action);
    void ApplyKeys(const ScriptFrame& frame);
    void ApplyFocus(bool focused);
    GameObject* FindObject(const std::string& reference) const;
    /// The snapshot of this moment written to `path`; false with the reason in `error`.
    bool WriteSnapshot(const std::string& path, std::string& error) const;

    RunOptions options_;
    std::ostream& err_;
    std::unique_ptr<Engine> engine_;
    AppServices services_;
    FrontEndPump* pump_ = nullptr;
    std::optional<ScriptPlayer> script_;
    std::optional<InputRecorder> recorder_;
    uint32_t seed_ = 0;

    /// Hands this frame's keys to the top of the screen: an overlay of the front end takes them all, a dialog
    /// the focus and all but the back key. True when the world behind hears them.
    bool RouteKeysToTheTop(MenuNavigation::KeyStates& keys);
    void ApplyDeviceAxes(bool worldListens);
    MenuNavigation navigation_;
    OverlayKeys overlayKeys_;
    UiElementList uiElements_;
    GamepadMapping gamepad_;
    TouchControls touch_;
    bool deviceAxesSet_ = false;  ///< the pad or a touch control moved an axis last frame: they let go once
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<bool, kKeys> deviceKeys_{};
    std::array<bool, kKeys> latchedKeys_{};  ///< pressed and let go again between two frames
    Vec2 pointer_{0, 0};
    bool pointerHeld_ = false;
    bool pointerLatched_ = false;
    std::optional<Vec2> scriptPointer_;
    std::vector<QueuedTap> taps_;

    bool focused_ = true;  ///< its address also names the hold a lost focus keeps on the time

    bool outputFailed_ = false;  ///< a script's dump could not be written
    long long framesRun_ = 0;
    long long frameLimit_ = -1;
    bool finished_ = false;
};

}  // namespace citydrive
