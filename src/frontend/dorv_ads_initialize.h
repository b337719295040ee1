#pragma once
#include "engine/component.h"

namespace citydrive {

/// Starts the ads package when its scene starts. The package takes repeated starts calmly, so scenes place
/// one wherever adverts are wanted without asking whether the splash already did.
class DorvAdsInitialize : public Component {
  public:
    void Start() override;
};

}  // namespace citydrive
