#pragma once
// The scene singletons a mission reaches. Each returns null, after a log line naming the caller, when the
// scene has none, so a scene without a hub, save manager or sound player plays on without crashing.
namespace citydrive {

class AllMissionsManager;
class AudioManager;
class Component;
class SaveManager;
class UpdateMoneyGarage;

AllMissionsManager* MissionHub(const Component& caller);
SaveManager* MissionSaves(const Component& caller);
AudioManager* MissionSounds(const Component& caller);
UpdateMoneyGarage* MissionMoneyDisplay(const Component& caller);

}  // namespace citydrive
