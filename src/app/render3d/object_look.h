#pragma once
#include <cstdint>

namespace citydrive {

class GameObject;

/// A number that picks how `object` looks in this run (a car's paint, a walker's skin and trousers): the
/// same for the same object of a game played with the same seed, so one seed gives one picture, and spread
/// over objects and seeds. It is made from the object's serial in its scene and the run's seed alone,
/// never from where the object lies in memory.
uint32_t ObjectLook(const GameObject& object, uint32_t seed);

}  // namespace citydrive
