#pragma once
#include <string>

#include "engine/component.h"

namespace citydrive {

/// A generic link button: its control passes the address to open.
class OpenURLScript : public Component {
  public:
    void OpenURL(std::string val);
};

}  // namespace citydrive
