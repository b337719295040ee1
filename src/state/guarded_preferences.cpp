#include "state/guarded_preferences.h"

#include "engine/log.h"
#include "engine/services.h"
#include "frontend/notification_window.h"
#include "platform/preference_batch.h"
#include "platform/preference_store.h"

namespace citydrive {

std::string GuardedPreferences::FailureLine(const PreferenceStoreError& error) {
    return std::string("Progress could not be saved: ") + CauseText(error.cause());
}

void GuardedPreferences::Tell(Services& services, const std::string& line) {
    if (services.storeFailureReported()) return;
    // The line waits for a scene that has one: the player is told once they can see it.
    if (NotificationWindow::instance == nullptr || NotificationWindow::instance->destroyed()) return;
    NotificationWindow::instance->StartNotification(line);
    services.SetStoreFailureReported(true);
}

bool GuardedPreferences::Commit(Services& services, const PreferenceBatch& batch, std::string_view what) {
    try {
        services.preferences().Apply(batch);
    } catch (const PreferenceStoreError& error) {
        Log::Errorf("{} could not be saved: {}", what, error.what());
        Tell(services, FailureLine(error));
        return false;
    }
    services.SetStoreFailureReported(false);
    return true;
}

bool GuardedPreferences::DeleteAll(Services& services, std::string_view what) {
    try {
        services.preferences().DeleteAll();
    } catch (const PreferenceStoreError& error) {
        Log::Errorf("{} could not be saved: {}", what, error.what());
        Tell(services, FailureLine(error));
        return false;
    }
    services.SetStoreFailureReported(false);
    return true;
}

std::optional<int32_t> GuardedPreferences::ReadInt(Services& services, const std::string& key,
                                                   int32_t fallback) {
    try {
        return services.preferences().GetInt(key, fallback);
    } catch (const PreferenceStoreError& error) {
        Log::Errorf("The preference \"{}\" could not be read: {}", key, error.what());
        return std::nullopt;
    }
}

}  // namespace citydrive
