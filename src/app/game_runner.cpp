/*
 * Runs a game session as a chain of fixed steps, merging script steps, device keys, pointer, pad
 * and touch into one input per frame. Start builds the engine, services and first scene and must
 * succeed before frames run. RunFrame then takes the script's next frame, carries out its actions,
 * hands the merged keys to the top screen layer and steps the engine. Clicks and taps from all
 * sources wait in one queue, which the pump component empties inside that engine step. Between
 * frames the device setters only change stored state or add to the queue. Finish writes the
 * recording and the final snapshot and gives the exit code.
 */
#include "app/game_runner.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>

#include "app/controls_reference.h"
#include "app/front_end_notes.h"
#include "app/front_end_pump.h"
#include "app/input_script.h"
#include "app/output_file.h"
#include "app/overlay_layout.h"
#include "app/player_locator.h"
#include "app/scene_source.h"
#include "app/session_snapshot.h"
#include "app/shared_screen_ids.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "frontend/modal_panel.h"
#include "frontend/settings_menu.h"
#include "platform/application.h"
#include "platform/simulated_ads_package.h"
#include "platform/simulated_rate_popup.h"
#include "state/camera_settings.h"
#include "state/display_settings.h"
#include "state/sound_settings.h"

namespace citydrive {

namespace {

// An id comes out in the "#id" form that script targets use, so it can be copied from a message
// into a script; an object without an id shows its quoted name instead.
std::string ReferenceText(const GameObject& object) {
    return object.id().empty() ? "\"" + object.name() + "\"" : "#" + object.id();
}

}  // namespace

// Only stores the options and the stream. The engine is null until Start, which is why the focus
// and frame methods test for it.
GameRunner::GameRunner(RunOptions options, std::ostream& err) : options_(std::move(options)), err_(err) {}

GameRunner::~GameRunner() = default;

// The order matters: the script is read first because its dump targets join the output check, and
// the settings, the seed and the pump are in place before the first scene loads. A false return
// can leave the engine and some services already built.
bool GameRunner::Start(std::string& error) {
    touch_.visible = options_.touch;
    engine_ = std::make_unique<Engine>();
    engine_->log().SetEcho(options_.echoLog);
    // Info lines stay in the log (and the snapshot); on the terminal they would drown the warnings.
    engine_->log().SetEchoInfo(options_.verbose);

    std::vector<std::string> outputs;  // every file the run writes, checked before it starts
    if (!options_.scriptPath.empty()) {
        std::optional<InputScript> script = InputScript::Load(options_.scriptPath, error);
        if (!script) return false;
        // Collected before the script is moved into the player below, since its steps cannot be
        // read from here afterwards.
        for (const ScriptStep& step : script->steps)
            if (step.kind == ScriptStep::Kind::Dump) outputs.push_back(step.target);
        script_.emplace(std::move(*script), RunOptions::kFramesPerSecond);
    }
    if (!options_.recordPath.empty()) recorder_.emplace(RunOptions::kFramesPerSecond);

    std::optional<AppServices> services = AppServices::Install(*engine_, options_, error);
    if (!services) return false;
    services_ = std::move(*services);
    // Before the run, so a wrong output name costs the player nothing; the store is open, so a name that is
    // one of its files is known for what it is.
    outputs.push_back(options_.recordPath);
    outputs.push_back(options_.dumpPath);
    // Options that were not given are in the list as empty names and are skipped here.
    for (const std::string& output : outputs)
        if (!output.empty() && !OutputFile(output, services_.prefsPath).Check(error)) return false;
    SoundSettings::Load(*engine_);
    DisplaySettings::Load(*engine_);
    CameraSettings::Load(*engine_);
    SettingsMenu::keyboardControls = KeyboardControlsReference();
    SettingsMenu::padControls = GamepadAndTouchControlsReference();

    // A seed from the options repeats a run; otherwise one is drawn and logged, so that this run
    // can be repeated too. Seeding comes before the first scene loads, so whatever loading draws
    // follows the seed.
    seed_ = options_.seed ? *options_.seed : std::random_device{}();
    engine_->random().Seed(seed_);
    Log::Infof("Random seed {}", seed_);

    // First in the persistent scene, so its Update comes before every game script's.
    GameObject& pumpObject = engine_->persistentScene().CreateObject("FrontEnd");
    pump_ = &pumpObject.AddComponent<FrontEndPump>();
    // The callback holds this runner's address, which stays valid because the runner can be
    // neither copied nor moved.
    pump_->onUpdate = [this] { DeliverTaps(); };

    if (!LoadFirstScene(*engine_, options_, error)) return false;

    // Only a headless run without a script gets a frame limit; a script ends its own run, and a
    // window keeps the limit at -1, meaning none. At 60 frames per second, 2.5 seconds become 150
    // frames, and a length of zero or less takes the default.
    if (options_.headless && !script_) {
        const double seconds = options_.seconds > 0.0 ? options_.seconds : RunOptions::kDefaultSeconds;
        frameLimit_ = std::llround(seconds * RunOptions::kFramesPerSecond);
    }
    return true;
}

void GameRunner::SetDeviceKey(Key key, bool held) {
    const size_t i = static_cast<size_t>(key);
    // Index 0 is not a usable key, so the merging loops start at 1 as well; the upper bound keeps
    // the array writes in range.
    if (i == 0 || i >= kKeys) return;
    // A key pressed and let go between two frames still counts for one frame.
    if (held) latchedKeys_[i] = true;
    deviceKeys_[i] = held;
}

// The latches go too, or a key tapped just before the focus was lost would still count in the next
// frame. Keys held by a script and taps already queued are left alone.
void GameRunner::ReleaseDeviceKeys() {
    deviceKeys_.fill(false);
    gamepad_.Release();
    touch_.Release();
    latchedKeys_.fill(false);
    pointerHeld_ = pointerLatched_ = false;
}

// A press is latched like a key, but only the newest position is kept: pressed at (100, 50) and
// let go at (120, 50) between two frames, the next frame sees a press at (120, 50).
void GameRunner::SetPointer(Vec2 canvas, bool held) {
    pointer_ = canvas;
    if (held) pointerLatched_ = true;
    pointerHeld_ = held;
}

// An empty target is dropped. Recording needs an id, because a script click finds its object by
// one; without it the tap still reaches the game and only the recording lacks it.
void GameRunner::QueuePress(const PressTarget& target) {
    if (!target) return;
    if (recorder_) {
        if (!target.object->id().empty()) {
            ScriptStep click;
            click.kind = ScriptStep::Kind::Click;
            click.target = "#" + target.object->id();
            recorder_->Action(click);
        } else {
            FrontEndNotef("Recording: a tap on {} is not recorded: the object has no id",
                          ReferenceText(*target.object));
        }
    }
    taps_.push_back({target, {}, std::nullopt, {}});
}

void GameRunner::QueueOverlayPress(const std::string& overlay) {
    if (recorder_) {
        ScriptStep click;
        click.kind = ScriptStep::Kind::Click;
        click.target = overlay;
        recorder_->Action(click);
    }
    taps_.push_back({{}, overlay, std::nullopt, {}});
}

void GameRunner::SetFocused(bool focused) {
    // Tested here as well as in ApplyFocus, so that a repeated focus event adds no step to the
    // recording.
    if (focused == focused_ || !engine_) return;
    if (recorder_) {
        ScriptStep step;
        step.kind = ScriptStep::Kind::Focus;
        step.focused = focused;
        recorder_->Action(step);
    }
    ApplyFocus(focused);
}

// Script steps call this directly, since RunFrame has already recorded them; going through
// SetFocused would record the step twice.
void GameRunner::ApplyFocus(bool focused) {
    if (focused == focused_ || !engine_) return;
    focused_ = focused;
    Time& time = engine_->time();
    if (!focused) {
        ReleaseDeviceKeys();
        // The hold is named by this address, so the release must pass the same one. It is separate
        // from the time scale the game sets itself.
        time.Hold(&focused_);
        Log::Info("Window lost focus: game paused");
    } else {
        time.Release(&focused_);
        Log::Info("Window has focus again: game resumed");
    }
}

// Expects a "#id" reference and drops its first character unseen, so overlay targets must be
// sorted out before the call. Null when neither the id nor a counterpart exists.
GameObject* GameRunner::FindObject(const std::string& reference) const {
    const auto find = [this](const std::string& id) -> GameObject* {
        // The active scene is searched first and wins if both scenes hold the same id.
        for (Scene* scene : {&engine_->activeScene(), &engine_->persistentScene()})
            if (GameObject* o = scene->FindById(id)) return o;
        return nullptr;
    };
    const std::string id = reference.substr(1);
    if (GameObject* o = find(id)) return o;
    // An id of the old shared row of mission screens: the kind whose part is shown, else the first kind's.
    GameObject* first = nullptr;
    for (const std::string& counterpart : SharedScreenIds::CounterpartsOf(id)) {
        GameObject* o = find(counterpart);
        if (o && o->activeInHierarchy()) return o;
        if (!first) first = o;
    }
    return first;
}

void GameRunner::Teleport(const ScriptAction& action) {
    GameObject* player = FindPlayerObject(*engine_);
    if (!player) {
        Log::Warningf("Script step [{}]: teleport refused: there is no player object", action.index);
        return;
    }
    Vec3 to;
    // A point given in the step wins; the target object is looked up only without one.
    if (action.step.point) {
        to = *action.step.point;
    } else {
        GameObject* target = FindObject(action.step.target);
        if (!target) {
            Log::Warningf("Script step [{}]: teleport refused: no object {}", action.index,
                          action.step.target);
            return;
        }
        to = target->transform().position();
    }
    player->transform().SetPosition(to);
    // Without this the body would carry the speed and spin it had before the jump on from the new
    // place.
    if (auto* body = player->GetComponent<Rigidbody>()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocityY(0.0f);
    }
}

// Keys are merged, recorded, routed and only then given to the engine's input. Recording after the
// routing would lose the keys that an overlay or dialog takes.
void GameRunner::ApplyKeys(const ScriptFrame& frame) {
    Input& input = engine_->input();
    // Letting the key go here, before the merged state is set below, turns a key held since the
    // last frame into a new press.
    for (Key k : frame.repress) {
        input.SetKey(k, false);
        // The menus and overlays see a fresh press too, not a key held on.
        navigation_.Repress(k);
        overlayKeys_.Repress(k);
    }
    std::array<bool, kKeys> keys{};
    for (Key k : frame.held) keys[static_cast<size_t>(k)] = true;
    // The door control stands for the E key, as the pad's Y button does, so all three take the
    // same path from here on.
    if (touch_.Pressed(TouchControls::Pad::Door)) keys[static_cast<size_t>(Key::E)] = true;
    std::vector<Key> held;
    for (size_t i = 1; i < kKeys; ++i) {
        keys[i] = keys[i] || deviceKeys_[i] || latchedKeys_[i] || gamepad_.Held(static_cast<Key>(i));
        if (keys[i]) held.push_back(static_cast<Key>(i));
    }
    // Cleared once merged, so a quick tap lasts one frame and not longer.
    latchedKeys_.fill(false);
    // The recording keeps the keys as pressed: a replay moves the focus the same way, so the press it makes
    // is not recorded as a tap of its own.
    if (recorder_) recorder_->Frame(std::move(held));
    const bool worldListens = RouteKeysToTheTop(keys);
    // Keys that are up are set too; this is how releases, and keys the routing took away, reach
    // the game.
    for (size_t i = 1; i < kKeys; ++i) input.SetKey(static_cast<Key>(i), keys[i]);
    ApplyDeviceAxes(worldListens);

    // A script click puts the pointer down for this one frame and takes precedence over the device
    // pointer.
    if (scriptPointer_) {
        input.SetPointer(*scriptPointer_, true);
        scriptPointer_.reset();
    } else {
        input.SetPointer(pointer_, pointerHeld_ || pointerLatched_);
    }
    pointerLatched_ = false;
}

// Changes the key states in place, so what remains in them on return is what the game will hear.
// Presses found here join the tap queue before the engine steps, and so are delivered in the same
// frame.
bool GameRunner::RouteKeysToTheTop(MenuNavigation::KeyStates& keys) {
    // An overlay of the front end covers everything: the keys are its alone.
    std::vector<std::string> targets;
    std::string back;
    // The video is tested before the rating popup because it covers it; PressOverlay refuses the
    // popup's buttons on the same terms.
    if (services_.ads && services_.ads->VideoPlaying()) {
        targets = {"@skip-video"};
        back = "@skip-video";
    } else if (services_.ratePopup && services_.ratePopup->Visible()) {
        targets.assign(std::begin(overlay_layout::kRateTargets), std::end(overlay_layout::kRateTargets));
        back = "@rate-later";
    }
    // A back target is set exactly when an overlay is up, so it doubles as the flag for that.
    if (!back.empty()) {
        navigation_.Observe(keys);
        const std::string press = overlayKeys_.Step(targets, back, keys);
        if (!press.empty()) taps_.push_back({{}, press, std::nullopt, {}});
        keys.fill(false);
        return false;
    }
    overlayKeys_.Idle(keys);

    // A dialog keeps the focus inside it; the game behind it hears the back key alone (its panels' closing
    // and the pause follow that key), never a key that would walk, drive or get in.
    FocusScope scope;
    if (const ModalPanel* dialog = ModalPanel::Top(*engine_)) {
        scope.root = &dialog->gameObject();
        scope.first = dialog->firstSelected;
    }
    if (PressTarget press = navigation_.Step(UiElementsNow(), keys, Time::timeScale() == 0.0f, scope))
        taps_.push_back({press, {}, std::nullopt, {}});
    if (scope.root == nullptr) return true;
    // With Escape and E held under a dialog, the game hears Escape alone.
    for (size_t i = 1; i < kKeys; ++i)
        if (static_cast<Key>(i) != Key::Escape) keys[i] = false;
    return false;
}

void GameRunner::ApplyDeviceAxes(bool worldListens) {
    // The autopilot sets the same axes: a pad and touch controls at rest leave them to it.
    const auto axis = [this, worldListens](const char* name) {
        if (!worldListens) return 0.0f;  // the sticks are the top dialog's
        // Pad and touch add up within the axis range: 0.7 and 0.6 give 1, while 1 and -1 cancel
        // out and count as rest.
        return std::clamp(gamepad_.Axis(name) + touch_.Axis(name), -1.0f, 1.0f);
    };
    const bool moving = axis("Horizontal") != 0.0f || axis("Vertical") != 0.0f || axis("Run") != 0.0f;
    // One more write follows the last movement, to put the axes back to zero. With the stick at
    // 0.5 and then let go, the first frame writes 0.5, the second 0 and the third nothing. A
    // dialog that opens while the stick is pushed zeroes the axes the same way.
    if (!moving && !deviceAxesSet_) return;
    Input& input = engine_->input();
    for (const char* name : {"Horizontal", "Vertical", "Run"}) input.SetVirtualAxis(name, axis(name));
    deviceAxesSet_ = moving;
}

void GameRunner::RunFrame() {
    if (finished_ || !engine_) return;
    // Tested before the frame runs: with a limit of 150, the call after the 150th frame ends the
    // run without a step.
    if (frameLimit_ >= 0 && framesRun_ >= frameLimit_) {
        finished_ = true;
        return;
    }
    ScriptFrame frame;
    if (script_) {
        frame = script_->Next();
        // The frame that ends the run is not stepped. In a window a script that has run out does
        // not end the run; the devices play on.
        if (frame.quit || (frame.exhausted && options_.headless)) {
            finished_ = true;
            return;
        }
        for (const ScriptAction& action : frame.actions) {
            if (action.step.kind == ScriptStep::Kind::Dump) {
                // Not input: a recording of this run leaves it out.
                std::string error;
                // Written before this frame's step, so it shows the game as the previous frame
                // left it. A failure does not stop the run but makes the exit code 1.
                if (!WriteSnapshot(action.step.target, error)) {
                    err_ << "citydrive: script step [" << action.index
                         << "]: the snapshot was not written: " << error << "\n";
                    outputFailed_ = true;
                }
                continue;
            }
            if (recorder_) recorder_->Action(action.step);
            if (action.step.kind == ScriptStep::Kind::Teleport) {
                Teleport(action);
            } else if (action.step.kind == ScriptStep::Kind::Focus) {
                ApplyFocus(action.step.focused);
            } else {
                // A tap puts the pointer down on the button for the frame, as a finger would.
                if (!IsOverlayTarget(action.step.target))
                    if (GameObject* object = FindObject(action.step.target))
                        if (const auto* rect = object->GetComponent<RectTransform>())
                            scriptPointer_ = rect->CanvasRect().center();
                // Only the target's name is queued; the object is looked up again on delivery.
                QueuedTap tap;
                tap.step = action.index;
                tap.scriptTarget = action.step.target;
                taps_.push_back(std::move(tap));
            }
        }
    }
    ApplyKeys(frame);
    // The pump delivers the queued taps within this step, so the keys and the pointer must be set
    // before it.
    engine_->Step(kFrameSeconds);
    ++framesRun_;
    if (services_.application->QuitRequested()) finished_ = true;
}

void GameRunner::DeliverTaps() {
    // Taps queued while these run (a listener cannot queue one, but keep the loop safe) wait a frame.
    std::vector<QueuedTap> taps;
    taps.swap(taps_);
    for (const QueuedTap& tap : taps) {
        // Tested first because a script click leaves both the overlay and the control empty and
        // would otherwise be taken for a device tap.
        if (tap.step) {
            DeliverScriptClick(tap);
        } else if (!tap.overlay.empty()) {
            if (!PressOverlay(tap.overlay))
                FrontEndNotef("Tap on {} refused: it is not on the screen", tap.overlay);
        } else if (!Press(tap.target)) {
            FrontEndNotef("Tap on {} ignored: it no longer accepts presses",
                          ReferenceText(*tap.target.object));
        }
    }
}

// Refusals go to the engine's log with the step's index, unlike those of device taps, which are
// front end notes. The tests run from the general to the particular, so the message gives the
// first reason that applies.
void GameRunner::DeliverScriptClick(const QueuedTap& tap) {
    const size_t index = *tap.step;
    if (IsOverlayTarget(tap.scriptTarget)) {
        if (!PressOverlay(tap.scriptTarget))
            Log::Warningf("Script step [{}]: click {} refused: it is not on the screen", index,
                          tap.scriptTarget);
        return;
    }
    GameObject* object = FindObject(tap.scriptTarget);
    if (!object) {
        Log::Warningf("Script step [{}]: click {} refused: there is no such object", index, tap.scriptTarget);
        return;
    }
    if (!object->activeInHierarchy()) {
        Log::Warningf("Script step [{}]: click {} refused: it is not visible", index, tap.scriptTarget);
        return;
    }
    PressTarget target;
    target.object = object;
    // A button wins over a toggle on the same object.
    target.button = object->GetComponent<Button>();
    if (!target.button) target.toggle = object->GetComponent<Toggle>();
    if (!target.button && !target.toggle) {
        Log::Warningf("Script step [{}]: click {} refused: it has no Button", index, tap.scriptTarget);
        return;
    }
    // Successes are not logged: a replayed recording must log exactly what the recorded session did.
    if (!Press(target))
        Log::Warningf("Script step [{}]: click {} refused: it is not interactable", index, tap.scriptTarget);
}

// False when the overlay that owns the button is not on top or the name is unknown; the caller
// reports it.
bool GameRunner::PressOverlay(const std::string& overlay) {
    SimulatedAdsPackage& ads = *services_.ads;
    SimulatedRatePopup& rate = *services_.ratePopup;
    if (overlay == "@skip-video") {
        if (!ads.VideoPlaying()) return false;
        ads.Skip();
        return true;
    }
    if (!rate.Visible() || ads.VideoPlaying()) return false;
    if (overlay == "@rate")
        rate.Rate();
    else if (overlay == "@rate-later")
        rate.Later();
    else if (overlay == "@rate-never")
        rate.Never();
    else
        return false;
    return true;
}

// Needs a Start that returned true: without an engine RunFrame returns without ending the run, and
// this loop would not end.
int GameRunner::RunHeadless() {
    FrontEndNote(
        "No sound: a headless run plays none (`citydrive audio` writes what it would play to a file)");
    while (!finished_) RunFrame();
    return Finish();
}

bool GameRunner::WriteSnapshot(const std::string& path, std::string& error) const {
    // Indented by two spaces, with non-ASCII text left as it is. Invalid UTF-8 is replaced, where
    // the library's default would throw.
    const std::string text =
        TakeSessionSnapshot(*engine_).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return OutputFile(path, services_.prefsPath).Write(text + "\n", error);
}

// A recording that fails to write does not keep the snapshot from being tried; any failure,
// including an earlier script dump, gives 1.
int GameRunner::Finish() {
    int code = outputFailed_ ? 1 : 0;
    std::string error;
    if (recorder_ &&
        !OutputFile(options_.recordPath, services_.prefsPath).Write(recorder_->Script().ToText(), error)) {
        err_ << "citydrive: the recording was not written: " << error << "\n";
        code = 1;
    }
    if (!options_.dumpPath.empty() && engine_) {
        if (!WriteSnapshot(options_.dumpPath, error)) {
            err_ << "citydrive: the snapshot was not written: " << error << "\n";
            code = 1;
        }
    }
    return code;
}

// Refreshed on each call. The reference points into the runner's own list, so a later call can
// change what it shows.
const std::vector<UiElement>& GameRunner::UiElementsNow() {
    uiElements_.Refresh(*engine_);
    return uiElements_.elements();
}

}  // namespace citydrive
