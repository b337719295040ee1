#include "app/session_snapshot.h"

#include <fmt/format.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/hub_probe.h"
#include "app/shared_screen_ids.h"
#include "app/sound_cue_probe.h"
#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "platform/preference_store.h"
#include "state/helper.h"
#include "state/save_manager.h"
#include "state/save_state_json.h"

namespace citydrive {

namespace {

/// Floats as their shortest text reads back (0.1 rather than 0.100000001), so the snapshot stays readable.
double Number(float value) {
    // fmt writes the shortest decimal that reads back as the same float, and stod turns it into
    // the nearest double. The texts "inf" and "nan" parse too, so such values pass through here;
    // nlohmann writes them as null when the JSON is dumped.
    return std::stod(fmt::format("{}", value));
}

nlohmann::ordered_json Numbers(std::initializer_list<float> values) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (float v : values) list.push_back(Number(v));
    return list;
}

/// The transforms section, by id in the order ids were first met. An ordered JSON object finds a key by
/// walking its entries, so filling one entry by entry costs the square of the objects (a million objects
/// never finished); the entries are gathered here with an index and handed over whole at the end.
class TransformEntries {
  public:
    /// Sets the entry of `id`, in place when the id was met before (a later object of the same id wins).
    void Set(const std::string& id, nlohmann::ordered_json entry) {
        const auto [found, added] = index_.try_emplace(id, entries_.size());
        if (added) {
            entries_.emplace_back(id, std::move(entry));
        } else {
            entries_[found->second].second = std::move(entry);
        }
    }
    bool Contains(const std::string& id) const { return index_.count(id) != 0; }
    const nlohmann::ordered_json& At(const std::string& id) const { return entries_[index_.at(id)].second; }

    /// The object, keys in the order they were first set.
    nlohmann::ordered_json Take() {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        auto& members = object.get_ref<nlohmann::ordered_json::object_t&>();
        // Every key is set once above, so the members go in as they are, without a search each.
        auto& list = static_cast<nlohmann::ordered_json::object_t::Container&>(members);
        list.reserve(entries_.size());
        for (auto& [id, entry] : entries_) list.emplace_back(std::move(id), std::move(entry));
        entries_.clear();
        index_.clear();
        return object;
    }

