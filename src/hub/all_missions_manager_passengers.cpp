// The hub's passengers on board: how many ride along and in which skin, shown on the seat figures of the
// vehicle the player drives. The taxi and school bus add and remove passengers; the hub only displays them.
// Every seated figure wears the skin of the passenger who got in last.
#include "engine/log.h"
#include "engine/type_registry.h"
#include "hub/all_missions_manager.h"
#include "kit/car_components.h"
#include "state/money_math.h"
#include "world/pedestrian_skin.h"
#include "world/pedestrians_skin_manager.h"

namespace citydrive {

namespace {

const std::vector<GameObject*>* SeatsOf(const GameObject* vehicle) {
    const auto* car = vehicle != nullptr ? vehicle->GetComponent<CarComponents>() : nullptr;
    return car != nullptr ? &car->passangers : nullptr;
}

}  // namespace

void AllMissionsManager::AddPassanger(int32_t amount, TextureRef textureIndex) {
    carryingPassangers = true;
    textureNumber = std::move(textureIndex);
    passangerAmount = SaturatingAdd(passangerAmount, amount);
    RefreshPassangerOnBoard();
}

void AllMissionsManager::RefreshPassangerOnBoard() {
    const std::vector<GameObject*>* seats = SeatsOf(CurrentPlayer());
    if (seats == nullptr) {
        // Passengers ride only in a car the player drives; on foot or on a bike nothing is shown.
        Log::Infof("AllMissionsManager on \"{}\": the player is in no car; no passengers are shown", name());
        return;
    }
    for (size_t i = 0; i < seats->size(); ++i) {
        GameObject* seat = (*seats)[i];
        if (seat == nullptr) continue;
        const bool taken = static_cast<int64_t>(i) < passangerAmount;
        seat->SetActive(taken);
        if (!taken) continue;
        const auto* skin = seat->GetComponent<PedestriansSkinManager>();
        ApplySkin(skin != nullptr ? skin->passangerMat : nullptr, textureNumber,
                  "seat \"" + seat->name() + "\"");
    }
}

void AllMissionsManager::RemovePassanger() {
    if (passangerAmount <= 0) {
        // Nobody is on board: the count stays at 0 instead of going negative.
        Log::Warningf("AllMissionsManager on \"{}\": no passenger on board to remove", name());
        ResetPassangerList();
        return;
    }
    const bool last = passangerAmount == 1;
    passangerAmount -= 1;
    if (last) ResetPassangerList();
    RefreshPassangerOnBoard();
}

void AllMissionsManager::ResetPassangerList() {
    if (const std::vector<GameObject*>* seats = SeatsOf(MissionUsedVehicle))
        for (GameObject* seat : *seats)
            if (seat != nullptr) seat->SetActive(false);
    passangerAmount = 0;
    carryingPassangers = false;
    carHoldingPassangers.clear();
}

void AllMissionsManager::DescribePassangerOperations(TypeBuilder<AllMissionsManager>& type) {
    using H = AllMissionsManager;
    type.Field("carryingPassangers", &H::carryingPassangers)
        .Field("passangerAmount", &H::passangerAmount)
        .Field("textureNumber", &H::textureNumber)
        .Field("carHoldingPassangers", &H::carHoldingPassangers)
        .Operation("RefreshPassangerOnBoard", &H::RefreshPassangerOnBoard)
        .Operation("RemovePassanger", &H::RemovePassanger)
        .Operation("ResetPassangerList", &H::ResetPassangerList);
}

}  // namespace citydrive
