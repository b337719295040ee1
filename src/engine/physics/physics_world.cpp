#include "engine/physics/physics_world.h"

namespace citydrive {

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DispatchCallbacks() {}
void PhysicsWorld::OnSceneUnloaded() {}

}  // namespace citydrive
