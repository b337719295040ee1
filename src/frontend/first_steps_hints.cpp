/*
 * Shows a fixed list of hints one at a time and keeps in the preference store which are done.
 * Start loads those marks into done_, and Update works on the first hint not yet done, so one that
 * must wait for its moment holds back those after it. MarkDone retires a hint once its time is up
 * or the player drives.
 */
#include "frontend/first_steps_hints.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "engine/ui/text.h"
#include "hub/all_missions_manager.h"
#include "platform/preference_store.h"

namespace citydrive {

const std::array<FirstStepsHints::Hint, 4> FirstStepsHints::kHints = {{
    {"hintGetIn", "Walk up to a car and press E to get in", Moment::OnFoot, true, false},
    {"hintStarter", "Glowing rings start missions: drive into one", Moment::Driving, false, true},
    {"hintGateCash", "Gate cash, top left, is what the gate runs pay", Moment::Any, false, true},
    {"hintPickups", "Pickups: drive or walk over the coins lying about", Moment::Any, false, true},
}};

void FirstStepsHints::Start() {
    // A store that cannot be read shows no hints: better none than the same ones every run.
    try {
        const PreferenceStore& store = gameObject().scene().engine().services().preferences();
        for (size_t i = 0; i < kHints.size(); ++i) done_[i] = store.GetInt(kHints[i].key, 0) == 1;
    } catch (const PreferenceStoreError& e) {
        Log::Warningf("The first-run hints could not be read; none are shown: {}", e.what());
        done_.fill(true);
    }
    Show(nullptr);
}

// Memory is marked before the store, so a failed write still lets the list move on during this
// run. The clock restarts to give the next hint its full time.
void FirstStepsHints::MarkDone(size_t index) {
    done_[index] = true;
    clock_ = 0;
    try {
        gameObject().scene().engine().services().preferences().SetInt(kHints[index].key, 1);
    } catch (const PreferenceStoreError& e) {
        Log::Warningf("A first-run hint could not be kept as seen: {}", e.what());
    }
}

void FirstStepsHints::Show(const Hint* hint) {
    showing_ = hint;
    if (hint && hintText) hintText->text = hint->text;
    if (hintPanel && hintPanel->activeSelf() != (hint != nullptr)) hintPanel->SetActive(hint != nullptr);
}

void FirstStepsHints::Update() {
    const AllMissionsManager* hub = MissionHub();
    const bool driving = hub && hub->drivingCarType != "none";
    size_t current = 0;
    while (current < kHints.size() && done_[current]) ++current;
    // Driving retires such a hint even if it was never on screen; the second loop then skips later
    // hints done in earlier runs.
    if (current < kHints.size() && kHints[current].doneWhenDriving && driving) MarkDone(current++);
    while (current < kHints.size() && done_[current]) ++current;
    if (current == kHints.size()) {
        Show(nullptr);
        return;
    }
    const Hint& hint = kHints[current];
    bool blocked = hub && hub->inMission;
    for (const GameObject* b : blockers) blocked = blocked || (b && b->activeInHierarchy());
    // For a hint not meant for any moment, both sides must agree: on foot, an OnFoot hint gives
    // false == false and fits, while a Driving hint gives true == false and waits.
    const bool fits = hint.when == Moment::Any || (hint.when == Moment::Driving) == driving;
    if (blocked || !fits) {
        Show(nullptr);
        return;
    }
    Show(&hint);
    if (!hint.timed) return;
    // Reached only while the hint is showing, so time spent hidden does not count towards
    // secondsShown.
    clock_ += Time::deltaTime();
    if (clock_ >= secondsShown) MarkDone(current);
}

CITYDRIVE_COMPONENT(FirstStepsHints) {
    type.Field("hintPanel", &FirstStepsHints::hintPanel)
        .Field("hintText", &FirstStepsHints::hintText)
        .Field("blockers", &FirstStepsHints::blockers)
        .Field("secondsShown", &FirstStepsHints::secondsShown);
}

}  // namespace citydrive
