/*
 * Compares the save record in the preference store with the state the save manager holds in
 * memory, and returns the first mismatch as words for a report, or an empty string when they
 * agree.
 */
#include "app/autopilot/kept_progress.h"

#include <optional>

#include "engine/engine.h"
#include "platform/preference_store.h"
#include "state/helper.h"
#include "state/money_format.h"
#include "state/save_manager.h"

namespace citydrive {

std::string KeptProgress::Check(Engine& engine) {
    const SaveManager* saves = SaveManager::Instance;
    if (saves == nullptr) return {};
    std::string text;
    try {
        PreferenceStore& store = engine.services().preferences();
        // Asked before the read, so that a missing or non-string entry gets its own message.
        if (store.KindOf(SaveManager::kSaveKey) != PreferenceKind::String)
            return "the store holds no save record, though the game holds " + MoneyText(saves->state.money);
        text = store.GetString(SaveManager::kSaveKey);
    } catch (const PreferenceStoreError& error) {
        return std::string("the store cannot be read: ") + error.what();
    }
    const std::optional<SaveState> stored = Helper<SaveState>::Deserialize(text);
    if (!stored) return "the stored save record cannot be read";
    if (SameValues(*stored, saves->state)) return {};
    // SameValues has already found a difference, so when the money agrees it must lie elsewhere in
    // the record.
    if (stored->money != saves->state.money) {
        return "the store holds " + MoneyText(stored->money) + " of the " + MoneyText(saves->state.money) +
               " the game holds";
    }
    return "the stored save record is not the one the game holds (money agrees, progress does not)";
}

}  // namespace citydrive
