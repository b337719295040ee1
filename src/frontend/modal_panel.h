#pragma once
#include <vector>

#include "engine/component.h"

namespace citydrive {

class Engine;

/// Marks the panel it sits on as a dialog: while it is up, the keys, the gamepad and the keyboard focus are
/// its alone, and (unless `stopsTime` is cleared) the game's time is held as under the pause, to run on as it
/// was found when the dialog closes. Dialogs stack in the order they opened: the last one is the top one,
/// the focus stays inside it and starts on its `firstSelected`.
///
/// What a dialog means for the keys is the front end's to apply (it reads Top); this component only keeps
/// the stack and the time's hold.
class ModalPanel : public Component {
  public:
    GameObject* firstSelected = nullptr;  ///< the control the focus starts on; scene data, default none
                                          ///< (the first control in reading order)
    bool stopsTime = true;                ///< holds the game's time while up; scene data, default true

    ~ModalPanel() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The top dialog up in `engine`'s scenes, or null when none is.
    static ModalPanel* Top(const Engine& engine);

  private:
    static std::vector<ModalPanel*>& Open();
    void Forget();
};

}  // namespace citydrive
