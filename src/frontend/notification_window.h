#pragma once
#include <string>

#include "engine/component.h"

namespace citydrive {

class Text;

/// One line of text on screen for 3 seconds of game time; a new line replaces the old one and starts the
/// 3 seconds again. While time stands still the line stays.
class NotificationWindow : public Component {
  public:
    /// Seconds a line stays on screen.
    static constexpr float kDuration = 3.0f;

    /// The scene's notification line; set when it starts.
    static inline NotificationWindow* instance = nullptr;

    Text* notificationText = nullptr;        ///< the line; its object is shown and hidden; default none
    float notificationDuration = kDuration;  ///< seconds left on screen; 3 at construction
    bool showing = false;                    ///< a line is on screen; default false

    void Start() override;
    void Update() override;

    /// Shows `to` for 3 seconds.
    void StartNotification(std::string to);
    /// Hides the line.
    void DisableNotification();
};

}  // namespace citydrive
