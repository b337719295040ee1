#pragma once

namespace citydrive {

class Engine;
class GameObject;

/// The object that is the player now: the vehicle the player drives, else the walking character (both
/// through the kit's TrafficController), else an object tagged "Player". Null when there is none.
GameObject* FindPlayerObject(Engine& engine);

}  // namespace citydrive
