#pragma once

namespace citydrive {

/// Whether the device can reach the internet; the game asks before it offers adverts.
class Network {
  public:
    virtual ~Network() = default;
    virtual bool IsReachable() const = 0;
};

}  // namespace citydrive
