/*
 * Runs preference reads and writes so that a PreferenceStoreError ends as a log line and a return
 * value. Commit and DeleteAll follow the same path: on failure Tell passes FailureLine's text to
 * the player, on success Recovered clears what was reported. That state, a reported flag and a
 * pending notice, is held by Services, so callers that pass the same Services share it. ReadInt
 * only logs and leaves it alone.
 */
#include "state/guarded_preferences.h"

#include "engine/log.h"
#include "engine/services.h"
#include "frontend/notification_window.h"
#include "platform/preference_batch.h"
#include "platform/preference_store.h"

namespace citydrive {

namespace {
/// A write worked: what the player was told no longer holds, and the next failure is news again.
void Recovered(Services& services) {
    services.SetStoreFailureReported(false);
    // The returned notice is dropped: a line still waiting for a notification window would report
    // a failure that is over.
    services.TakePendingStoreNotice();
}
}  // namespace

std::string GuardedPreferences::FailureLine(const PreferenceStoreError& error) {
    using Cause = PreferenceStoreError::Cause;
    // This text stands for Cause::Other, which has no wording of its own.
    const char* why = "the save file could not be written";
    switch (error.cause()) {
        case Cause::NoSpace:
            why = "no space left on the device";
            break;
        case Cause::ReadOnly:
            why = "the save file is read-only";
            break;
        case Cause::Locked:
            why = "another program is using the save file";
            break;
        case Cause::Other:
            break;
    }
    return std::string("Progress could not be saved: ") + why;
}

void GuardedPreferences::Tell(Services& services, const std::string& line) {
    if (services.storeFailureReported()) return;
    // Set before the line is shown or left pending, so in both cases later failures stay quiet
    // until Recovered clears the flag.
    services.SetStoreFailureReported(true);
    // Before the scene's notification line has started (a failure while the scene starts), the line waits
    // for it.
    if (NotificationWindow::instance == nullptr || NotificationWindow::instance->destroyed()) {
        services.SetPendingStoreNotice(line);
        return;
    }
    NotificationWindow::instance->StartNotification(line);
}

bool GuardedPreferences::Commit(Services& services, const PreferenceBatch& batch, std::string_view what) {
    try {
        services.preferences().Apply(batch);
    } catch (const PreferenceStoreError& error) {
        Log::Errorf("{} could not be saved: {}", what, error.what());
        Tell(services, FailureLine(error));
        return false;
    }
    Recovered(services);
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
    Recovered(services);
    return true;
}

std::optional<int32_t> GuardedPreferences::ReadInt(Services& services, const std::string& key,
                                                   int32_t fallback) {
    try {
        return services.preferences().GetInt(key, fallback);
    } catch (const PreferenceStoreError& error) {
        Log::Errorf("The preference \"{}\" could not be read: {}", key, error.what());
        // Not `fallback`, so that a caller can tell an unreadable store from a missing key;
        // Money_System refuses to add to a total it could not read.
        return std::nullopt;
    }
}

}  // namespace citydrive
