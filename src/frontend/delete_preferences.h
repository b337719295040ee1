#pragma once
// Developer shortcut: erases every stored preference (the save record, the older money counter, the gate
// marks and the vendors' sales). The record in memory stays until the next start. Registered for scenes
// only in developer builds, so no player reaches it, and even there it works only in a run started with the
// developer tools on, and asks first.
#include "engine/component.h"
#include "state/destructive_tool_guard.h"

namespace citydrive {

class DeletePreferences : public Component {
  public:
    /// Asks first: deletes on a second call within DestructiveToolGuard::kConfirmSeconds, and only in a run
    /// with the developer tools on.
    void DeleteAllPreferences();

  private:
    DestructiveToolGuard guard_;
};

}  // namespace citydrive
