/*
 * Shows one message at a time on a countdown: StartNotification fills the timer, Update drains it
 * by the frame time, and reaching zero hides the text object.
 */
#include "frontend/notification_window.h"

#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "engine/ui/text.h"

namespace citydrive {

void NotificationWindow::Start() {
    PublishInstance(instance);
    // A store failure while the scene started is told now that there is a line to tell it on.
    if (std::string pending = gameObject().scene().engine().services().TakePendingStoreNotice();
        !pending.empty())
        StartNotification(std::move(pending));
}

void NotificationWindow::Update() {
    // Without this test the timer would keep falling and the text would be hidden again every
    // frame.
    if (!showing) return;
    notificationDuration -= Time::deltaTime();
    if (notificationDuration <= 0.0f) DisableNotification();
}

void NotificationWindow::StartNotification(std::string to) {
    showing = true;
    // A message arriving with 1 second left gets the full 3. The timer is set before the text
    // check, so showing still clears itself when there is no text widget.
    notificationDuration = kDuration;
    if (notificationText == nullptr) {
        Log::Warningf("NotificationWindow on \"{}\": notificationText is not set; \"{}\" is not shown",
                      name(), to);
        return;
    }
    notificationText->text = std::move(to);
    notificationText->gameObject().SetActive(true);
}

void NotificationWindow::DisableNotification() {
    // The leftover time does not matter, since the next StartNotification refills it.
    showing = false;
    if (notificationText != nullptr) notificationText->gameObject().SetActive(false);
}

CITYDRIVE_COMPONENT(NotificationWindow) {
    type.Field("notificationText", &NotificationWindow::notificationText)
        .Field("notificationDuration", &NotificationWindow::notificationDuration)
        .Field("showing", &NotificationWindow::showing)
        .Operation("StartNotification", &NotificationWindow::StartNotification)
        .Operation("DisableNotification", &NotificationWindow::DisableNotification);
}

}  // namespace citydrive
