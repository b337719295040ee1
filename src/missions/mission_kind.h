#pragma once
// What one mission kind is, as data: its type key, offer texts, close delay, the flags of the contract it
// follows and its save list. The shared MissionManager reads its kind's entry; a kind's own code holds only
// what no entry can say. Adding a kind means adding an entry here and a manager that names it.
#include <array>
#include <cstdint>
#include <string_view>

#include "state/save_state.h"

namespace citydrive {

class SaveManager;

/// The save record list of a kind and the save manager's operations on it.
struct MissionSaveOps {
    SharedIntList SaveState::*list;                    ///< the record's list, one entry per level
    bool (SaveManager::*isInitiated)() const;          ///< the list exists in the record
    void (SaveManager::*registerList)(SharedIntList);  ///< stores a new list (and writes the record)
    void (SaveManager::*finish)(int32_t);              ///< marks a level finished (and writes the record)
};

/// Texts of a kind that needs a vehicle.
struct MissionVehicleMessages {
    const char* startMessage;  ///< vehicle-required screen when a starter is touched with the wrong vehicle
    const char* continueMessage;  ///< vehicle-required screen at a goal reached with the wrong vehicle
    const char* outOfVehicleDescription;  ///< out-of-vehicle screen while the grace runs
};

struct MissionKind {
    const char* typeKey;          ///< the hub's type key ("checkpoint")
    const char* managerName;      ///< the manager component's name, for messages
    const char* title;            ///< offer title; the level number follows when `titleNumbered`
    bool titleNumbered;           ///< the title ends with the level number (index + 1)
    const char* description;      ///< offer description; null where the level supplies it
    float closeDelay;             ///< seconds the offer stays after the player left the starter
    float startCancelDelay;       ///< `cancelDelay` at construction, seconds
    bool typeKeyFromField;        ///< the manager hands its `missionsType` to the hub instead of `typeKey`
    bool requiresVehicle;         ///< vehicle rule at the starter and the out-of-vehicle guard while running
    bool countdown;               ///< "3", "2", "1", "GO" before the level runs; otherwise it runs at once
    bool recordsOnFinish;         ///< reaching the last goal records the level in the save record
    bool hidesStarters;           ///< offered only as calls: starters stay hidden, the special interface open
    bool showsReject;             ///< the offer screen shows `rejectMissionButton`
    bool beeps;                   ///< timer colours and the last-ten-seconds beeps
    bool resetsSpecialStarterUI;  ///< leaving a starter also resets the special-mission starter interface
    MissionVehicleMessages vehicle;  ///< texts of the vehicle rule; empty where `requiresVehicle` is clear
    MissionSaveOps save;             ///< where the kind's progress is kept
};

namespace MissionKinds {
extern const MissionKind police;
extern const MissionKind checkpoint;
extern const MissionKind collect;
extern const MissionKind van;
extern const MissionKind bus;
extern const MissionKind taxi;

/// The six kinds in the hub's dispatch order: police, checkpoint, collect, van, bus, taxi.
const std::array<const MissionKind*, 6>& All();
/// The kind whose type key is `key`; null for "none", "normalCar", "moto" and any other text.
const MissionKind* Find(std::string_view key);
}  // namespace MissionKinds

/// Seconds the countdown starts from.
inline constexpr float kCountdownStart = 3.0f;
/// The whole second below which the first timer beep sounds, and what `finalNumber` returns to.
inline constexpr int32_t kFirstBeepSecond = 10;
/// Seconds added by the more-time offer.
inline constexpr float kMoreTimeSeconds = 60.0f;
/// Default seconds of grace out of the mission vehicle.
inline constexpr float kOutOfVehicleGrace = 10.0f;

/// Screens of every manager, by index in `missionScreens`.
namespace MissionScreen {
inline constexpr int32_t Offer = 0;
inline constexpr int32_t Countdown = 1;
inline constexpr int32_t Running = 2;
inline constexpr int32_t Finished = 3;
inline constexpr int32_t Failed = 4;
inline constexpr int32_t VehicleRequired = 5;
inline constexpr int32_t OutOfVehicle = 6;
}  // namespace MissionScreen

}  // namespace citydrive
