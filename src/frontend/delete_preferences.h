#pragma once
// Developer shortcut: erases every stored preference (the save record, the older money counter, the gate
// marks and the vendors' sales). The record in memory stays until the next start. Registered for scenes
// only in developer builds, so no player reaches it.
#include "engine/component.h"

namespace citydrive {

class DeletePreferences : public Component {
  public:
    void DeleteAllPreferences();
};

}  // namespace citydrive
