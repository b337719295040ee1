#pragma once
#include "platform/network.h"

namespace citydrive {

/// Reports the network as reachable unless forced offline (`--offline`). The game's only network users are
/// the simulated ads and the system browser, so there is nothing worth probing.
class DefaultNetwork : public Network {
  public:
    bool IsReachable() const override { return !forcedOffline_; }
    void SetForcedOffline(bool offline) { forcedOffline_ = offline; }
    bool ForcedOffline() const { return forcedOffline_; }

  private:
    bool forcedOffline_ = false;
};

}  // namespace citydrive
