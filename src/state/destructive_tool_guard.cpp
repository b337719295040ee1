/*
 * Lets a destructive action through only on a repeated call, using one pending question and the
 * time it was asked.
 */
#include "state/destructive_tool_guard.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "frontend/notification_window.h"
#include "platform/application.h"

namespace citydrive {

bool DestructiveToolGuard::Allow(Engine& engine, const std::string& tool, const std::string& question) {
    if (!engine.services().application().developerTools) {
        asked_ = false;
        Log::Infof(
            "{}: the developer tools are off in this run (start it with --developer-tools); nothing is "
            "deleted",
            tool);
        return false;
    }
    const float now = engine.time().unscaledElapsed();
    // Asked at 10 s, a call at 15 s still confirms; a later one asks again and restarts the wait.
    if (asked_ && now - askedAt_ <= kConfirmSeconds) {
        // The confirmation is used up, so the next call has to ask again.
        asked_ = false;
        return true;
    }
    asked_ = true;
    askedAt_ = now;
    Log::Warningf("{}: {}", tool, question);
    if (NotificationWindow::instance != nullptr && !NotificationWindow::instance->destroyed())
        NotificationWindow::instance->StartNotification(question);
    return false;
}

}  // namespace citydrive
