#pragma once
// The start gate of a self-contained gate mission: entering it offers the mission, the start button reveals
// the course and hides every other start gate. A mission finished in an earlier run (its preference mark
// under `missionName` is 3) keeps its gate hidden. Gate missions pay into the older money counter only and
// never touch the mission hub.
#include <cstdint>
#include <string>

#include "engine/component.h"

namespace citydrive {

class MissionStart : public Component {
  public:
    /// Preference key naming the mission being run.
    static constexpr const char* kActiveMissionKey = "Active Mission Number";
    /// Stored value that marks a mission as finished.
    static constexpr int32_t kFinished = 3;

    std::string missionName;                  ///< preference key whose value 3 marks it finished; scene data
    int32_t activeMissionNumber = 0;          ///< this mission's number; scene data, default 0
    GameObject* missionStarters = nullptr;    ///< every start gate, hidden while a mission runs; default none
    GameObject* thisMissionStart = nullptr;   ///< this gate; default none
    GameObject* missionToActivate = nullptr;  ///< the mission's course; default none
    GameObject* thisMissionStartGUI = nullptr;  ///< the offer panel with the start button; default none
    GameObject* waypointController = nullptr;   ///< the course's checkpoint sequence; default none
    GameObject* waypointArrow = nullptr;        ///< arrow to the next checkpoint; default none
    GameObject* checkpointsGUIText = nullptr;   ///< checkpoint counter on screen; default none

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void StartMission();
    /// Marks this mission finished under `missionName`.
    void MissionCompleted();
};

}  // namespace citydrive
