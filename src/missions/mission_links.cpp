/*
 * Looks up four scene singletons for a mission component and logs a warning when one is absent.
 * The named functions differ only in the pointer and label they give one shared template.
 */
#include "missions/mission_links.h"

#include "engine/component.h"
#include "engine/log.h"
#include "hub/all_missions_manager.h"
#include "state/audio_manager.h"
#include "state/save_manager.h"
#include "state/update_money_garage.h"

namespace citydrive {

namespace {
template <class T>
T* Reach(T* instance, const Component& caller, const char* what) {
    // The pointer goes back unchanged, null included, so callers must test it before use.
    if (instance == nullptr)
        Log::Warningf("{} on \"{}\": there is no {} in the scene; the step is skipped", caller.typeName(),
                      caller.name(), what);
    return instance;
}
}  // namespace

AllMissionsManager* MissionHub(const Component& caller) {
    // The inner call has no argument, so it picks another overload and does not recurse.
    return Reach(MissionHub(), caller, "AllMissionsManager");
}
SaveManager* MissionSaves(const Component& caller) {
    return Reach(SaveManager::Instance, caller, "SaveManager");
}
AudioManager* MissionSounds(const Component& caller) {
    return Reach(AudioManager::Instance, caller, "AudioManager");
}
UpdateMoneyGarage* MissionMoneyDisplay(const Component& caller) {
    return Reach(UpdateMoneyGarage::Instance, caller, "UpdateMoneyGarage");
}

}  // namespace citydrive
