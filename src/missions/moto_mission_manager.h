#pragma once
#include "engine/component.h"

namespace citydrive {

/// The manager of the mission type "moto". No missions of this type exist; the hub holds it so every type
/// key has a manager, and dispatch to it does nothing.
class MotoMissionManager : public Component {};

}  // namespace citydrive
