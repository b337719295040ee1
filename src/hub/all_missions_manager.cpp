/*
 * Passes mission requests to the manager of the right mission kind, opens and closes the mission
 * containers, and ties each kind's levels to the save record. The kHubKinds table links a kind's
 * key, its manager field and its call interface, and the lookups and loops work from it. Two
 * strings steer the rest: missionTypeSelected picks the manager for starting, quitting, resetting
 * and rewards, while drivingCarType decides which call interface and random offers apply. Start
 * has to run first, since it publishes the hub and gives the managers their progress lists.
 */
#include "hub/all_missions_manager.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "kit/traffic_controller.h"
#include "missions/cars_mission_manager.h"
#include "missions/mission_kind.h"
#include "missions/mission_manager.h"
#include "missions/moto_mission_manager.h"
#include "state/save_manager.h"
#include "state/time_format.h"

namespace citydrive {

namespace {

using H = AllMissionsManager;

/// How the hub reaches one mission kind: the kind (its type key), the scene field holding its manager, and
/// for the kinds offered as calls the entry of `SpecialMissionsContainer` that is its call interface.
struct HubKind {
    const MissionKind* kind;
    // Names a field of the hub, not a manager, so the constant table can exist before any hub
    // does. Applied as `this->*entry.manager`, it reads the field's current value, which is null
    // when the scene sets none.
    MissionManager* H::*manager;
    // An index into SpecialMissionsContainer. Taxi uses 0, so test whether a value is present, not
    // whether the number is nonzero.
    std::optional<size_t> callInterface;
};

/// In registration order.
const std::array<HubKind, 6> kHubKinds{{
    {&MissionKinds::police, &H::policeMissionsManager, 1},
    {&MissionKinds::checkpoint, &H::checkpointsMissionManager, std::nullopt},
    {&MissionKinds::collect, &H::collectMissionManager, std::nullopt},
    {&MissionKinds::van, &H::vanMissionsManager, std::nullopt},
    {&MissionKinds::taxi, &H::taxiMissionManager, 0},
    {&MissionKinds::bus, &H::busMissionManager, std::nullopt},
}};

// Keys must match exactly; one such as "none" gives null. The result points into kHubKinds itself,
// which lets callers compare entries by address.
const HubKind* HubKindOf(std::string_view key) {
    for (const HubKind& entry : kHubKinds)
        if (key == entry.kind->typeKey) return &entry;
    return nullptr;
}

/// The call kind (police, taxi) whose vehicle has type key `key`; null for every other key.
const HubKind* CallKindOf(std::string_view key) {
    // Tests for presence, so taxi with index 0 counts as a call kind.
    const HubKind* entry = HubKindOf(key);
    return entry && entry->callInterface ? entry : nullptr;
}

// An index beyond the list or an empty slot is passed over, so a scene may have fewer call
// interfaces than the table names.
void SetEntryActive(const std::vector<GameObject*>& list, size_t index, bool active) {
    if (index < list.size() && list[index]) list[index]->SetActive(active);
}

}  // namespace

// Gives the hub published in Start, so code that runs earlier cannot count on it.
AllMissionsManager* MissionHub() {
    return AllMissionsManager::instance_;
}

void AllMissionsManager::Start() {
    PublishInstance(instance_);
    TrafficController::RegisterGate(this);
    // The containers are off while the managers receive their progress lists and come back on in
    // EnableCarMission, so whatever is enabled there finds the lists in place.
    DisableMissions();
    InitiateMissions();
    EnableCarMission();
    ChangePlayerStatus("none");
}

void AllMissionsManager::Update() {
    CheckPlayerStatus();
}

void AllMissionsManager::OnDestroy() {
    // Pairs with RegisterGate in Start: the controller was given a bare pointer to this hub, which
    // must not stay registered after the hub is gone.
    TrafficController::UnregisterGate(this);
}

// --- Dispatch ------------------------------------------------------------------------------------------

MissionManager* AllMissionsManager::ManagerForKey(const std::string& key) const {
    // Null has two causes, an unknown key or a manager the scene left unset, and callers treat
    // them alike. `->` binds tighter than `->*`, so the field is taken from the entry and then
    // applied to this hub.
    const HubKind* entry = HubKindOf(key);
    return entry ? this->*entry->manager : nullptr;
}

// missionTypeSelected must already name the kind, as it is only looked up here. Without a manager
// for it no mission starts and the call interfaces stay as they are.
void AllMissionsManager::StartMission() {
    inMission = true;
    MissionManager* manager = ManagerForKey(missionTypeSelected);
    if (manager == nullptr) return;
    manager->StartChoosenMission();
    // Calls (police, taxi) keep their interface open during their own mission.
    if (const MissionKind* kind = MissionKinds::Find(missionTypeSelected); kind && !kind->hidesStarters)
        CloseSpecialMissions();
}

void AllMissionsManager::QuitMissionButton() {
    // A quit ends the level cleanly at any moment, also during a scripted moment (a police scene, a fare
    // getting in or out, a bus stop); the out-of-vehicle grace running out quits the same way. Every
    // manager's QuitMission keeps this rule: it stops the sequence it runs, gives the player the camera and
    // the controls back, empties the seats, and leaves no clock running that could act later.
    inMission = false;
    // Turns back on the containers that EnableOnlyActiveMissions switched off, so they are active
    // by the time the manager's QuitMission runs.
    EnableCarMission();
    if (MissionManager* manager = ManagerForKey(missionTypeSelected)) manager->QuitMission();
}

void AllMissionsManager::ResetMissionButton() {
    // Unlike quitting, a reset is refused while the player is busy; the press is dropped, not kept
    // for later.
    if (IsPlayerBusy) return;
    if (MissionManager* manager = ManagerForKey(missionTypeSelected)) manager->ResetMission();
}

// Like the two calls below, this goes to the manager of the selected kind and does nothing when
// there is none.
void AllMissionsManager::GetReward() {
    if (MissionManager* manager = ManagerForKey(missionTypeSelected)) manager->GetReward();
}

void AllMissionsManager::GetDoubleReward() {
    if (MissionManager* manager = ManagerForKey(missionTypeSelected)) manager->GetDoubleReward();
}

void AllMissionsManager::GetMoreTime() {
    if (MissionManager* manager = ManagerForKey(missionTypeSelected)) manager->GetMoreTime();
}

// Uses activeInHierarchy, so a screen that is on inside a switched-off parent does not count. The
// scan covers the kinds in kHubKinds, which does not list carsMissionManager or
// motoMissionManager.
bool AllMissionsManager::AnyMissionScreenOpen() const {
    for (const HubKind& entry : kHubKinds) {
        const MissionManager* manager = this->*entry.manager;
        if (manager == nullptr) continue;
        for (const GameObject* screen : manager->missionScreens)
            if (screen != nullptr && screen->activeInHierarchy()) return true;
    }
    return false;
}

// `shown` is recognised by address and left alone. Other managers are touched only if their offer
// screen is visible, so one that shows just its other screens keeps them.
void AllMissionsManager::CloseOffersBesides(const MissionManager& shown) {
    for (const HubKind& entry : kHubKinds) {
        MissionManager* manager = this->*entry.manager;
        if (manager == nullptr || manager == &shown) continue;
        const GameObject* offer = ValueAt(manager->missionScreens, MissionScreen::Offer);
        if (offer == nullptr || !offer->activeInHierarchy()) continue;
        // The request is withdrawn as well as the screens closed; closing them alone would only
        // take the offer out of sight.
        manager->CancelRandomMission();
        manager->CloseMissionScreens();
    }
}

// Gives 0 when no manager matches, which a caller cannot tell from a mission that pays nothing.
int32_t AllMissionsManager::GetCurrentMissionReward() {
    MissionManager* manager = ManagerForKey(missionTypeSelected);
    return manager ? manager->CurrentReward() : 0;
}

// --- Containers ----------------------------------------------------------------------------------------

void AllMissionsManager::DisableMissions() {
    for (GameObject* container : MissionsContainers)
        if (container) container->SetActive(false);
}

// Turns on all containers, not just one for cars, and then opens the call interface that fits the
// vehicle being driven.
void AllMissionsManager::EnableCarMission() {
    for (GameObject* container : MissionsContainers)
        if (container) container->SetActive(true);
    EnableSpecialMissions();
}

// `to` serves both as a manager's missionGroupID and as an index into MissionsContainers, so the
// two numberings must agree. Starter screens of the other groups close first, while their
// containers may still be active. With four containers, 2 leaves the third on and turns off the
// rest.
void AllMissionsManager::EnableOnlyActiveMissions(int32_t to) {
    for (const HubKind& entry : kHubKinds)
        if (MissionManager* manager = this->*entry.manager; manager && manager->missionGroupID != to)
            manager->CloseStarterScreens();
    // The index is widened to a signed type so that a negative `to` matches nothing: -1 switches
    // off all containers. Compared as unsigned, -1 would become a huge number instead.
    for (size_t i = 0; i < MissionsContainers.size(); ++i)
        if (MissionsContainers[i]) MissionsContainers[i]->SetActive(static_cast<int64_t>(i) == to);
}

// --- Registration --------------------------------------------------------------------------------------

void AllMissionsManager::InitiateMissions() {
    for (const HubKind& entry : kHubKinds) InitKindMissions(this->*entry.manager, *entry.kind);
}

// This and the five functions below each register one kind the way InitiateMissions does for all
// of them. Running one again gives the manager a new missionFinished list, so a pointer to the old
// list no longer follows its progress.
void AllMissionsManager::InitPoliceMissions() {
    InitKindMissions(policeMissionsManager, MissionKinds::police);
}
void AllMissionsManager::InitCheckPointMissions() {
    InitKindMissions(checkpointsMissionManager, MissionKinds::checkpoint);
}
void AllMissionsManager::InitCollectCoinsMissions() {
    InitKindMissions(collectMissionManager, MissionKinds::collect);
}
void AllMissionsManager::InitVanMissions() {
    InitKindMissions(vanMissionsManager, MissionKinds::van);
}
void AllMissionsManager::initTaxiMissions() {
    InitKindMissions(taxiMissionManager, MissionKinds::taxi);
}
void AllMissionsManager::InitBusMissions() {
    InitKindMissions(busMissionManager, MissionKinds::bus);
}

// Gives the manager a progress list with one number per level, in one of three ways: zeros for a
// kind not yet initiated, a copy when the stored length fits, or a resized list when it does not.
// Without a manager or a SaveManager it logs and returns, leaving missionFinished untouched.
void AllMissionsManager::InitKindMissions(MissionManager* manager, const MissionKind& kind) {
    if (manager == nullptr) {
        Log::Warningf("AllMissionsManager on \"{}\": no {} is set; its levels are not registered", name(),
                      kind.managerName);
        return;
    }
    SaveManager* saves = SaveManager::Instance;
    if (saves == nullptr) {
        Log::Warningf("AllMissionsManager on \"{}\": there is no SaveManager; {} levels are not registered",
                      name(), kind.typeKey);
        return;
    }
    // Holds pointers to the SaveManager members and the state list of this kind, which lets one
    // function serve all kinds.
    const MissionSaveOps& ops = kind.save;
    const size_t levels = manager->missionsList.size();
    // isTesting takes this branch whatever is stored, so a test run registers zeros for the kind
    // in place of its earlier progress.
    if (!(saves->*ops.isInitiated)() || isTesting) {
        auto fresh = std::make_shared<std::vector<int32_t>>(levels, 0);
        (saves->*ops.registerList)(fresh);
        manager->missionFinished = fresh;
    } else {
        const SharedIntList& stored = saves->state.*ops.list;
        // Filled with zeros at the scene's length first, so levels the record does not cover start
        // at 0.
        auto copy = std::make_shared<std::vector<int32_t>>(levels, 0);
        if (stored->size() == levels) {
            std::copy(stored->begin(), stored->end(), copy->begin());
            // The manager gets a vector of its own here, so writing to missionFinished does not by
            // itself change the stored list.
            manager->missionFinished = copy;
        } else {
            // Levels were added to or removed from the scene: keep what the record knows of the levels that
            // remain, open the new ones, and store the list in its new length.
            const size_t kept = std::min(stored->size(), levels);
            // Stored 1, 1, 1 becomes 1, 1, 1, 0, 0 with five levels and 1, 1 with two. Entries are
            // matched by position, so a level inserted in the middle takes the number stored for
            // the one that was there, and those after it shift too; add new levels at the end.
            std::copy_n(stored->begin(), kept, copy->begin());
            // `stored` is a reference into the record, so its numbers are copied out before
            // registerList is called.
            auto resized = std::make_shared<std::vector<int32_t>>(*copy);
            (saves->*ops.registerList)(resized);
            manager->missionFinished = resized;
        }
    }
    // Comes after the branches because by then missionFinished is set in each of them, so the
    // starters are enabled with the progress known.
    if (!kind.hidesStarters) manager->EnableMissionStarters();
}

// --- Special missions ----------------------------------------------------------------------------------

void AllMissionsManager::EnableSpecialMissions() {
    const HubKind* call = CallKindOf(drivingCarType);
    // In a vehicle without calls nothing changes, so an interface that is already open stays open;
    // CloseSpecialMissions is what shuts it.
    if (call == nullptr) return;
    // The other call interfaces close before this one opens.
    for (const HubKind& entry : kHubKinds)
        if (entry.callInterface && &entry != call)
            SetEntryActive(SpecialMissionsContainer, *entry.callInterface, false);
    // The index can be read without a check because CallKindOf returns only entries that have one.
    // In a police car entry 0 has just been closed and entry 1 opens.
    SetEntryActive(SpecialMissionsContainer, *call->callInterface, true);
}

// Goes through the whole container, including entries no kind in the table points to.
void AllMissionsManager::CloseSpecialMissions() {
    for (GameObject* entry : SpecialMissionsContainer)
        if (entry) entry->SetActive(false);
}

void AllMissionsManager::StartSpecialMission() {
    // Cancelling still under way is called off for all six managers before a new request is made:
    // four do it through CancelCount, while bus and collect only have their flag cleared.
    for (MissionManager* manager :
         {policeMissionsManager, vanMissionsManager, taxiMissionManager, checkpointsMissionManager})
        if (manager) manager->CancelCount();
    for (MissionManager* manager : {busMissionManager, collectMissionManager})
        if (manager) manager->isCanceling = false;
    // Only a police or taxi vehicle leads to a request; in others the call ends with the resets
    // above. The interface opens even when that kind's manager is unset.
    if (const HubKind* call = CallKindOf(drivingCarType)) {
        if (MissionManager* manager = this->*call->manager) manager->RequestRandomMission();
        EnableSpecialMissions();
    }
}

// Withdraws only the offer of the vehicle being driven and leaves its interface open.
void AllMissionsManager::RejectSpecialMission() {
    if (const HubKind* call = CallKindOf(drivingCarType))
        if (MissionManager* manager = this->*call->manager) manager->CancelRandomMission();
}

// Unlike RejectSpecialMission, this clears the requests of both call kinds whatever the player
// drives.
void AllMissionsManager::ResetSpecialMissionStarterUI() {
    for (const HubKind& entry : kHubKinds)
        if (entry.callInterface)
            if (MissionManager* manager = this->*entry.manager) manager->CancelRandomMission();
}

// --- Time ----------------------------------------------------------------------------------------------

void AllMissionsManager::PauseTime(bool to) {
    // Resuming always sets 1, not the scale from before the pause, so slow motion does not survive
    // a pause.
    Time::SetTimeScale(to ? 0.0f : 1.0f);
}

bool AllMissionsManager::gamePaused() {
    // A scale other than exactly 1 counts as paused, so slow motion at 0.5 does too. The exact
    // comparison works after PauseTime because it writes the literal 1.
    return Time::timeScale() != 1.0f;
}

std::string AllMissionsManager::FormatTime(float time) {
    return FormatMissionTime(time);
}

std::string AllMissionsManager::FormatTimeShort(float time) {
    return FormatMissionTimeShort(time);
}

// --- Registration of the component ---------------------------------------------------------------------

CITYDRIVE_COMPONENT(AllMissionsManager) {
    using H = AllMissionsManager;
    // Scene data and buttons refer to these quoted names, odd spellings such as "VehicleContols"
    // included, so correcting one here would cut the link to scenes that use it.
    type.Field("isTesting", &H::isTesting)
        .Field("MissionsContainers", &H::MissionsContainers)
        .Field("SpecialMissionsContainer", &H::SpecialMissionsContainer)
        .Field("policeMissionsManager", &H::policeMissionsManager)
        .Field("checkpointsMissionManager", &H::checkpointsMissionManager)
        .Field("collectMissionManager", &H::collectMissionManager)
        .Field("vanMissionsManager", &H::vanMissionsManager)
        .Field("busMissionManager", &H::busMissionManager)
        .Field("taxiMissionManager", &H::taxiMissionManager)
        .Field("carsMissionManager", &H::carsMissionManager)
        .Field("motoMissionManager", &H::motoMissionManager)
        .Field("PlayerControls", &H::PlayerControls)
        .Field("VehicleContols", &H::VehicleContols)
        .Field("PedestrianTextureList", &H::PedestrianTextureList)
        .Field("PedestrianMalesTextureList", &H::PedestrianMalesTextureList)
        .Operation("StartMission", &H::StartMission)
        .Operation("QuitMissionButton", &H::QuitMissionButton)
        .Operation("ResetMissionButton", &H::ResetMissionButton)
        .Operation("GetReward", &H::GetReward)
        .Operation("GetDoubleReward", &H::GetDoubleReward)
        .Operation("GetMoreTime", &H::GetMoreTime)
        .Operation("GetCurrentMissionReward", &H::GetCurrentMissionReward)
        .Operation("DisableMissions", &H::DisableMissions)
        .Operation("EnableCarMission", &H::EnableCarMission)
        .Operation("EnableOnlyActiveMissions", &H::EnableOnlyActiveMissions)
        .Operation("InitiateMissions", &H::InitiateMissions)
        .Operation("InitPoliceMissions", &H::InitPoliceMissions)
        .Operation("InitCheckPointMissions", &H::InitCheckPointMissions)
        .Operation("InitCollectCoinsMissions", &H::InitCollectCoinsMissions)
        .Operation("InitVanMissions", &H::InitVanMissions)
        .Operation("initTaxiMissions", &H::initTaxiMissions)
        .Operation("InitBusMissions", &H::InitBusMissions)
        .Operation("InitCarsMissions", &H::InitCarsMissions)
        .Operation("InitMotoMissions", &H::InitMotoMissions)
        .Operation("EnableSpecialMissions", &H::EnableSpecialMissions)
        .Operation("CloseSpecialMissions", &H::CloseSpecialMissions)
        .Operation("StartSpecialMission", &H::StartSpecialMission)
        .Operation("RejectSpecialMission", &H::RejectSpecialMission)
        .Operation("ResetSpecialMissionStarterUI", &H::ResetSpecialMissionStarterUI)
        .Operation("PauseTime", &H::PauseTime)
        .Operation("gamePaused", &H::gamePaused)
        .Operation("CheckPlayerStatus", &H::CheckPlayerStatus)
        .Operation("ChangePlayerStatus", &H::ChangePlayerStatus)
        .Operation("DisablePlayerControls", &H::DisablePlayerControls)
        .Operation("EnablePlayerControls", &H::EnablePlayerControls)
        .Operation("RegisterMissionStartVehicle", &H::RegisterMissionStartVehicle)
        .Operation("ResetMissionVehicleState", &H::ResetMissionVehicleState)
        .Operation("ShowMissionCar", &H::ShowMissionCar)
        .Operation("HideMissionCar", &H::HideMissionCar)
        .Operation("IsPlayerInAnotherVehicle", &H::IsPlayerInAnotherVehicle)
        .Operation("isPlayerInMissionWithSameCar", &H::isPlayerInMissionWithSameCar)
        .Operation("SetPlayerBusy", &H::SetPlayerBusy)
        .Operation("SetFreezeInOutVehicle", &H::SetFreezeInOutVehicle);
    // These two calls add further operations to the same type, so the list above is not the full
    // set a scene can call.
    H::DescribeOfferOperations(type);
    H::DescribePassangerOperations(type);
}

}  // namespace citydrive