  private:
    std::vector<std::pair<std::string, nlohmann::ordered_json>> entries_;
    std::unordered_map<std::string, size_t> index_;
};

struct Sections {
    nlohmann::ordered_json texts = nlohmann::ordered_json::array();
    nlohmann::ordered_json ids = nlohmann::ordered_json::array();
    TransformEntries transforms;
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    /// Entries of the objects that stand in for an old shared id, by their own id, for the aliases.
    std::map<std::string, std::vector<nlohmann::ordered_json>, std::less<>> aliasTexts, aliasButtons;
    std::set<std::string, std::less<>> shownIds;
};

/// Every object of the tree, `shown` while it and all its ancestors are active: texts and ids only of the
/// shown ones (as the snapshot always gave them), transforms and buttons of all.
void Walk(GameObject& object, bool parentShown, Sections& out) {
    if (object.destroyed()) return;
    const bool shown = parentShown && object.activeSelf();
    const bool aliased = !SharedScreenIds::RetiredFor(object.id()).empty();
    if (!object.id().empty()) {
        if (shown) out.ids.push_back(object.id());
        if (shown && aliased) out.shownIds.insert(object.id());
        const Transform& t = object.transform();
        const Vec3 p = t.position();
        out.transforms.Set(object.id(), {{"position", Numbers({p.x, p.y, p.z})},
                                         {"heading", Number(YawOf(t.rotation()))},
                                         {"active", shown}});
    }
    if (shown) {
        for (const Text* text : object.GetComponents<Text>()) {
            if (!text->enabled()) continue;
            nlohmann::ordered_json entry;
            entry["id"] = object.id();
            entry["name"] = object.name();
            entry["text"] = text->text;
            entry["color"] = Numbers({text->color.r, text->color.g, text->color.b, text->color.a});
            if (aliased) out.aliasTexts[object.id()].push_back(entry);
            out.texts.push_back(std::move(entry));
        }
    }
    for (const Button* button : object.GetComponents<Button>()) {
        nlohmann::ordered_json entry = {{"id", object.id()},
                                        {"name", object.name()},
                                        {"shown", shown && button->enabled()},
                                        {"interactable", button->interactable}};
        if (aliased) out.aliasButtons[object.id()].push_back(entry);
        out.buttons.push_back(std::move(entry));
    }
    for (Transform* child : object.transform().children()) Walk(child->gameObject(), shown, out);
}

/// Each old shared id reported as the kind's object it stands for now (the one shown, else the first kind's),
/// after the objects' own entries, so a check written for the shared row reads what it always read.
void AddSharedScreenAliases(Sections& out) {
    for (const std::string_view retired : SharedScreenIds::All()) {
        std::string chosen;
        for (const std::string& counterpart : SharedScreenIds::CounterpartsOf(retired)) {
            if (!out.transforms.Contains(counterpart)) continue;
            if (chosen.empty()) chosen = counterpart;
            if (out.shownIds.contains(counterpart)) {
                chosen = counterpart;
                break;
            }
        }
        if (chosen.empty()) continue;
        const std::string alias(retired);
        if (out.shownIds.contains(chosen)) out.ids.push_back(alias);
        out.transforms.Set(alias, out.transforms.At(chosen));
        const auto copyAs = [&](const auto& entries, nlohmann::ordered_json& list) {
            const auto found = entries.find(chosen);
            if (found == entries.end()) return;
            for (nlohmann::ordered_json entry : found->second) {
                entry["id"] = alias;
                list.push_back(std::move(entry));
            }
        };
        copyAs(out.aliasTexts, out.texts);
        copyAs(out.aliasButtons, out.buttons);
    }
}

nlohmann::ordered_json Sounds(const AudioSystem& audio) {
    nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
    for (const PlayedSound& sound : audio.played()) {
        // An empty cue becomes null and a missing clip an empty name, so the entries all have the
        // same keys.
        const std::string cue = SoundCueOf(sound.clip);
        sounds.push_back(
            {{"cue", cue.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(cue)},
             {"clip", sound.clip ? sound.clip->name : std::string()},
             {"source", sound.sourceName},
             {"time", Number(sound.time)},
             {"gameTime", Number(sound.gameTime)},
             {"frame", sound.frame}});
    }
    return sounds;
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
    // Reached only by a value outside the three cases.
    return "info";
}

nlohmann::ordered_json SaveRecord(Engine& engine) {
    PreferenceStore& store = engine.services().preferences();
    // A missing record gives null, one that does not deserialize gives "unreadable", and a
    // PreferenceStoreError gives its message, so a store that cannot be read still leaves a
    // snapshot. Readers must expect a string where the save object would be.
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
    Sections sections;
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (GameObject* root : scene->rootObjects()) Walk(*root, true, sections);
    AddSharedScreenAliases(sections);

    nlohmann::ordered_json snapshot;
    snapshot["scene"] = engine.activeScene().name();
    snapshot["texts"] = std::move(sections.texts);
    snapshot["objects"] = std::move(sections.ids);
    if (const std::optional<HubState> hub = ReadHubState()) {
        snapshot["hub"] = {{"drivingCarType", hub->drivingCarType},
                           {"inMission", hub->inMission},
                           {"missionTypeSelected", hub->missionTypeSelected}};
    } else {
        snapshot["hub"] = nullptr;
    }
    snapshot["timeScale"] = engine.time().scale();
    snapshot["save"] = SaveRecord(engine);
    snapshot["frame"] = engine.time().frames();
    snapshot["time"] = Number(engine.time().unscaledElapsed());
    snapshot["gameTime"] = Number(engine.time().elapsed());
    snapshot["audioPaused"] = engine.audio().paused;
    snapshot["transforms"] = sections.transforms.Take();
    snapshot["buttons"] = std::move(sections.buttons);
    snapshot["sounds"] = Sounds(engine.audio());
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    for (const LogLine& line : engine.log().lines())
        log.push_back({{"level", LevelName(line.level)}, {"text", line.text}, {"frame", line.frame}});
    snapshot["log"] = std::move(log);
    return snapshot;
}

}  // namespace citydrive
