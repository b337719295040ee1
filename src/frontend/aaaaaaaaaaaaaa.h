#pragma once
// Developer shortcut: adds 100000 to the save record's money. Registered for scenes only in developer
// builds, so no player reaches it.
#include <cstdint>

#include "engine/component.h"

namespace citydrive {

class AAAAAAAAAAAAAA : public Component {
  public:
    /// Money added per press.
    static constexpr int32_t kFreeMoney = 100000;

    void ZZZZZZZZZZFreeMoney();
};

}  // namespace citydrive
