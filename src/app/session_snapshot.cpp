#include "app/session_snapshot.h"

#include "app/hub_probe.h"
#include "engine/engine.h"
#include "engine/ui/text.h"
#include "platform/preference_store.h"
#include "state/helper.h"
#include "state/save_manager.h"
#include "state/save_state_json.h"

namespace citydrive {

namespace {

void Walk(GameObject& object, nlohmann::ordered_json& texts, nlohmann::ordered_json& ids) {
    if (!object.activeSelf() || object.destroyed()) return;
    if (!object.id().empty()) ids.push_back(object.id());
    for (const Text* text : object.GetComponents<Text>()) {
        if (!text->enabled()) continue;
        nlohmann::ordered_json entry;
        entry["id"] = object.id();
        entry["name"] = object.name();
        entry["text"] = text->text;
        texts.push_back(std::move(entry));
    }
    for (Transform* child : object.transform().children()) Walk(child->gameObject(), texts, ids);
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

nlohmann::ordered_json SaveRecord(Engine& engine) {
    PreferenceStore& store = engine.services().preferences();
    try {
        if (!store.HasKey(SaveManager::kSaveKey)) return nullptr;
        const std::optional<SaveState> state =
            Helper<SaveState>::Deserialize(store.GetString(SaveManager::kSaveKey));
        if (!state) return "unreadable";
        return SaveStateToJson(*state);
    } catch (const PreferenceStoreError& error) {
        return std::string("the store cannot be read: ") + error.what();
    }
}

}  // namespace

nlohmann::ordered_json TakeSessionSnapshot(Engine& engine) {
    nlohmann::ordered_json texts = nlohmann::ordered_json::array();
    nlohmann::ordered_json ids = nlohmann::ordered_json::array();
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (GameObject* root : scene->rootObjects()) Walk(*root, texts, ids);

    nlohmann::ordered_json snapshot;
    snapshot["scene"] = engine.activeScene().name();
    snapshot["texts"] = std::move(texts);
    snapshot["objects"] = std::move(ids);
    if (const std::optional<HubState> hub = ReadHubState()) {
        snapshot["hub"] = {{"drivingCarType", hub->drivingCarType},
                           {"inMission", hub->inMission},
                           {"missionTypeSelected", hub->missionTypeSelected}};
    } else {
        snapshot["hub"] = nullptr;
    }
    snapshot["timeScale"] = engine.time().scale();
    snapshot["save"] = SaveRecord(engine);
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    for (const LogLine& line : engine.log().lines())
        log.push_back({{"level", LevelName(line.level)}, {"text", line.text}, {"frame", line.frame}});
    snapshot["log"] = std::move(log);
    return snapshot;
}

}  // namespace citydrive
