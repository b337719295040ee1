#pragma once
// Object operations as game scripts use them, on the current engine.
#include <functional>

#include "engine/game_object.h"
#include "engine/math.h"

namespace citydrive {

class Scene;

/// Destroys the object (and its descendants) at the end of the frame, or after `delaySeconds` of scaled time.
/// Null is ignored.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component);
/// Keeps the object (a root) alive across scene changes.
void DontDestroyOnLoad(GameObject* object);

/// A copy of `original` and its descendants in the active scene (or under `parent`), awake at once when
/// active. Objects built from a scene file are rebuilt from their file description, with their references
/// inside the copy pointing into the copy.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);

/// World placement Instantiate gives a copy before it wakes.
struct InstantiatePose {
    Vec3 position{0, 0, 0};     ///< world position
    Quat rotation{1, 0, 0, 0};  ///< world rotation
};

/// Builds a copy of an object that has a blueprint, placed at `pose` when given (before it wakes);
/// installed by the scene loader.
using BlueprintInstantiator = std::function<GameObject*(const GameObject& original, Scene& into,
                                                        Transform* parent, const InstantiatePose* pose)>;
void SetBlueprintInstantiator(BlueprintInstantiator instantiator);

}  // namespace citydrive
