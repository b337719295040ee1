/*
 * Wipes the whole preference store when called by name, once the guard lets the call through; the
 * name is registered only in builds that define CITYDRIVE_DEVELOPER_TOOLS.
 */
#include "frontend/delete_preferences.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "platform/preference_store.h"

namespace citydrive {

void DeletePreferences::DeleteAllPreferences() {
    if (!guard_.Allow(gameObject().scene().engine(), "DeletePreferences",
                      "use it again within 5 seconds to delete every stored preference, the save included"))
        return;
    // A store failure stops at the log, so the closing warning appears only after DeleteAll has
    // returned normally.
    try {
        gameObject().scene().engine().services().preferences().DeleteAll();
    } catch (const PreferenceStoreError& error) {
        Log::Errorf("DeletePreferences: the preferences could not be deleted: {}", error.what());
        return;
    }
    Log::Warning("*** All preferences deleted ***");
}

#ifdef CITYDRIVE_DEVELOPER_TOOLS
CITYDRIVE_COMPONENT(DeletePreferences) {
    type.Operation("DeleteAllPreferences", &DeletePreferences::DeleteAllPreferences);
}
#endif

}  // namespace citydrive
